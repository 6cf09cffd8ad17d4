// The standard actions: move/scale/rotate/fade/tint to and by, show/hide, delay, call-backs, sequence,
// spawn, repeat, repeat forever. A sequence ends on its actions' exact end values whatever the frame step.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "eng/Action.h"
#include "eng/Types.h"

namespace eng {

// The actions here share one pattern: create stores the goal, startWithTarget prepares a run on
// one node, and update(t) sets the node for progress t. Sequence, Spawn and Repeat are actions
// too, and pass progress on to those they retain. Fields such as start_ belong to a single run, so
// clone an action to use it on two nodes at once. A class that doesn't override reverse, such as
// MoveTo, returns null from it, so test the result.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    // Possible because the motion is relative: a delta of (10, 0) turns into (-10, 0) over the
    // same duration.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
};

// Relative like MoveBy, but it has no reverse of its own, so reverse() gives null.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Inherits ScaleTo's update, which knows nothing of byX_ and byY_. startWithTarget must therefore
// turn the factors into endX_ and endY_ before the first update.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    float byX_ = 1, byY_ = 1;
};

// Ends at an absolute angle, so it can't be reversed without knowing where it began; RotateBy can.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    // Hides FadeTo::create, so FadeIn::create(1.f, 128) doesn't compile. The start and update
    // steps are FadeTo's.
    static FadeIn* create(float duration);
    // Overridden so that the copy is again a FadeIn and callers need no cast.
    FadeIn* clone() const override;
};

// To opacity 0 (the node stays visible).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B from_, to_;
};

// The changes are signed and 16 bits wide because a channel can move by -255 to 255, which a
// uint8_t can't hold.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    // A delay is its own opposite, so it doesn't leave a gap when a sequence is reversed.
    DelayTime* reverse() const override;
    void update(float t) override;
};

// Stores nothing of its own. reverse() isn't overridden, so it gives null and not a Hide.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

// Removes the node from its parent (with clean-up) when reached.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    // Values captured by the function live as long as the action, but a captured raw pointer
    // doesn't keep its object alive.
    std::function<void()> fn_;
};

// Receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    // Taking the node as an argument lets clones on different nodes share one function without
    // capturing any node.
    std::function<void(Node*)> fn_;
};

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty list gives an empty (instant) sequence.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Each argument must convert to FiniteTimeAction*, so a Speed is rejected at compile time. No
    // terminator is needed: a bare nullptr after the first argument doesn't compile, while a typed
    // null pointer is skipped.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // The rare part of update: moving from one action to the other (or starting over).
    void switchPart(int found, float localT);

    // With just two slots, three actions need one Sequence inside another.
    FiniteTimeAction* actions_[2] = {nullptr, nullptr};  // retained; longer lists nest
    // The point in the whole's 0..1 progress where the first part hands over: parts of 1 and 3
    // seconds give 0.25.
    float split_ = 0;
    // Index into actions_ of the part being run; -1 means neither has started.
    int last_ = -1;
};

// Runs its actions side by side, built from two slots as Sequence is. Unlike Sequence it doesn't
// override reverse, so reverse() gives null.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    FiniteTimeAction* one_ = nullptr;  // retained
    FiniteTimeAction* two_ = nullptr;  // retained
};

class Repeat : public ActionInterval {
public:
    // Accepts any FiniteTimeAction, instant ones included; instant_ marks that case, where the
    // inner duration can't be used to measure progress.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

protected:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 1, total_ = 0;
    float nextDt_ = 0;
    bool instant_ = false;
};

class RepeatForever : public ActionInterval {
public:
    // Takes interval actions only, so a CallFunc has to be put in a Sequence first.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    // The repeating is driven from step, not update. Run it on a node by itself: a Sequence hands
    // its parts progress through update, and this action never reports that it is done.
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    ActionInterval* inner_ = nullptr;  // retained
};

// Runs the inner action at a speed factor.
class Speed : public Action {
public:
    // Derives from Action directly and so has no duration, which keeps it out of Sequence, Spawn,
    // Repeat and the eases. Apply it around the finished composite instead.
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;
    Speed* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // At speed 2, a step of 0.1 seconds counts as 0.2 for the inner action.
    void step(float dt) override;
    bool isDone() const override;
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }

protected:
    ActionInterval* inner_ = nullptr;  // retained
    float speed_ = 1;
};

}  // namespace eng
