#include "GUI/Game/Shared/StuckHint.h"

#include <algorithm>
#include <cmath>

#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/DrawNode.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace {

constexpr const char* kHandFrame = "tips_finger.png";
// The finger picture points up, leaning a little to the left; its fingertip sits here, so the
// hand presses onto the place it shows with the tip of its finger.
const eng::Vec2 kFingerTip{0.32f, 0.93f};
constexpr float kHandTilt = 0.0f;
constexpr float kShakeSway = 30.0f;  // how far the hand rocks each way when the device is to be shaken
constexpr int kHandTag = 1, kRingTag = 2;

// A picture of the frame cache, or null when the frame is not loaded (the hint then goes without it).
eng::Sprite* framePicture(const std::string& frame) {
    if (frame.empty() || !eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return nullptr;
    return eng::Sprite::createWithSpriteFrameName(frame);
}

const char* kindName(HintStep::Kind k) {
    switch (k) {
        case HintStep::Kind::Tool: return "tool";
        case HintStep::Kind::Lens: return "lens";
        case HintStep::Kind::Shake: return "shake";
    }
    return "tool";
}

}  // namespace

StuckHint* StuckHint::create(Planner planner) {
    auto* hint = new StuckHint();
    if (!hint->init()) {
        delete hint;
        return nullptr;
    }
    hint->planner_ = std::move(planner);
    hint->scheduleUpdate();
    hint->autorelease();
    return hint;
}

StuckHint::~StuckHint() {
    // A rocked subject is left as it was found.
    if (subject_) {
        subject_->stopActionByTag(kHandTag);
        subject_->setRotation(subjectRotation_);
        subject_->setScale(subjectScale_);
    }
}

void StuckHint::progressed() {
    idle_ = 0;
    clearShown();
}

void StuckHint::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) clearShown();
}

void StuckHint::update(float dt) {
    if (paused_) return;
    idle_ += dt;
    if (idle_ < kShowAfter) return;
    if (!pulsing_ && step_ && idle_ >= kPulseAfter) startPulse();
    cycleLeft_ -= dt;
    if (step_ && cycleLeft_ > 0) return;
    // A new cycle: the step is asked for again, so it follows what the child has done meanwhile.
    std::optional<HintStep> next = planner_ ? planner_() : std::nullopt;
    if (!next) {
        clearShown();
        cycleLeft_ = 1.0f;  // asked again in a second
        return;
    }
    const bool wasPulsing = pulsing_;
    clearShown();
    showStep(*next);
    if (wasPulsing || idle_ >= kPulseAfter) startPulse();
}

eng::Vec2 StuckHint::local(const eng::Vec2& world) const { return convertToNodeSpace(world); }

void StuckHint::showStep(const HintStep& step) {
    step_ = step;
    cycleLeft_ = kCycle;
    auto* hand = eng::Node::create();
    hand->setTag(kHandTag);
    hand->setCascadeOpacityEnabled(true);
    // The tool's picture rides under the finger, almost opaque, so it reads as "this one, there".
    if (eng::Sprite* tool = framePicture(step.toolFrame)) {
        tool->setOpacity(235);
        tool->setScale(step.toolScale);
        tool->setPosition(step.grip);
        hand->addChild(tool);
    }
    if (eng::Sprite* finger = framePicture(kHandFrame)) {
        finger->setAnchorPoint(kFingerTip);
        finger->setRotation(kHandTilt);
        hand->addChild(finger, 1);
    }
    addChild(hand, 2);
    hand_ = hand;

    const eng::Vec2 from = local(step.from), to = local(step.to);
    hand->setOpacity(0);
    if (step.kind == HintStep::Kind::Shake && step.byTaps) {
        // Three taps on the phone.
        hand->setPosition(to);
        auto tap = [] {
            return eng::Sequence::create(eng::ScaleTo::create(0.18f, 0.85f), eng::ScaleTo::create(0.18f, 1.0f));
        };
        hand->runAction(eng::Sequence::create({eng::FadeIn::create(0.2f), tap(), tap(), tap(), eng::DelayTime::create(0.5f),
                                               eng::FadeOut::create(0.3f)}));
        return;
    }
    if (step.kind == HintStep::Kind::Shake) {
        // The device itself is to be shaken: the hand rocks from side to side beside the phone.
        hand->setPosition(to);
        auto sway = [] {
            return eng::Sequence::create(eng::MoveBy::create(0.15f, eng::Vec2(kShakeSway, 0)),
                                         eng::MoveBy::create(0.15f, eng::Vec2(-kShakeSway, 0)));
        };
        hand->runAction(eng::Sequence::create({eng::FadeIn::create(0.2f), sway(), sway(), sway(), sway(),
                                               eng::DelayTime::create(0.3f), eng::FadeOut::create(0.3f)}));
        return;
    }
    hand->setPosition(from);
    hand->runAction(eng::Sequence::create(
        {eng::FadeIn::create(0.25f), eng::EaseSineInOut::create(eng::MoveTo::create(1.2f, to)),
         eng::ScaleTo::create(0.15f, 0.9f), eng::ScaleTo::create(0.15f, 1.0f), eng::DelayTime::create(0.4f),
         eng::FadeOut::create(0.35f)}));
}

