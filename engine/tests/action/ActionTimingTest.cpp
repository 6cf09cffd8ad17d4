// Actions stepped directly by an ActionManager: end values must be exact whatever the frame step,
// and the values on the way must follow the action's curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eng/ActionEase.h"
#include "eng/ActionManager.h"
#include "eng/Actions.h"
#include "eng/Node.h"

using namespace eng;

namespace {

// Everything an action may change, as numbers.
std::vector<float> probe(const Node* n) {
    // The order of these ten values is a contract: State::values() and kProbeNames follow it, and
    // the comparison loop picks its tolerance by index, with 5 to 8 being opacity and the three
    // colour channels. A value added in the middle has to move all of them together.
    return {n->getPositionX(), n->getPositionY(), n->getScaleX(),          n->getScaleY(),
            n->getRotation(),  float(n->getOpacity()), float(n->getColor().r), float(n->getColor().g),
            float(n->getColor().b), n->isVisible() ? 1.f : 0.f};
}
// Parallel to probe(), index by index, and used to label a failed comparison.
const char* kProbeNames[] = {"x", "y", "scaleX", "scaleY", "rotation", "opacity", "r", "g", "b", "visible"};

// The expected look of a node, and also the start state that apply() writes to a real one. The
// default position is off the origin, so an action that moves to a point and one that moves by a
// distance give different results: MoveTo(100, -50) ends at x = 100, while a MoveBy of 100 would
// end at 110.
struct State {
    Vec2 pos{10, 20};
    float sx = 1, sy = 1, rot = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    bool visible = true;
    std::vector<float> values() const {
        // Same order as probe(), so that the two vectors can be compared element by element.
        return {pos.x, pos.y, sx, sy, rot, float(opacity), float(color.r), float(color.g), float(color.b),
                visible ? 1.f : 0.f};
    }
};

// One row of the curve table. `make` is called again for each step size, so no run inherits the
// progress of an earlier action. `expect` receives a copy of the start state and changes just what
// the action should touch; a field it leaves alone is thereby expected to keep its start value.
struct Case {
    std::string name;
    float duration;
    std::function<FiniteTimeAction*()> make;
    std::function<void(State&)> start;            // initial node state (defaults when empty)
    std::function<void(State&, float t)> expect;  // the state at progress t of the whole action
};

// In floats a + (b - a) can miss b by a rounding error. That is why several rows return the target
// itself when t == 1, where the test compares exactly.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Each row's duration must equal the one its action reports, because progress is computed from the
// row. Eased rows take their expected value from tween::ease itself, so they check how an action
// applies a curve; the shape of the curves is checked in EasingTest.cpp.
std::vector<Case> cases() {
    using tween::ease;
    using E = tween::EaseType;
    return {
        {"MoveTo", 1.f, [] { return MoveTo::create(1.f, Vec2(100, -50)); }, {},
         [](State& s, float t) { s.pos = t == 1.f ? Vec2(100, -50) : Vec2(lerp(10, 100, t), lerp(20, -50, t)); }},
        {"MoveBy", 0.8f, [] { return MoveBy::create(0.8f, Vec2(30, 40)); }, {},
         [](State& s, float t) { s.pos = Vec2(10, 20) + Vec2(30, 40) * t; }},
        {"JumpBy", 1.f, [] { return JumpBy::create(1.f, Vec2(100, 10), 50, 2); }, {},
         [](State& s, float t) {
             // Two hops in the whole action, so t * 2 counts hops and its fraction is the place
             // within one. 4 * frac * (1 - frac) is a parabola peaking at 1: at t = 0.25, frac is
             // 0.5 and y = 20 + 50 + 2.5 = 72.5. At t = 1 frac is 0 again, which leaves just the
             // 10 units of rise.
             float frac = std::fmod(t * 2.f, 1.f);
             s.pos = Vec2(10, 20) + Vec2(100 * t, 50 * 4 * frac * (1 - frac) + 10 * t);
         }},
        {"ScaleTo", 1.f, [] { return ScaleTo::create(1.f, 2.f, 0.5f); }, {},
         [](State& s, float t) { s.sx = t == 1.f ? 2.f : lerp(1, 2, t); s.sy = t == 1.f ? 0.5f : lerp(1, 0.5f, t); }},
        {"ScaleBy", 0.5f, [] { return ScaleBy::create(0.5f, 3.f); }, [](State& s) { s.sx = s.sy = 2; },
         [](State& s, float t) { s.sx = s.sy = t == 1.f ? 6.f : lerp(2, 6, t); }},
        {"RotateToShortWay", 1.f, [] { return RotateTo::create(1.f, 270.f); }, {},
         [](State& s, float t) { s.rot = -90.f * t; }},
        {"RotateBy", 2.f, [] { return RotateBy::create(2.f, 720.f); }, {},
         [](State& s, float t) { s.rot = 720.f * t; }},
        {"FadeTo", 1.f, [] { return FadeTo::create(1.f, 55); }, {},
         [](State& s, float t) { s.opacity = uint8_t(std::lround(lerp(255, 55, t))); }},
        {"FadeIn", 0.5f, [] { return FadeIn::create(0.5f); }, [](State& s) { s.opacity = 0; },
         [](State& s, float t) { s.opacity = uint8_t(std::lround(255 * t)); }},
        {"FadeOutKeepsVisible", 0.5f, [] { return FadeOut::create(0.5f); }, {},
         [](State& s, float t) { s.opacity = uint8_t(std::lround(255 * (1 - t))); }},
        {"TintTo", 1.f, [] { return TintTo::create(1.f, 0, 128, 255); }, [](State& s) { s.color = {255, 0, 100}; },
         [](State& s, float t) {
             // Channels are rounded, not cut off: half way, red is 127.5 and becomes 128.
             s.color = {uint8_t(std::lround(lerp(255, 0, t))), uint8_t(std::lround(lerp(0, 128, t))),
                        uint8_t(std::lround(lerp(100, 255, t)))};
         }},
        {"TintByClamps", 1.f, [] { return TintBy::create(1.f, -100, 50, -30); },
         [](State& s) { s.color = {200, 220, 10}; },
         [](State& s, float t) {
             // The clamp has to come before the narrowing. At t = 1 green is 220 + 50 = 270 and
             // blue is 10 - 30 = -20; converted directly they would wrap to 14 and 236 instead of
             // stopping at 255 and 0.
             auto c = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
             s.color = {c(200 - 100 * t), c(220 + 50 * t), c(10 - 30 * t)};
         }},
        {"BackOutMove", 1.f, [] { return EaseBackOut::create(MoveBy::create(1.f, Vec2(100, 0))); }, {},
         [](State& s, float t) { s.pos = Vec2(10, 20) + Vec2(100, 0) * ease(E::BackOut, t); }},
        {"ElasticOutScale", 1.f, [] { return EaseElasticOut::create(ScaleTo::create(1.f, 2.f), 0.4f); }, {},
         [](State& s, float t) { s.sx = s.sy = t == 1.f ? 2.f : lerp(1, 2, ease(E::ElasticOut, t, 0.4f)); }},
        {"BounceOutMoveTo", 1.f, [] { return EaseBounceOut::create(MoveTo::create(1.f, Vec2(10, 200))); }, {},
         [](State& s, float t) { s.pos = t == 1.f ? Vec2(10, 200) : Vec2(10, lerp(20, 200, ease(E::BounceOut, t))); }},
        {"ExpoInRotate", 1.f, [] { return EaseExponentialIn::create(RotateBy::create(1.f, 90.f)); }, {},
         [](State& s, float t) { s.rot = 90.f * ease(E::ExpoIn, t); }},
        {"RateInOutFade", 1.f, [] { return EaseInOut::create(FadeTo::create(1.f, 0), 3.f); }, {},
         [](State& s, float t) { s.opacity = uint8_t(std::lround(255 * (1 - ease(E::InOut, t, 3.f)))); }},
        {"Sequence", 1.f,
         [] {
             // The parts fill 0 to 0.5 s, 0.5 to 0.75 s and 0.75 to 1 s; the expectation below
             // gives each part its own window of time.
             return Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), ScaleTo::create(0.25f, 2.f),
                                     RotateBy::create(0.25f, 90.f));
         },
         {},
         [](State& s, float t) {
             // Progress turned into seconds; the factor is this row's duration.
             float time = t * 1.f;
             s.pos = Vec2(10, 20) + Vec2(100, 0) * std::min(time / 0.5f, 1.f);
             // Progress inside the second part, held at 0 before it and at 1 after it. At 0.6 s k
             // is 0.4 and the scale 1.4.
             float k = std::clamp((time - 0.5f) / 0.25f, 0.f, 1.f);
             s.sx = s.sy = k == 1.f ? 2.f : lerp(1, 2, k);
             // The rotation must stay at 0 until 0.75 s, when the third part begins.
             s.rot = 90.f * std::clamp((time - 0.75f) / 0.25f, 0.f, 1.f);
         }},
        {"SequenceWithInstants", 1.f,
         [] {
             // Instants take no time, so Hide and Place share the moment 0.25 s and Show falls on
             // 0.75 s. The total is still 1 s.
             return Sequence::create(DelayTime::create(0.25f), Hide::create(), Place::create(Vec2(-5, -6)),
                                     DelayTime::create(0.5f), Show::create(), DelayTime::create(0.25f));
         },
         {},
         [](State& s, float t) {
             // Both bounds count as already reached. A single step to the end must still have
             // applied Place, and must leave the node visible because Show comes after Hide.
             if (t >= 0.25f) s.pos = Vec2(-5, -6);
             s.visible = !(t >= 0.25f && t < 0.75f);
         }},
        {"Spawn", 1.f, [] { return Spawn::create(MoveBy::create(1.f, Vec2(50, 50)), ScaleTo::create(0.5f, 3.f)); },
         {},
         [](State& s, float t) {
             s.pos = Vec2(10, 20) + Vec2(50, 50) * t;
             // The scale lasts half as long as the move, so it is complete at t = 0.5 and has to
             // hold its value while the move goes on.
             float k = std::min(t * 2.f, 1.f);
             s.sx = s.sy = k == 1.f ? 3.f : lerp(1, 3, k);
         }},
        {"Repeat", 1.f, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); }, {},
         [](State& s, float t) { s.pos = Vec2(10 + 40 * t, 20); }},
        {"BackInRepeat", 1.f,
         [] { return EaseBackIn::create(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4)); }, {},
         [](State& s, float t) { s.pos = Vec2(10 + 40 * std::max(0.f, ease(E::BackIn, t)), 20); }},
        {"RepeatThereAndBack", 1.2f,
         [] {
             // One run is 0.2 s out and 0.2 s back, 0.4 s in all; three runs make the 1.2 s of the
             // row.
             auto* there = MoveBy::create(0.2f, Vec2(5, 0));
             return Repeat::create(Sequence::create(there, there->reverse()), 3);
         },
         {},
         [](State& s, float t) {
             // Six halves in the action, taken in pairs. At t = 0.25 local is 1.5, half way back,
             // so x = 10 + 5 * 0.5 = 12.5. At t = 1 it wraps to 0 and x is back at 10.
             float local = std::fmod(t * 6.f, 2.f);  // two halves of 0.2 s in each 0.4 s run
             s.pos = Vec2(10 + 5 * (local < 1 ? local : 2 - local), 20);
         }},
    };
}

