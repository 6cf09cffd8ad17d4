/*
 * Implements the concrete actions: tweens that read a start value from the node when they start
 * and write a blend in update(), instants that act in a single update, and containers that drive
 * other actions. Containers retain their children and release them in the destructor. Sequence,
 * Spawn and Repeat pass a local progress to the child's update(), while RepeatForever and Speed
 * call the child's step(), so there the child keeps its own clock. A call-back may stop the
 * running action in the middle of an update, which clears target_; container code therefore checks
 * it again before going on.
 */
#include "eng/Actions.h"

#include <algorithm>
#include <cmath>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {
namespace {

// Exact at the end: t == 1 gives b itself, not a + (b - a) * 1 with its rounding. Eased t may
// leave 0..1 (back, elastic); values then overshoot.
inline float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return t == 1.f ? b : a + (b - a) * t; }
// Rounds to the nearest value and clamps, since an overshooting t can leave the byte range: 200 to
// 250 at t 1.2 gives 260, which is stored as 255.
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.f) return b;
    float v = float(a) + (float(b) - float(a)) * t;
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

template <class T>
T* finish(T* a) {
    // Gives the reference from new to the autorelease pool, so whoever keeps the action must
    // retain it.
    a->autorelease();
    return a;
}

// Fills a sequence or spawn of one action so both always hold two.
class ExtraAction : public ActionInstant {
public:
    static ExtraAction* create() { return finish(new ExtraAction()); }
    ExtraAction* clone() const override { return create(); }
    ExtraAction* reverse() const override { return create(); }
    void update(float) override {}
};

// Instants play the same either way; a sequence of them reverses to itself.
FiniteTimeAction* reverseOrSelf(FiniteTimeAction* a) {
    // An interval action without a reverse ends up as null here, and Sequence::reverse() then
    // returns null as a whole.
    if (FiniteTimeAction* r = a->reverse()) return r;
    if (dynamic_cast<ActionInstant*>(a)) return a->clone();
    return nullptr;
}

std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& in) {
    // The order of the remaining actions is kept, and the list may come out empty, which the
    // callers handle.
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : in)
        if (a) out.push_back(a);
    return out;
}

}  // namespace

// --- MoveTo / MoveBy / JumpBy ------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return finish(a);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), so a move placed late in a sequence begins wherever
    // the earlier parts left the node.
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return finish(a);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ holds the position this action wrote last; any difference from it at the next
    // update was made by someone else.
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Movement made by others since the last update is kept, so relative moves add up.
    Vec2 now = target_->getPosition();
    // With start 10 and delta 100, t 0.5 writes 60. If another action then moves the node to 65,
    // start becomes 15 and t 0.6 writes 75, so the extra 5 survives.
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // A negative count becomes 0, which leaves frac at 0 and turns the jump into a straight move.
    a->jumps_ = std::max(jumps, 0);
    return finish(a);
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    float frac = std::fmod(t * float(jumps_), 1.f);
    // The factor 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle, so height_
    // is the peak. With two jumps, t 0.25 gives frac 0.5 and the full height; at t 1 frac is 0 and
    // the node lands exactly delta_.y away.
    float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, y);
    target_->setPosition(p);
    previous_ = p;
}

// --- ScaleTo / ScaleBy -------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return finish(a);
}
// Copies the factors and not endX_ and endY_, which depend on the scale the node has at the start.
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0.f || byY_ == 0.f) return nullptr;  // scaling to nothing cannot be undone
    // The reverse uses reciprocals: a factor of 4 is undone by 0.25.
    return create(duration_, 1.f / byX_, 1.f / byY_);
}
void ScaleBy::startWithTarget(Node* target) {
    // Must come first: it reads the node's current scale into startX_ and startY_, from which the
    // end values are worked out. ScaleTo's blend does the rest.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy -----------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->to_ = degrees;
    return finish(a);
}
RotateTo* RotateTo::clone() const { return create(duration_, to_); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    start_ = std::fmod(target->getRotation(), 360.f);
    diff_ = to_ - start_;
    // This leaves diff_ between -360 and 360, and the two corrections below bring it within
    // -180..180. Turning from 350 to 10 gives -340, which becomes 20.
    diff_ = std::fmod(diff_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
    // The last value may differ from to_ by whole turns: starting at 350 with a diff_ of 20 ends
    // at 370, not 10.
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->by_ = degrees;
    return finish(a);
}
RotateBy* RotateBy::clone() const { return create(duration_, by_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -by_); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    // The angle is not wrapped, so by_ = 720 makes two full turns.
    if (target_) target_->setRotation(start_ + by_ * t);
}

// --- FadeTo / FadeIn / FadeOut -----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return finish(a);
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end value is set: the fade begins at the opacity the node has when the action
    // starts, not at 0.
    a->to_ = 255;
    return finish(a);
}
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return finish(a);
}
FadeOut* FadeOut::clone() const { return create(duration_); }

