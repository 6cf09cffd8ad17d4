/*
 * Keeps the target and the clock that actions share. step() turns frame time into progress up to 1
 * and passes it to update(), where concrete actions do their work.
 */
#include "eng/Action.h"

#include <cmath>

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// originalTarget_ stays set, because ActionManager::removeAction() looks the action up by it.
void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    // Zero, negative, infinite and NaN durations all become 0, for which step() reports progress 1
    // at once.
    duration_ = (d > 0.f && std::isfinite(d)) ? d : 0.f;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The step that starts an action shows its start state; time counts from the next one.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = 1.f;
    if (duration_ > 0.f && elapsed_ < duration_) t = elapsed_ > 0.f ? elapsed_ / duration_ : 0.f;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace eng