struct Stepping {
    const char* name;
    float dt;
};
// The first is an ordinary frame. Multiples of 1/7 miss inner boundaries such as 0.25 s and 0.5 s,
// so a step straddles two parts. The last covers a whole action in one update, parts and instants
// included.
const Stepping kSteps[] = {{"1/60", 1.f / 60.f}, {"1/7", 1.f / 7.f}, {"huge", 1000.f}};

// Drives a manager of its own with explicit time steps, without the Director's loop, so each test
// decides exactly how much time passes.
class ActionTiming : public ::testing::Test {
protected:
    void SetUp() override { manager_ = new ActionManager(); }
    // The manager is reference counted and given up with release(). The shared autorelease pool is
    // emptied after it, so that objects left there by one test do not stay into the next.
    void TearDown() override {
        manager_->release();
        AutoreleasePool::getInstance().clear();
    }
    ActionManager* manager_ = nullptr;
};

// Sets all the properties that probe() reads; otherwise the check after the first update would
// compare against node defaults.
void apply(Node* n, const State& s) {
    n->setPosition(s.pos);
    n->setScale(s.sx, s.sy);
    n->setRotation(s.rot);
    n->setOpacity(s.opacity);
    n->setColor(s.color);
    n->setVisible(s.visible);
}

// Plays each row at each step size on a fresh node. After every update the progress is worked out
// from the elapsed time alone, and the node is compared with the row's formula.
TEST_F(ActionTiming, EndValuesExactAndCurveFollowedAtEveryStep) {
    for (const Case& c : cases()) {
        if (!c.expect) continue;
        for (const Stepping& st : kSteps) {
            SCOPED_TRACE(c.name + " step " + st.name);
            State initial;
            if (c.start) c.start(initial);
            RefPtr<Node> node = Node::create();
            apply(node.get(), initial);
            FiniteTimeAction* action = c.make();
            // The tolerance allows for durations that are sums or products of floats. This one is
            // an ASSERT because every later progress value rests on the duration.
            ASSERT_NEAR(action->getDuration(), c.duration, 1e-6);
            manager_->addAction(action, node.get(), false);

            // The first step shows the start state; time counts from the next.
            manager_->update(st.dt);
            EXPECT_EQ(probe(node.get()), initial.values());
            float elapsed = 0;
            int guard = 0;
            // The guard stops an action that never finishes from hanging the test. Even at 1/60 s
            // its 1000 updates add up to over 16 s, so such a case then fails the "finished late"
            // check.
            while (manager_->getNumberOfRunningActions() > 0 && guard++ < 1000) {
                manager_->update(st.dt);
                elapsed += st.dt;
                // Starts from the initial state each time, since the formulas give the whole state
                // at t and not the change since the last update.
                State want = initial;
                // The last step usually overshoots: a 0.5 s action at 1/7 s ends after four
                // updates, 0.571 s, and t is held at 1.
                float t = std::min(elapsed / c.duration, 1.f);
                c.expect(want, t);
                std::vector<float> got = probe(node.get()), exp = want.values();
                for (size_t i = 0; i < got.size(); ++i) {
                    if (t == 1.f) {
                        EXPECT_EQ(got[i], exp[i]) << kProbeNames[i] << " at the end";
                    } else {
                        // Opacity and colour are whole numbers, and a tiny difference in progress
                        // can tip their rounding to the neighbour, so they may be one off. The
                        // rest get an error relative to their size, but at least 0.001: at 360
                        // degrees that is 0.36.
                        float tol = i >= 5 && i <= 8 ? 1.01f : 1e-3f * std::max(1.f, std::fabs(exp[i]));
                        EXPECT_NEAR(got[i], exp[i], tol) << kProbeNames[i] << " at t=" << t;
                    }
                }
            }
            // The action must be gone with the first update that reaches its duration. For 0.8 s
            // at 1/7 s that is the sixth, at 0.857 s, between 0.8 and 0.943. The small slack
            // covers the error of adding up float steps.
            EXPECT_GE(elapsed + 1e-4f, c.duration) << "finished early";
            EXPECT_LT(elapsed, c.duration + st.dt + 1e-4f) << "finished late";
        }
    }
}

