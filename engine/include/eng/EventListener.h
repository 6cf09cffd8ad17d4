// Listeners registered with the EventDispatcher.
#pragma once
#include <functional>

#include "eng/Event.h"
#include "eng/Ref.h"

namespace eng {

// Holds the callbacks that input events are delivered to, with the state that decides when each
// listener is called. A listener is made by its class's create(), given callbacks, then handed to
// EventDispatcher, which as a friend can reach the registration fields that have only getters
// here. The type tag is set once by the subclass constructor, so code holding a base pointer can
// tell which subclass it has.
class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION };
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    // Overrides narrow the return type, so cloning through a concrete pointer needs no cast.
    virtual EventListener* clone() = 0;

protected:
    explicit EventListener(Type t) : type_(t) {}
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;  // not owned; the dispatcher drops the listener when the node goes
    // Registration by fixed priority requires a nonzero value, which leaves 0 for listeners
    // without one.
    int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() override;
    // Returning true claims the touch: this listener then gets its moves and its end.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    // Empty until assigned; calling an empty std::function throws std::bad_function_call, so test
    // it first.
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A claimed touch is not offered to listeners below this one.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() override;
    // KEY_BACK and KEY_ESCAPE are both 6, so a handler cannot tell them apart and a switch cannot
    // list both.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerAcceleration : public EventListener {
public:
    // Takes its single callback here, whereas touch and key callbacks are assigned after create().
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> callback);
    EventListenerAcceleration* clone() override;
    std::function<void(Acceleration*, Event*)> onAcceleration;

private:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
};

}  // namespace eng