// --- TintTo / TintBy ---------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = Color3B{r, g, b};
    return finish(a);
}
TintTo* TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (target_)
        target_->setColor(
            Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return finish(a);
}
TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const {
    // The reverse works from the colour it finds, which may have been clamped: red 200 with dr_
    // 100 ends at 255, and reversing from there leads to 155.
    return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_));
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintBy::update(float t) {
    if (!target_) return;
    // Clamped, not wrapped: a tint past white stays white.
    auto channel = [t](uint8_t from, int16_t d) {
        // The offset is signed and applied to the starting colour, not to the last one written, so
        // rounding does not build up over the updates.
        float v = float(from) + float(d) * t;
        return uint8_t(std::clamp(std::lround(v), 0L, 255L));
    };
    target_->setColor(Color3B{channel(from_.r, dr_), channel(from_.g, dg_), channel(from_.b, db_)});
}

// --- DelayTime and the instants ----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }
// Only the duration matters; it is counted by step() or taken up by the enclosing container.
void DelayTime::update(float) {}

Show* Show::create() { return finish(new Show()); }
Show* Show::clone() const { return create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return finish(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return finish(a);
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() { return finish(new RemoveSelf()); }
RemoveSelf* RemoveSelf::clone() const { return create(); }
void RemoveSelf::update(float) {
    // Removal with cleanup may stop the node's actions, this one included, so nothing after this
    // call may rely on target_.
    if (target_) target_->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return finish(a);
}
// Copies the function object: state captured by value is duplicated for the clone, while captured
// pointers and references lead to the same objects.
CallFunc* CallFunc::clone() const { return create(fn_); }
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action without a function does nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return finish(a);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

// --- Sequence ----------------------------------------------------------------------------------

// Sequence and Spawn keep their two-action constructors private to this file.
class SequenceAccess : public Sequence {
public:
    // Both arguments must be non-null, as their durations are read unchecked. Retaining them keeps
    // autoreleased children alive for as long as the sequence exists.
    static Sequence* make(FiniteTimeAction* one, FiniteTimeAction* two) {
        auto* s = new SequenceAccess();
        s->initWithDuration(one->getDuration() + two->getDuration());
        s->actions_[0] = one;
        s->actions_[1] = two;
        one->retain();
        two->retain();
        s->autorelease();
        return s;
    }
};

namespace {
Sequence* makeSequence(FiniteTimeAction* one, FiniteTimeAction* two) { return SequenceAccess::make(one, two); }
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) return makeSequence(ExtraAction::create(), ExtraAction::create());
    if (list.size() == 1) return makeSequence(list[0], ExtraAction::create());
    // Longer lists nest to the left: ((a, b), c), ...
    FiniteTimeAction* prev = list[0];
    // Stops one short, because the last action joins in the return below: for a, b, c, d the loop
    // builds ((a, b), c) and the return adds d.
    for (size_t i = 1; i + 1 < list.size(); ++i) prev = makeSequence(prev, list[i]);
    return makeSequence(prev, list.back());
}
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_)
        if (a) a->release();
}
Sequence* Sequence::clone() const {
    return makeSequence(actions_[0]->clone(), actions_[1]->clone());
}
Sequence* Sequence::reverse() const {
    FiniteTimeAction* r1 = reverseOrSelf(actions_[1]);
    FiniteTimeAction* r0 = reverseOrSelf(actions_[0]);
    if (!r0 || !r1) return nullptr;
    return makeSequence(r1, r0);
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the total time that belongs to the first part: 1 s followed by 3 s gives 0.25.
    // With no duration at all the split is 0, so the first update goes to the second part and
    // switchPart() plays the first one whole on the way.
    split_ = duration_ > 0.f ? actions_[0]->getDuration() / duration_ : 0.f;
    // Neither part is started here. switchPart() starts each one when its turn comes, so the
    // second reads its start values from the node as the first left it.
    last_ = -1;
}
void Sequence::stop() {
    if (last_ != -1) {
        actions_[0]->stop();
        actions_[1]->stop();
    }
    ActionInterval::stop();
}
// last_ is -1 before the first update, else the part updated last (0 or 1), plus 2 once an instant
// second part has run. An overshooting ease can take t back under the split and over it again: the
// first part then carries on from where it was (restarting it would move a relative action's start),
// and an instant (a call-back) runs once per pass, only going forwards.
void Sequence::update(float t) {
    int found;
    float localT;
    if (t < split_) {
        found = 0;
        // With split_ 0 this branch is reached only by a negative t, and the fixed 1 avoids
        // dividing by zero.
        localT = split_ > 0.f ? t / split_ : 1.f;
    } else {
        found = 1;
        // With split_ 0.25, t 0.1 is 0.4 of the first part and t 0.5 is a third of the second. A
        // split_ of 1 means the second part takes no time, and dividing by 1 - split_ would fail.
        localT = split_ >= 1.f ? 1.f : (t - split_) / (1.f - split_);
    }
    if (!target_) return;
    // Steady state: still inside the same interval part as last time, nothing to start or finish.
    if (last_ >= 0 && (last_ & 1) == found && actions_[found]->getDuration() != 0.f) [[likely]] {
        actions_[found]->update(localT);
        return;
    }
    switchPart(found, localT);
}

