/*
 * Bends the progress of an inner interval action: each update() sends t through the chosen curve
 * and on to the inner action, whose own step() is not used.
 */
#include "eng/ActionEase.h"

#include "eng/Log.h"
#include "EasingCurves.h"

namespace eng {

ActionEase* ActionEase::create(ActionInterval* inner, tween::EaseType type, float param) {
    if (!inner) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* a = new ActionEase();
    a->initWithDuration(inner->getDuration());
    a->inner_ = inner;
    inner->retain();
    a->type_ = type;
    a->param_ = param;
    a->autorelease();
    return a;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

ActionEase* ActionEase::clone() const { return create(inner_->clone(), type_, param_); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action was started with its own copy of the target, so it has to be stopped
    // separately.
    inner_->stop();
    ActionInterval::stop();
}

// The curve is compiled in here: this runs for every eased action on every frame.
void ActionEase::update(float t) { inner_->update(tween::curves::ease(type_, t, param_)); }

}  // namespace eng