TEST_F(ActionTiming, CallFuncInsideASequenceRunsOncePerPass) {
    struct Variant {
        const char* name;
        float dt;
    };
    // In the huge variant one update passes over all three call-backs, and none of them may be
    // skipped.
    for (Variant v : {Variant{"1/60", 1.f / 60.f}, Variant{"1/7", 1.f / 7.f}, Variant{"huge", 1000.f}}) {
        SCOPED_TRACE(v.name);
        int before = 0, middle = 0, after = 0;
        RefPtr<Node> node = Node::create();
        // The calls sit at 0 s, 0.5 s and 1 s: at the very start, on an inner boundary and at the
        // very end.
        auto* seq = Sequence::create(CallFunc::create([&] { ++before; }), MoveBy::create(0.5f, Vec2(1, 0)),
                                     CallFunc::create([&] { ++middle; }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { ++after; }));
        manager_->addAction(seq, node.get(), false);
        // About 61 updates are enough at 1/60 s; the limit of 200 just bounds a sequence that does
        // not end.
        for (int i = 0; i < 200 && manager_->getNumberOfRunningActions(); ++i) manager_->update(v.dt);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(middle, 1);
        EXPECT_EQ(after, 1);
    }
}

TEST_F(ActionTiming, OvershootingEasesDoNotRepeatCallBacks) {
    // Elastic and back eases take a sequence's progress back and forth over its parts.
    struct Case {
        const char* name;
        std::function<ActionInterval*(std::function<void()>)> make;
        Vec2 end;
    };
    const Case cases[] = {
        {"elastic out, call-back last",
         [](std::function<void()> f) {
             // The curve passes 1 several times while it settles, so the end of the sequence,
             // where the call sits, is crossed more than once.
             return EaseElasticOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create(f)));
         },
         Vec2(10, 0)},
        {"elastic out, call-back between",
         [](std::function<void()> f) {
             // The call sits at 0.9 of the sequence. With a period of 0.3 the curve first rises
             // past 1 and then falls back to 1 - 2^-3 = 0.875 at t = 0.3, so it crosses 0.9
             // downwards and up again.
             return EaseElasticOut::create(Sequence::create(MoveBy::create(0.9f, Vec2(10, 0)), CallFunc::create(f),
                                                            MoveBy::create(0.1f, Vec2(0, 10))));
         },
         Vec2(10, 10)},
        {"back in, call-back first",
         [](std::function<void()> f) {
             // This curve dips below 0 before it rises, so progress passes the start a second
             // time.
             return EaseBackIn::create(Sequence::create(CallFunc::create(f), MoveBy::create(1.f, Vec2(10, 0))));
         },
         Vec2(10, 0)},
        {"elastic in/out, call-backs around",
         [](std::function<void()> f) {
             return EaseElasticInOut::create(
                 Sequence::create(CallFunc::create(f), MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create(f)));
         },
         Vec2(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        RefPtr<Node> n = Node::create();
        manager_->addAction(c.make([&] { ++calls; }), n.get(), false);
        // Steps this fine sample the swings of the curve, which a large step would jump over. One
        // second takes about 121 updates.
        for (int i = 0; i < 200 && manager_->getNumberOfRunningActions(); ++i) manager_->update(1.f / 120.f);
        EXPECT_EQ(manager_->getNumberOfRunningActions(), 0u);
        // The expected count hangs on the row's name: "around" marks the row with two call-backs.
        // Keep the word when renaming it.
        EXPECT_EQ(calls, std::string(c.name).find("around") != std::string::npos ? 2 : 1);
        EXPECT_EQ(n->getPosition(), c.end);
    }
}