// Out of line so that the steady path above stays a short function without register spills.
[[gnu::noinline]] void Sequence::switchPart(int found, float localT) {
    Node* target = target_;
    // The low bit is the part and the next bit records that an instant second part has run: last_
    // 3 means in the second part with its instant run, last_ 2 means back in the first part after
    // that.
    const int prev = last_ < 0 ? -1 : (last_ & 1);
    bool ranSecond = last_ >= 0 && (last_ & 2) != 0;
    FiniteTimeAction* first = actions_[0];
    FiniteTimeAction* second = actions_[1];
    if (found == 1) {
        if (prev == -1) {
            // The first action was jumped over in one step: play it whole so its end value holds.
            first->startWithTarget(target);
            first->update(1.f);
        } else if (prev == 0) {
            // The previous update usually fell short of the end, say at 0.9. This sets the exact
            // end value before the second part reads the node.
            if (first->getDuration() > 0.f) first->update(1.f);  // an instant ran on entry already
        }
    } else if (prev == 1) {
        // Going backwards: take the second action back to its start (an instant has nothing to undo).
        if (second->getDuration() > 0.f) second->update(0.f);
        second->stop();
    }
    // Stopped from inside the first action (a call-back that stops the node's actions).
    if (!target_) return;
    FiniteTimeAction* current = actions_[found];
    const bool instant = current->getDuration() == 0.f;
    // update() sends each later step within an instant part here, because its short path takes
    // only parts with a duration. Without this return a call-back would run again on every one of
    // them.
    if (found == prev && instant) return;
    if (found != prev) {
        // Passes over an instant without running it, but still records the move. For a move
        // followed by a call-back, an eased t of 1.05 runs the call-back and sets last_ to 3; t
        // 0.98 goes back to the move with last_ 2; t 1 comes forward again, finds ranSecond set
        // and returns with last_ 3.
        if (instant && (found < prev || (found == 1 && ranSecond))) {
            last_ = found | (ranSecond ? 2 : 0);
            return;
        }
        if (found > prev) current->startWithTarget(target);
    }
    if (found == 1 && instant) ranSecond = true;
    // Stored before the update, because a call-back in there may stop this sequence, and stop()
    // reaches the two parts only if last_ is no longer -1.
    last_ = found | (ranSecond ? 2 : 0);
    current->update(localT);
}

// --- Spawn -------------------------------------------------------------------------------------

class SpawnAccess : public Spawn {
public:
    static Spawn* make(FiniteTimeAction* one, FiniteTimeAction* two) {
        auto* s = new SpawnAccess();
        float d1 = one->getDuration(), d2 = two->getDuration();
        // Lengths of 3 s and 1 s give a spawn of 3 s, and the second action is wrapped in a
        // sequence with a 2 s delay. Both children then last equally long, so update() can hand
        // them the same t.
        s->initWithDuration(std::max(d1, d2));
        // The shorter one waits at its end so both finish together.
        if (d1 > d2) two = Sequence::create(two, DelayTime::create(d1 - d2));
        else if (d2 > d1) one = Sequence::create(one, DelayTime::create(d2 - d1));
        s->one_ = one;
        s->two_ = two;
        one->retain();
        two->retain();
        s->autorelease();
        return s;
    }
};

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) return SpawnAccess::make(ExtraAction::create(), ExtraAction::create());
    if (list.size() == 1) return SpawnAccess::make(list[0], ExtraAction::create());
    FiniteTimeAction* prev = list[0];
    for (size_t i = 1; i + 1 < list.size(); ++i) prev = SpawnAccess::make(prev, list[i]);
    return SpawnAccess::make(prev, list.back());
}
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn::~Spawn() {
    if (one_) one_->release();
    if (two_) two_->release();
}
Spawn* Spawn::clone() const { return SpawnAccess::make(one_->clone(), two_->clone()); }
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both children start before either is updated, so they read the same initial state of the
    // node.
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}
void Spawn::stop() {
    one_->stop();
    two_->stop();
    ActionInterval::stop();
}
void Spawn::update(float t) {
    one_->update(t);
    // A call-back in the first child may have stopped the spawn, and the second child must then
    // leave the node alone.
    if (target_) two_->update(t);
}