void StuckHint::startPulse() {
    if (!step_ || pulsing_) return;
    pulsing_ = true;
    // A soft yellow ring breathes on the place to go.
    auto* ring = eng::DrawNode::create();
    ring->setTag(kRingTag);
    ring->setLineWidth(6.0f);
    ring->drawDot(eng::Vec2(), 58.0f, eng::Color4F{1.0f, 0.93f, 0.45f, 0.28f});
    ring->drawCircle(eng::Vec2(), 62.0f, 0.0f, 48, false, eng::Color4F{1.0f, 0.85f, 0.2f, 0.9f});
    ring->setPosition(local(step_->to));
    ring->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseSineInOut::create(eng::ScaleTo::create(0.5f, 1.25f)),
        eng::EaseSineInOut::create(eng::ScaleTo::create(0.5f, 0.9f)))));
    addChild(ring, 1);
    ring_ = ring;
    if (step_->subject) {
        // The phone that waits for a shake shakes itself and swells, to show what it wants.
        subject_ = step_->subject;
        subjectRotation_ = subject_->getRotation();
        subjectScale_ = subject_->getScale();
        auto* rock = eng::RepeatForever::create(eng::Sequence::create(
            {eng::RotateTo::create(0.08f, subjectRotation_ + 14), eng::RotateTo::create(0.16f, subjectRotation_ - 14),
             eng::RotateTo::create(0.16f, subjectRotation_ + 14), eng::RotateTo::create(0.08f, subjectRotation_),
             eng::ScaleTo::create(0.25f, subjectScale_ * 1.15f), eng::ScaleTo::create(0.25f, subjectScale_),
             eng::DelayTime::create(0.6f)}));
        rock->setTag(kHandTag);
        subject_->runAction(rock);
    }
}

void StuckHint::clearShown() {
    if (hand_) {
        hand_->removeFromParentAndCleanup(true);
        hand_ = nullptr;
    }
    if (ring_) {
        ring_->removeFromParentAndCleanup(true);
        ring_ = nullptr;
    }
    if (subject_) {
        subject_->stopActionByTag(kHandTag);
        subject_->setRotation(subjectRotation_);
        subject_->setScale(subjectScale_);
        subject_ = nullptr;
    }
    pulsing_ = false;
    step_.reset();
    cycleLeft_ = 0;
}

void StuckHint::writeState(StateJson& w) const {
    if (!step_) return;
    w.Key("hint");
    w.StartObject();
    statejson::put(w, "kind", std::string(kindName(step_->kind)));
    statejson::put(w, "tool", step_->tool);
    statejson::put(w, "target", step_->target);
    statejson::put(w, "x", double(step_->to.x));
    statejson::put(w, "y", double(step_->to.y));
    statejson::put(w, "pulse", pulsing_);
    statejson::putPoint(w, "from", step_->from);
    w.EndObject();
}
