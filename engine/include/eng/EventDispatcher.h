// Routes input to listeners. Scene-graph listeners are asked in reverse draw order (the node drawn on
// top first); fixed-priority listeners with a negative priority come before them, positive after.
// Listeners of invisible, paused or removed nodes never fire. Hosts queue input; the Director
// dispatches the queue at the start of each frame.
#pragma once
#include <deque>
#include <vector>

#include "eng/Event.h"
#include "eng/EventListener.h"
#include "eng/Ref.h"

namespace eng {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Retains the listener. The listener fires only while `node` is running and visible in the tree.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority != 0; lower values are asked first.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Immediate dispatch (safe when listeners are added or removed from inside a callback).
    void dispatchEvent(Event* event);

    // Host input, in design units; delivered by dispatchQueued() at the next frame start.
    void queueTouch(EventTouch::EventCode code, int touchId, Vec2 location);
    void queueKey(EventKeyboard::KeyCode code, bool pressed);
    void queueAcceleration(const Acceleration& sample);
    void dispatchQueued();
    // Drops queued input not yet delivered (Director::reset).
    void discardQueued();
    // Ends every claimed touch with a cancel (used when the scene changes).
    void cancelAllTouches();

private:
    struct Impl;
    Impl* impl_;
    bool enabled_ = true;
};

}  // namespace eng
