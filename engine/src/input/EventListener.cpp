/*
 * Creates and copies the three kinds of listener. A created listener is autoreleased, so a caller
 * must retain or register it to keep it. Cloning copies the callbacks, the enabled state and, for
 * touches, the swallow setting, but not the registration, node or priority, so the copy has to be
 * registered separately.
 */
#include "eng/EventListener.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    l->enabled_ = enabled_;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    l->enabled_ = enabled_;
    return l;
}

EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(Acceleration*, Event*)> callback) {
    auto* l = new EventListenerAcceleration();
    l->onAcceleration = std::move(callback);
    l->autorelease();
    return l;
}

EventListenerAcceleration* EventListenerAcceleration::clone() {
    // The callback goes in through create(), which leaves only the enabled state to copy.
    auto* l = create(onAcceleration);
    l->enabled_ = enabled_;
    return l;
}

}  // namespace eng