// --- Repeat / RepeatForever / Speed ------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* r = new Repeat();
    r->initWithDuration(action->getDuration() * float(times));
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    r->instant_ = dynamic_cast<ActionInstant*>(action) != nullptr;
    return finish(r);
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    nextDt_ = 0;
    // With times_ 0 the inner action is not started, and isDone() is true from the beginning.
    if (times_ > 0) inner_->startWithTarget(target);
}
void Repeat::stop() {
    // After the last run update() has already stopped the inner action.
    if (total_ < times_) inner_->stop();
    ActionInterval::stop();
}
// Counts finished runs instead of comparing elapsed time, so the action ends only once the inner
// action has played the requested number of times.
bool Repeat::isDone() const { return total_ >= times_; }
void Repeat::update(float t) {
    if (total_ >= times_) return;
    // Which run `t` falls in and how far into it: a big step finishes the runs it passes over
    // (each one reaches its end value) and carries the rest into the current run.
    double pos = t >= 1.f ? double(times_) : double(t) * double(times_);
    // Written as a negation so that NaN becomes 0 as well; converting a negative or NaN value to
    // unsigned further down would be undefined.
    if (!(pos >= 0.0)) pos = 0.0;  // eased progress may dip below 0 (back-in); the runs cannot
    // With times_ 4 and t 0.6, pos is 2.4: runs are completed until total_ is 2, and the third run
    // is then updated at 0.4. An inner action without duration gets t 1 on the first step, so all
    // its runs happen in that one update.
    double whole = std::floor(pos);
    unsigned reached = whole >= double(times_) ? times_ : unsigned(whole);
    while (total_ < reached) {
        inner_->update(1.f);
        inner_->stop();
        ++total_;
        if (!target_) return;  // stopped from inside the run
        if (total_ < times_) inner_->startWithTarget(target_);
    }
    if (total_ < times_ && target_) {
        nextDt_ = float(pos - whole);
        inner_->update(nextDt_);
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->initWithDuration(action->getDuration());
    r->inner_ = action;
    action->retain();
    return finish(r);
}
RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}
RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }
void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}
void RepeatForever::step(float dt) {
    // ActionInterval::step() is not called from here, so firstTick_ stays set and
    // ActionInterval::isDone() keeps answering false however long this runs.
    if (!target_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Restart and carry the time past the end into the next run (whole runs a huge step passes over
    // are skipped, not played).
    float d = inner_->getDuration();
    float over = inner_->getElapsed() - d;
    // For a run of 1 s with 2.25 s elapsed, over is 1.25 and is cut to 0.25, the point at which
    // the new run continues.
    if (d > 0.f && over >= d) over = std::fmod(over, d);
    // The inner action may be done by another measure than its clock, as Repeat is by counting
    // runs, so the remainder can be negative.
    if (!(over >= 0.f)) over = 0.f;
    inner_->startWithTarget(target_);
    if (d <= 0.f) return;  // an instant inner runs once a step, not twice
    // The first step after a start ignores its dt. This empty step uses it up, otherwise the
    // carried time in over would be lost.
    inner_->step(0.f);
    if (over > 0.f) inner_->step(over);
}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* s = new Speed();
    s->inner_ = action;
    action->retain();
    s->speed_ = speed;
    return finish(s);
}
Speed::~Speed() {
    if (inner_) inner_->release();
}
Speed* Speed::clone() const { return create(inner_->clone(), speed_); }
void Speed::startWithTarget(Node* target) {
    // Calls Action and not ActionInterval: there is no clock or duration here, and the inner
    // action alone decides when it is done.
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}
void Speed::stop() {
    inner_->stop();
    Action::stop();
}
// Scales the time and not the progress: at speed 2 a dt of 0.1 advances the inner action by 0.2,
// and at speed 0 it stays where it is.
void Speed::step(float dt) { inner_->step(dt * speed_); }
bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace eng