TEST_F(ActionTiming, RepeatedSequencesCallBackOnceForEveryRun) {
    // 1/8 s steps are exact in binary, so the counts are exact too.
    int calls = 0;
    int nodeCalls = 0;
    RefPtr<Node> node = Node::create();
    RefPtr<Node> seen;
    // Five runs of 0.25 s end at 1.25 s, well inside the 2 s played below, so the count also shows
    // that no sixth run happens.
    manager_->addAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 5),
                        node.get(), false);
    manager_->addAction(RepeatForever::create(Sequence::create(
                            DelayTime::create(0.5f), CallFuncN::create([&](Node* n) { ++nodeCalls; seen = n; }))),
                        node.get(), false);
    // This update only starts the actions; their time begins with the loop, which makes it exactly
    // 2 s and four runs of 0.5 s for the endless one.
    manager_->update(0.125f);
    for (int i = 0; i < 16; ++i) manager_->update(0.125f);  // 2 s
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(nodeCalls, 4);
    EXPECT_EQ(seen.get(), node.get());

    // One huge step finishes every run of a Repeat: each run's callback fires once.
    calls = 0;
    // The endless action is still on this node and also receives the 100 s below, which is why
    // nodeCalls is checked before this point and not after.
    manager_->addAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 7),
                        node.get(), false);
    manager_->update(0.f);
    manager_->update(100.f);
    EXPECT_EQ(calls, 7);
    // A Repeat of an instant runs it `times` times at once.
    calls = 0;
    manager_->addAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3), node.get(), false);
    manager_->update(0.f);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTiming, RepeatsCarryLeftoverTimeIntoTheNextRun) {
    // Steps of 0.75 s over 1 s runs: a position that falls behind would show the lost time.
    RefPtr<Node> forever = Node::create();
    RefPtr<Node> counted = Node::create();
    manager_->addAction(RepeatForever::create(MoveBy::create(1.f, Vec2(100, 0))), forever.get(), false);
    manager_->addAction(Repeat::create(MoveBy::create(1.f, Vec2(0, 100)), 3), counted.get(), false);
    manager_->update(0.75f);
    float elapsed = 0;
    // After the second pass 1.5 s have gone by and x must be 150. If the 0.5 s left over at the
    // end of the first run were dropped, x would be 100.
    for (int i = 0; i < 8; ++i) {
        manager_->update(0.75f);
        elapsed += 0.75f;
        EXPECT_NEAR(forever->getPositionX(), 100.f * elapsed, 1e-3) << "after " << elapsed << " s";
        // Three runs end at exactly 3 s, the fourth step, and y must then stay at 300 while the
        // other node moves on.
        EXPECT_NEAR(counted->getPositionY(), 100.f * std::min(elapsed, 3.f), 1e-3) << "after " << elapsed << " s";
    }
    EXPECT_EQ(counted->getPositionY(), 300.f);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(counted.get()), 0u);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(forever.get()), 1u);
}

