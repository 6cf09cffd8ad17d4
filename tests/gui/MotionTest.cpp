/*
 * Runs the form's node animations frame by frame and checks how long they last, where they leave
 * the node, which easing curve they follow and whether they stop actions already running. The
 * fixture supplies one form with one child node, and the larger tests walk a table whose rows
 * start a motion through a lambda. Rows share that node, so its state is reset before each start.
 * Times are turned into whole frames of 1/60 s, and the checks leave a frame or more of slack
 * because an action's first step counts no time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "gui/FormTestSupport.h"
#include "eng/ActionEase.h"
#include "eng/ActionManager.h"
#include "eng/Actions.h"

namespace {

using testsupport::FormTest;
using testsupport::TestForm;

// Finds the endless action that the table test starts before each motion, to see whether the
// motion removed it.
constexpr int kMarkerTag = 77;

// One row of the table: how to start a motion and what must hold when it is over.
struct MotionCase {
    const char* name;
    std::function<void(TestForm*, eng::Node*)> start;
    float duration;  // seconds until the motion (and its callback) is over
    eng::Vec2 endScale;
    // Empty where the row makes no claim about the position.
    std::optional<eng::Vec2> endPosition;
    // True if starting the motion removes the actions already running on the node.
    bool stopsOthers;
    bool hasCallback;
};

// The scene holds the form and the form holds the node, so the two pointers below are plain
// borrowed ones.
class MotionTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form_ = addForm(WINDOW_DRAW);
        node_ = eng::Node::create();
        // Away from the origin, so that a motion which returns to its start can be told from one
        // that goes to zero.
        node_->setPosition(10, 20);
        form_->addChild(node_);
    }
    // Frames of 1/60 s for t seconds (the engine's first step of a new action counts no time).
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    TestForm* form_ = nullptr;
    eng::Node* node_ = nullptr;
};

TEST_F(MotionTest, DurationsEndStatesAndWhichMotionsStopTheOthers) {
    // Wraps the call in a function object for the motions that take one; sel names the member
    // function for the others.
    auto fn = [](TestForm* f) { return [f] { f->onDone(); }; };
    auto sel = form_selector(&TestForm::onDone);
    // Durations include the delay passed in. JeteNode3 waits 0.1 s, then goes 0.2 s up and 0.2 s
    // down, 0.5 s in all; MoveTo with a delay of 0.2 s moves for 0.5 s and ends at 0.7 s.
    const MotionCase cases[] = {
        {"BulgeNode 2D", [&](TestForm* f, eng::Node* n) { f->BulgeNode(n, eng::Vec2(0.5f, 0.2f), eng::Vec2(1.2f, 0.8f), sel); },
         0.3f, {1.2f, 0.8f}, {}, true, true},
        {"BulgeNode", [&](TestForm* f, eng::Node* n) { f->BulgeNode(n, 0.0f, 1.0f, sel); }, 0.3f, {1, 1}, {}, true, true},
        {"BulgeNodeReverse", [&](TestForm* f, eng::Node* n) { f->BulgeNodeReverse(n, 0.0f, 1.0f, sel); }, 0.4f, {0, 0}, {},
         true, true},
        {"JeteNode3", [](TestForm* f, eng::Node* n) { f->JeteNode3(n, 50, 0.2f, false, 0.1f); }, 0.5f, {1, 1},
         eng::Vec2(10, 20), true, false},
        {"JeteNode3Scale", [](TestForm* f, eng::Node* n) { f->JeteNode3Scale(n, 0.8f, 1.5f, 0.2f, false, 0.1f); }, 0.5f,
         {0.8f, 0.8f}, {}, true, false},
        {"FadeOutNode", [&](TestForm* f, eng::Node* n) { f->FadeOutNode(n, 0.25f, sel); }, 0.25f, {1, 1}, {}, true, true},
        {"MoveTo", [](TestForm* f, eng::Node* n) { f->MoveTo(n, {100, 50}, 0.2f); }, 0.7f, {1, 1}, eng::Vec2(100, 50), true,
         false},
        {"MoveTo2", [](TestForm* f, eng::Node* n) { f->MoveTo2(n, {100, 50}, 0.2f); }, 0.7f, {1, 1}, eng::Vec2(100, 50), true,
         false},
        {"MoveTo3", [](TestForm* f, eng::Node* n) { f->MoveTo3(n, {100, 50}, 0.0f); }, 0.5f, {1, 1}, eng::Vec2(100, 50), true,
         false},
        {"NodeIn", [](TestForm* f, eng::Node* n) { f->NodeIn(n, {0, 0}, {30, 40}, 0.1f); }, 0.6f, {1, 1}, eng::Vec2(30, 40),
         false, false},
        {"NodeOut", [](TestForm* f, eng::Node* n) { f->NodeOut(n, {-100, 0}); }, 0.5f, {1, 1}, eng::Vec2(-100, 0), true, false},
        {"ButtonAction", [&](TestForm* f, eng::Node* n) { f->ButtonAction(n, sel); }, 0.3f, {1, 1}, {}, false, true},
        {"RotateScaleIn", [&](TestForm* f, eng::Node* n) { f->RotateScaleIn(n, fn(f)); }, 0.5f, {1, 1}, {}, true, true},
        {"PulseNode", [](TestForm* f, eng::Node* n) { f->PulseNode(n, 1.2f, 0.9f, 0.2f, false, false); }, 0.4f, {0.9f, 0.9f},
         {}, false, false},
        {"PulseNode stop first", [](TestForm* f, eng::Node* n) { f->PulseNode(n, 1.2f, 0.9f, 0.2f, false, true); }, 0.4f,
         {0.9f, 0.9f}, {}, true, false},
        {"NodeElasticAppear", [&](TestForm* f, eng::Node* n) { f->NodeElasticAppear(n, fn(f), 0); }, 0.70f, {1, 1}, {}, true,
         true},
        {"NodeElasticAppear delayed", [&](TestForm* f, eng::Node* n) { f->NodeElasticAppear(n, fn(f), 0.1f); }, 0.80f, {1, 1},
         {}, true, true},
        {"NodeElasticDisAppear", [&](TestForm* f, eng::Node* n) { f->NodeElasticDisAppear(n, fn(f), 0); }, 0.38f, {0, 0}, {},
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left behind, including its marker if that motion let it run
        // on.
        node_->stopAllActions();
        node_->setPosition(10, 20);
        node_->setScale(1);
        node_->setRotation(0);
        node_->setOpacity(255);
        form_->done = 0;
        // A slow endless rotation: it cannot finish by itself, and it leaves the scale and
        // position checked below alone.
        eng::Action* marker = eng::RepeatForever::create(eng::RotateBy::create(1.0f, 1.0f));
        marker->setTag(kMarkerTag);
        node_->runAction(marker);

        c.start(form_, node_);
        // Looked up before any frame runs, so the other actions must be stopped by the call itself
        // and not later in the motion.
        EXPECT_EQ(node_->getActionByTag(kMarkerTag) == nullptr, c.stopsOthers);
        // Brackets the end of the motion. For 0.3 s (18 frames) this runs 16 frames with no
        // callback yet, and the next 5 frames go past the end.
        run(c.duration - 2.0f / 60.0f);
        EXPECT_EQ(form_->done, 0) << "the callback came early";
        run(5.0f / 60.0f);
        if (c.hasCallback) {
            // Exactly one, so a callback that fires twice fails as well.
            EXPECT_EQ(form_->done, 1);
        }
        EXPECT_NEAR(node_->getScaleX(), c.endScale.x, 1e-4f);
        EXPECT_NEAR(node_->getScaleY(), c.endScale.y, 1e-4f);
        if (c.endPosition) {
            EXPECT_NEAR(node_->getPositionX(), c.endPosition->x, 1e-3f);
            EXPECT_NEAR(node_->getPositionY(), c.endPosition->y, 1e-3f);
        }
        EXPECT_EQ(node_->getParent(), form_);  // no motion removes its node
    }
}

TEST_F(MotionTest, FadesKeepTheNodeVisible) {
    node_->setVisible(false);
    form_->FadeInNode(node_, true, 0.25f);
    // The call itself shows the node and sets its opacity to 0, before the first frame, so a
    // hidden node does not flash up at full strength.
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getOpacity(), 0);
    run(0.3f);
    EXPECT_EQ(node_->getOpacity(), 255);
    form_->FadeOutNode(node_, 0.25f);
    run(0.3f);
    EXPECT_EQ(node_->getOpacity(), 0);
    // Fading out ends at opacity 0 but leaves the visible flag set, so code that tests isVisible
    // still sees the node as shown.
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(MotionTest, DelayedElasticAppearSitsAtScaleZeroFirst) {
    form_->NodeElasticAppear(node_, {}, 0.1f);
    EXPECT_TRUE(node_->isVisible());
    // 0.08 s is rounded to 5 frames, still inside the 0.1 s delay.
    run(0.08f);
    EXPECT_EQ(node_->getScaleX(), 0.0f);
    EXPECT_EQ(node_->getScaleY(), 0.0f);
    // 11 more frames make 16, which count as 15/60 = 0.25 s: the delay and then 0.15 s of the
    // motion.
    run(0.1f + 0.08f);  // inside the first squash step
    EXPECT_GT(node_->getScaleY(), 0.0f);
}

TEST_F(MotionTest, ButtonActionRunsAlongsideAPulse) {
    // The pulse has to start first, because its last argument makes it stop the other actions;
    // started second, it would end the press.
    form_->PulseNode(node_, 1.2f, 1.0f, 0.5f, true, true);
    form_->ButtonAction(node_);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    // The press lasts 0.3 s, so it is over well before this.
    run(0.5f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);  // the press ended, the pulse goes on
}

TEST_F(MotionTest, RepeatingHopWaitsBeforeEveryHop) {
    form_->JeteNode3(node_, 50, 0.2f, true, 0.3f);  // one cycle: 0.3 wait + 0.2 up + 0.2 down
    run(0.25f);
    EXPECT_NEAR(node_->getPositionY(), 20, 1e-3f);  // the first wait
    run(0.2f);
    EXPECT_GT(node_->getPositionY(), 21);  // going up
    run(0.3f);  // 0.75 s: the second wait has begun
    // The second wait lasts from 0.7 to 1.0 s, and these ten checks cover about 0.73 to 0.88 s. A
    // hop that waited only once would already be climbing here.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(node_->getPositionY(), 20, 1e-3f) << i;
        frames(1);
    }
    run(0.27f);  // 1.18 s: going up in the second hop
    EXPECT_GT(node_->getPositionY(), 25);
}

TEST_F(MotionTest, NullNodeIsIgnored) {
    auto done = [this] { form_->onDone(); };
    // Both counts are taken with the fixture's form in place, so a difference below can come only
    // from the calls on null.
    const size_t running = eng::Director::getInstance()->getActionManager()->getNumberOfRunningActions();
    const size_t children = form_->getChildrenCount();
    form_->BulgeNode(nullptr, 0.0f, 1.0f, done);
    form_->BulgeNodeReverse(nullptr, 0.0f, 1.0f, done);
    form_->JeteNode3(nullptr, 1, 1, true, 0);
    form_->NodeElasticAppear(nullptr, done);
    form_->NodeElasticDisAppear(nullptr, done);
    form_->ButtonAction(nullptr, done);
    form_->RotateScaleIn(nullptr, done);
    form_->PulseNode(nullptr, 1, 1, 1, true, true);
    form_->FadeInNode(nullptr, true, 1);
    form_->FadeOutNode(nullptr, 1, done);
    form_->NodeIn(nullptr, {}, {}, 0);
    form_->MoveTo(nullptr, {}, 0);
    // Nothing was scheduled or added, and no callback runs later.
    EXPECT_EQ(eng::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), running);
    EXPECT_EQ(form_->getChildrenCount(), children);
    // Longer than the 0.7 s of NodeElasticAppear, so a callback that was scheduled all the same
    // would show up.
    run(1.0f);
    EXPECT_EQ(form_->done, 0);
}

// Penner's curves at the half-way point, written out so that a motion with the wrong curve fails.
constexpr float kBackInMid = -0.0876975f;  // 0.25 * (2.70158 * 0.5 - 1.70158)
// An out curve mirrors its in curve, so this is 1 - kBackInMid = 1 + 0.0876975.
constexpr float kBackOutMid = 1.0876975f;
constexpr float kExpoInMid = 0.03125f;  // 2^(10 * (0.5 - 1))
// The mirror of the value above: 1 - 0.03125.
constexpr float kExpoOutMid = 0.96875f;

// One row of the curve test, which stops half-way because there the curves differ clearly, while
// their end points agree.
struct MidCase {
    const char* name;
    std::function<void(TestForm*, eng::Node*)> start;
    float half;         // seconds to the half-way point of the eased step
    float eased;        // the curve's value there
    bool scale;         // the step eases the scale from 0 to 1 (else the x from 10 to 110)
    bool reverse;       // the step runs from 1 to 0
};

TEST_F(MotionTest, EachMotionUsesItsCurve) {
    const MidCase cases[] = {
        {"BulgeNode back-out", [](TestForm* f, eng::Node* n) { f->BulgeNode(n, 0.0f, 1.0f); }, 0.15f, kBackOutMid, true, false},
        {"BulgeNodeReverse back-in", [](TestForm* f, eng::Node* n) { f->BulgeNodeReverse(n, 0.0f, 1.0f); }, 0.2f,
         kBackInMid, true, true},
        {"MoveTo back-in", [](TestForm* f, eng::Node* n) { f->MoveTo(n, {110, 20}, 0); }, 0.25f, kBackInMid, false, false},
        {"MoveTo2 expo-out", [](TestForm* f, eng::Node* n) { f->MoveTo2(n, {110, 20}, 0); }, 0.25f, kExpoOutMid, false,
         false},
        {"MoveTo3 back-out", [](TestForm* f, eng::Node* n) { f->MoveTo3(n, {110, 20}, 0); }, 0.25f, kBackOutMid, false,
         false},
        {"NodeIn expo-out", [](TestForm* f, eng::Node* n) { f->NodeIn(n, {10, 20}, {110, 20}, 0); }, 0.25f, kExpoOutMid,
         false, false},
        {"NodeOut expo-in", [](TestForm* f, eng::Node* n) { f->NodeOut(n, {110, 20}); }, 0.25f, kExpoInMid, false, false},
        {"PulseNode expo-in", [](TestForm* f, eng::Node* n) { f->PulseNode(n, 1.0f, 0.0f, 0.4f, false, true); }, 0.2f,
         kExpoInMid, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous motion was left half-way and would go on moving the node.
        node_->stopAllActions();
        node_->setPosition(10, 20);
        node_->setScale(c.scale ? 0.0f : 1.0f);
        c.start(form_, node_);
        run(c.half + 1.0f / 60.0f);  // a new action's first step counts no time
        // For a step from 1 to 0 the scale is 1 minus the curve. BulgeNodeReverse gives 1 +
        // 0.0877, so the node swells a little before it shrinks.
        const float progress = c.reverse ? 1.0f - c.eased : c.eased;
        if (c.scale) {
            EXPECT_NEAR(node_->getScaleX(), progress, 0.03f);
        } else {
            // MoveTo is at 10 - 8.77 = 1.23 here, behind its start; NodeOut is at 13.1 and MoveTo2
            // at 106.9. A tolerance of 3 still tells these curves apart.
            EXPECT_NEAR(node_->getPositionX(), 10 + 100 * progress, 3.0f);
        }
    }
}

// Reads the durations without running the actions. They equal those of NodeElasticAppear and
// NodeElasticDisAppear in the table above.
TEST_F(MotionTest, BounceActionsLastTheirStatedTime) {
    eng::ActionInterval* show = Form::genBounceShowAction();
    eng::ActionInterval* hide = Form::genBounceDisappearAction();
    EXPECT_NEAR(show->getDuration(), 0.70f, 1e-5f);
    EXPECT_NEAR(hide->getDuration(), 0.38f, 1e-5f);
}

// Where the finger must be at a given time, measured from its starting point at the origin.
struct TipsCase {
    ETipsType type;
    int distance;
    float at;
    eng::Vec2 position;
};

TEST_F(MotionTest, FingerHintMotions) {
    // The moves go out and back for ever: 150 units are reached at 0.3 s, the start again at 0.6 s
    // and the far end once more at 0.9 s. A distance of 200 takes 0.4 s each way, the same speed
    // of 500 units per second.
    const TipsCase cases[] = {
        {TIPS_MOVE_RIGHT, 150, 0.3f, {150, 0}}, {TIPS_MOVE_RIGHT, 150, 0.6f, {0, 0}},
        {TIPS_MOVE_RIGHT, 150, 0.9f, {150, 0}}, {TIPS_MOVE_LEFT, 150, 0.3f, {-150, 0}},
        {TIPS_MOVE_DOWN, 200, 0.4f, {0, -200}}, {TIPS_MOVE_DOWN, 200, 0.8f, {0, 0}},
        {TIPS_CLICK, 200, 0.25f, {20, 20}},     {TIPS_CLICK, 200, 0.5f, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " at " << c.at);
        eng::Node* finger = form_->ShowShouTips(c.type, c.distance);
        ASSERT_NE(finger, nullptr);
        // The finger comes back without a parent, so the caller has to add it to the scene.
        EXPECT_EQ(finger->getParent(), nullptr);
        form_->addChild(finger);
        run(c.at + 1.0f / 60.0f);  // a new action's first step counts no time
        EXPECT_NEAR(finger->getPositionX(), c.position.x, 0.5f);
        EXPECT_NEAR(finger->getPositionY(), c.position.y, 0.5f);
        if (c.type == TIPS_CLICK) {
            EXPECT_EQ(finger->getAnchorPoint(), eng::Vec2(0, 1));
            // The click hint grows to 1.2 at its far point and is back to 1 when it returns.
            EXPECT_NEAR(finger->getScaleX(), c.at == 0.25f ? 1.2f : 1.0f, 1e-3f);
        }
        EXPECT_EQ(finger->getNumberOfRunningActions(), 1u);  // for ever
        form_->removeChild(finger);
    }
    // A type outside the handled ones still yields a node, but one that does not move, so callers
    // get no null for it.
    eng::Node* still = form_->ShowShouTips(static_cast<ETipsType>(7), 100);
    EXPECT_EQ(still->getNumberOfRunningActions(), 0u);
}

}  // namespace
