// Input events: touches, keys, accelerometer samples.
#pragma once
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Node;

// One finger, in design units.
class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Used by the dispatcher: a new touch starts, or an existing one moves.
    void setTouchInfo(int id, Vec2 location, bool isStart);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION };
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }
    // Makes the event as new, so a dispatcher can send one object again and again.
    void resetPropagation() {
        stopped_ = false;
        currentTarget_ = nullptr;
    }

protected:
    explicit Event(Type t) : type_(t) {}
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode c) { code_ = c; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(const std::vector<Touch*>& t) { touches_ = t; }
    // One touch, in the storage the event already has.
    void setTouch(Touch* t) { touches_.assign(1, t); }

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    // KEY_BACK (6) is the Android back key; desktop Escape and Backspace map to it.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ESCAPE = 6,
        KEY_MENU = 15,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_S = 142,
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

struct Acceleration {
    double x = 0, y = 0, z = 0;  // in g
    double timestamp = 0;        // seconds
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& a) : Event(Type::ACCELERATION), acc_(a) {}
    const Acceleration& getAcceleration() const { return acc_; }

private:
    Acceleration acc_;
};

}  // namespace eng