TEST_F(ActionTiming, SpeedReverseAndCloneKeepTheirMeaning) {
    RefPtr<Node> a = Node::create();
    // At double speed the 1 s move takes 0.5 s, so 0.25 s bring it to the middle.
    manager_->addAction(Speed::create(MoveBy::create(1.f, Vec2(100, 0)), 2.f), a.get(), false);
    manager_->update(0.f);
    manager_->update(0.25f);
    EXPECT_NEAR(a->getPositionX(), 50.f, 1e-4);
    manager_->update(0.25f);
    EXPECT_EQ(a->getPositionX(), 100.f);
    EXPECT_EQ(manager_->getNumberOfRunningActions(), 0u);

    // A sequence and its reverse bring the node back where it was.
    RefPtr<Node> b = Node::create();
    b->setPosition(3, 4);
    // The tint goes down from white, 255 to 191, so that its reverse can restore it. A tint of +64
    // would be clamped at 255, and its reverse would then end at 191.
    auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(8, 16)), ScaleBy::create(0.5f, 4.f),
                                 RotateBy::create(0.5f, 30.f), TintBy::create(0.5f, -64, 0, 0));
    RefPtr<FiniteTimeAction> back = seq->reverse();
    // reverse() can return null, as the last check of this test shows, so the result is tested
    // before it is used.
    ASSERT_TRUE(back);
    // Both halves last 2 s, so the single 10 s step below plays all eight parts. They must be
    // applied in order, each starting from where the one before ended.
    manager_->addAction(Sequence::create(seq, back.get()), b.get(), false);
    manager_->update(0.f);
    manager_->update(10.f);
    EXPECT_EQ(b->getPosition(), Vec2(3, 4));
    EXPECT_EQ(b->getScaleX(), 1.f);
    EXPECT_EQ(b->getRotation(), 0.f);
    EXPECT_EQ(b->getColor(), Color3B::WHITE);

    // A clone is independent: both run their own course on different nodes.
    RefPtr<Node> c = Node::create(), d = Node::create();
    auto* move = MoveBy::create(1.f, Vec2(10, 0));
    manager_->addAction(move, c.get(), false);
    manager_->addAction(move->clone(), d.get(), false);
    manager_->update(0.f);
    manager_->update(0.5f);
    EXPECT_NEAR(c->getPositionX(), 5.f, 1e-5);
    EXPECT_NEAR(d->getPositionX(), 5.f, 1e-5);
    // Undoing a scale by 0 would need the factor 1 / 0, so there is no reverse.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
}

TEST_F(ActionTiming, EmptyAndNullInputsAreHarmless) {
    RefPtr<Node> n = Node::create();
    EXPECT_EQ(Sequence::create({})->getDuration(), 0.f);
    // Null entries are skipped and do not end the list: the move between them still counts.
    EXPECT_EQ(Sequence::create({nullptr, MoveBy::create(1.f, Vec2(1, 0)), nullptr})->getDuration(), 1.f);
    EXPECT_EQ(Spawn::create({})->getDuration(), 0.f);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(ActionEase::create(nullptr, tween::EaseType::BackIn), nullptr);
    // All three actions added here have nothing to wait for and must be gone after a single
    // update, unlike ordinary actions, whose first update just shows the start state.
    manager_->addAction(Sequence::create({}), n.get(), false);
    manager_->addAction(Repeat::create(MoveBy::create(1.f, Vec2(1, 0)), 0), n.get(), false);
    manager_->addAction(MoveBy::create(0.f, Vec2(7, 0)), n.get(), false);
    manager_->update(1.f / 60.f);
    EXPECT_EQ(n->getPositionX(), 7.f);  // zero duration: the end value at the first step
    EXPECT_EQ(manager_->getNumberOfRunningActions(), 0u);
}

}  // namespace
