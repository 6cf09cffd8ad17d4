// Target widget: the step gate, each hit process's steps and timings, completion and removal.
#include <functional>

#include "Entity/SoundManage.h"
#include "eng/Action.h"
#include "support/ToolStage.h"

using testsupport::Rec;
using testsupport::ToolTest;

namespace {

// One row of the gated-process table: the target's starting count, how long a step runs, and what
// the picture must look like once the first step has ended.
struct GatedCase {
    const char* name;
    EGameItemHitProcessId process;
    int doneNum;
    float stepSeconds;     // one step's length
    // Equal to doneNum except for the take-away row, where a count of 4 is still finished by a
    // single step.
    int stepsToComplete;
    // Runs two frames after the first step's time is up and before a second hit. In the one-step
    // rows the target has completed by then, but its removal is still pending, so the picture can
    // be read.
    std::function<void(MonsterWidget*)> afterFirstStep;
};

}  // namespace

class MonsterWidgetTest : public ToolTest {};

TEST_F(MonsterWidgetTest, GatedProcessesTakeOneStepAtATimeAndCompleteAfterTheLast) {
    // The expected looks follow from the count left after one step: with 3 steps, 2 of 3 remain,
    // so the scale is 2/3 and the opacity 255 * 2/3 = 170.
    const GatedCase cases[] = {
        {"shrink", HIT_SHRINK, 3, 0.5f, 3,
         [](MonsterWidget* w) { EXPECT_NEAR(w->getPicture()->getScaleX(), 2.0f / 3.0f, 1e-3); }},
        {"fade", HIT_FADE, 3, 0.5f, 3, [](MonsterWidget* w) { EXPECT_EQ(w->getPicture()->getOpacity(), 170); }},
        {"drop", HIT_DROP, 2, 0.5f, 2, [](MonsterWidget* w) { EXPECT_NEAR(w->getPicture()->getPositionY(), -150, 1e-2); }},
        {"nail", HIT_NAIL, 1, 0.2f, 1, [](MonsterWidget* w) { EXPECT_EQ(w->getPicture()->getOpacity(), 0); }},
        {"ointment", HIT_OINTMENT, 1, 5.0f, 1,
         [](MonsterWidget* w) { EXPECT_EQ(w->getPicture()->getOpacity(), 0); }},
        {"band-aid", HIT_BANDAID, 1, 2.5f, 1, [](MonsterWidget* w) {
             // A failed ASSERT leaves only this lambda, not the test. It keeps the next line from
             // indexing an empty child list.
             ASSERT_EQ(w->getPicture()->getChildrenCount(), 1u);
             EXPECT_NEAR(w->getPicture()->getChildren()[0]->getScaleX(), 0.7f, 1e-3);
         }},
        {"take-away whatever the count", HIT_TAKE_AWAY, 4, 0.5f, 1,
         [](MonsterWidget* w) { EXPECT_NEAR(w->getPicture()->getPositionX(), 500, 1e-2); }},
    };
    ItemWidget& brush = addTool(ITEM_YASHUA);
    for (const GatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWidget* w = addTarget({.doneNum = c.doneNum});
        // The pointer is read for the last time before the removal delay runs out, since the
        // record leaves the monster list together with the widget.
        Monster* record = w->getRecord();
        brush.addMonsterWidget(w);
        // Cleared for each row, so that the single MonsterComplete and the single completion sound
        // counted at the end belong to this row's target.
        events_.clear();
        posts_.clear();
        form_->setCompleteCount(0);  // the bare screen would turn its tray page on the second

        w->onHitStart(&brush, c.process, true);
        // Take-away drops the count straight to 0 (4 becomes 0), while the others take off one (3
        // becomes 2). The count changes inside the call, not when the step ends.
        const int afterFirst = c.process == HIT_TAKE_AWAY ? 0 : c.doneNum - 1;
        EXPECT_EQ(w->getRemaining(), afterFirst);
        frames(2);
        w->onHitStart(&brush, c.process, true);  // arrives while the step runs: ignored
        EXPECT_EQ(w->getRemaining(), afterFirst);
        // Half a step on top of the two frames already run must stay short of the full step. The
        // nail row is the tightest, with 0.1 s plus two frames against 0.2 s.
        seconds(c.stepSeconds * 0.5f);
        EXPECT_TRUE(record->valid) << "a step must take its full time";
        seconds(c.stepSeconds * 0.5f);
        frames(2);
        c.afterFirstStep(w);
        // Starts at 2 because the first step is already done. One-step rows skip the loop; shrink
        // and fade go round twice, and the record must still be valid before each further hit.
        for (int step = 2; step <= c.stepsToComplete; ++step) {
            EXPECT_TRUE(record->valid);
            w->onHitStart(&brush, c.process, true);
            seconds(c.stepSeconds);
            frames(2);
        }
        EXPECT_FALSE(record->valid);
        EXPECT_FALSE(w->getPicture()->isVisible());
        EXPECT_EQ(w->getParent(), mouth_) << "removal waits 0.5 s";
        seconds(0.5f);
        frames(1);
        EXPECT_EQ(mouth_->getChildrenCount(), 0u);
        // The list for the type comes back as null, not empty, once its only record has gone. Each
        // row therefore starts with no targets left over.
        EXPECT_EQ(player_->monsterList->getMonsters(0, ITEM_YASHUA), nullptr);
        EXPECT_EQ(notified("MonsterComplete"), 1u);
        EXPECT_EQ(soundsPlayed(SOUND_ITEM_COMPLETE), 1u);
    }
}

TEST_F(MonsterWidgetTest, CountProcessCountsEveryCallAndCompletesAtZero) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* w = addTarget({.doneNum = 2});
    Monster* record = w->getRecord();
    brush.addMonsterWidget(w);
    w->onHitStart(&brush, HIT_COUNT, true);
    w->onHitStart(&brush, HIT_COUNT, true);  // no gate: counts at once
    EXPECT_EQ(w->getRemaining(), 0);
    // The count is already 0, but completion waits for the next frame, so the record stays valid
    // until frames(1) has run.
    EXPECT_TRUE(record->valid);
    frames(1);
    EXPECT_FALSE(record->valid);
    w->onHitStart(&brush, HIT_COUNT, true);  // after completion: below zero, nothing else
    EXPECT_EQ(w->getRemaining(), -1);
    frames(1);
    // MonsterComplete is posted with the removal, 0.5 s after completion, and not when the record
    // turns invalid.
    EXPECT_EQ(notified("MonsterComplete"), 0u);
    seconds(0.6f);
    EXPECT_EQ(notified("MonsterComplete"), 1u);
}

TEST_F(MonsterWidgetTest, CompletingTwiceRestartsTheRemovalDelayInsteadOfDoublingIt) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* w = addTarget({.doneNum = 1});
    brush.addMonsterWidget(w);
    w->onHitStart(&brush, HIT_COUNT, false);
    frames(1);
    seconds(0.3f);
    // Timeline: the first completion is at about 0 s and the second at 0.3 s. At 0.6 s the first
    // delay would have run out, yet the widget is still there; the restarted one ends at 0.8 s, so
    // by 0.9 s it is gone, with one post.
    w->onHitComplete();
    seconds(0.3f);
    EXPECT_EQ(w->getParent(), mouth_) << "the second completion restarted the delay";
    seconds(0.3f);
    EXPECT_EQ(mouth_->getChildrenCount(), 0u);
    EXPECT_EQ(notified("MonsterComplete"), 1u);
}

TEST_F(MonsterWidgetTest, KillPlaysTheDyingAnimationOnTheLastHitAndCompletesWhenItEnds) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    // Two hits are needed to tell the cases apart: the first leaves the idle movement running, and
    // only the one that brings the count to 0 switches to "die".
    MonsterWidget* w = addTarget({.doneNum = 2, .originalAniId = 10});
    Monster* record = w->getRecord();
    brush.addMonsterWidget(w);
    ASSERT_NE(w->getIdleAnimation(), nullptr);
    EXPECT_EQ(w->getIdleAnimation()->getAnimation()->getCurrentMovementID(), "idle");

    w->onHitStart(&brush, HIT_KILL, true);
    EXPECT_EQ(w->getIdleAnimation()->getAnimation()->getCurrentMovementID(), "idle");
    w->onHitStart(&brush, HIT_KILL, true);
    EXPECT_EQ(w->getIdleAnimation()->getAnimation()->getCurrentMovementID(), "die");
    EXPECT_EQ(soundsPlayed(SOUND_SIWANG), 1u);
    EXPECT_TRUE(record->valid);
    frames(12);  // the dying animation is 10 frames
    EXPECT_FALSE(record->valid);
}

TEST_F(MonsterWidgetTest, KillWithoutADyingAnimationCompletesAtOnce) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* w = addTarget({.doneNum = 1});
    Monster* record = w->getRecord();
    brush.addMonsterWidget(w);
    w->onHitStart(&brush, HIT_KILL, true);
    // Checked without running a frame: with no animation to wait for, completion happens inside
    // the call, unlike HIT_COUNT, which needs the next frame.
    EXPECT_FALSE(record->valid);
    EXPECT_EQ(assertLines("Classes/GUI/Game/Treatment/MonsterWidget"), 1u);
}

TEST_F(MonsterWidgetTest, ScrubbedAnimationContinuesInStepsOfTenAndReversesFromTheMirroredFrame) {
    ItemWidget& sprayer = addTool(ITEM_PENSHUIQI);
    ItemWidget& suction = addTool(ITEM_XISHUIQI, {300, 100});
    // One target sits on both tools' lists, so the sprayer and the suction drive the same hit
    // animation in opposite directions.
    MonsterWidget* w = addTarget({.type = ITEM_PENSHUIQI, .doneNum = 1, .aniId = 20, .originalAniId = 10});
    Monster* record = w->getRecord();
    sprayer.addMonsterWidget(w);
    suction.addMonsterWidget(w);
    eng::ArmatureAnimation* anim = w->getHitAnimation()->getAnimation();
    EXPECT_FALSE(w->getHitAnimation()->isVisible());

    // The flag picks the movement, true for "fill" and false for "drain", and is set before the
    // hit that plays it.
    w->setAniAdd(true);
    w->onHitStart(&sprayer, HIT_ANIMATION, false);
    EXPECT_TRUE(w->getHitAnimation()->isVisible());
    EXPECT_FALSE(w->getIdleAnimation()->isVisible());
    EXPECT_EQ(anim->getCurrentMovementID(), "fill");
    // 25 hits with a frame between them. If each hit restarted the movement, the frame index would
    // never get near 20.
    for (int i = 0; i < 25; ++i) {
        w->onHitStart(&sprayer, HIT_ANIMATION, true);  // a held tool does not restart it
        frames(1);
    }
    const int reached = anim->getCurrentFrameIndex();
    EXPECT_GE(reached, 20);
    EXPECT_LT(reached, 30);
    w->stopAnimation();  // the tool was lifted
    frames(5);
    EXPECT_EQ(anim->getCurrentFrameIndex(), reached);
    w->onHitStart(&sprayer, HIT_ANIMATION, true);
    // For example, a fill stopped at frame 24 resumes at 20, so a little of the progress is
    // replayed after each lift.
    EXPECT_EQ(anim->getCurrentFrameIndex(), 20) << "continues from the frame rounded down to ten";

    w->setAniAdd(false);  // the suction takes over
    w->onHitStart(&suction, HIT_ANIMATION, false);
    EXPECT_EQ(anim->getCurrentMovementID(), "drain");
    // The drain starts at the mirror of the fill's current frame, 20, in a 60-frame animation: 60
    // - 20 - 1 = 39. A puddle filled only a third is then emptied in the last 20 frames.
    EXPECT_EQ(anim->getCurrentFrameIndex(), 60 - 20 - 1);
    // Mirroring a second time would give 60 - 39 - 1 = 20 and undo the progress, so only a change
    // of direction may jump.
    w->setAniAdd(false);  // same direction again: no new jump
    w->onHitStart(&suction, HIT_ANIMATION, true);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 39);

    frames(25);  // the drain reaches its end, then completion follows after 0.5 s
    EXPECT_TRUE(record->valid);
    seconds(0.5f);
    frames(1);
    EXPECT_FALSE(record->valid);
    EXPECT_EQ(w->getRemaining(), 0);
}

TEST_F(MonsterWidgetTest, TheSuctionEmptiesAnUntouchedPuddleFromItsStart) {
    ItemWidget& suction = addTool(ITEM_XISHUIQI);
    MonsterWidget* w = addTarget({.type = ITEM_XISHUIQI, .doneNum = 1, .aniId = 20, .originalAniId = 10});
    Monster* record = w->getRecord();
    suction.addMonsterWidget(w);
    w->setAniAdd(false);
    w->onHitStart(&suction, HIT_ANIMATION, false);
    eng::ArmatureAnimation* anim = w->getHitAnimation()->getAnimation();
    EXPECT_EQ(anim->getCurrentMovementID(), "drain");
    // With no fill beforehand there is nothing to mirror. Mirroring frame 0 would give 59, the
    // drain's last frame, and the puddle would be gone after the 0.5 s completion wait; the 0.6 s
    // below rules that out.
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    seconds(0.6f);
    EXPECT_TRUE(record->valid) << "the puddle drains over the whole animation";
}

TEST_F(MonsterWidgetTest, ColourAndPatternDressTheToothAndNeverCompleteIt) {
    ItemWidget& gun = addTool(ITEM_PENQIANG_YANSE);
    // The target is on tooth 3, so a completion would post YaMonsterChange. That makes the zero
    // count at the end of this part meaningful.
    MonsterWidget* w = addTarget({.type = ITEM_PENQIANG_YANSE, .doneNum = 1, .yaId = 3});
    Monster* record = w->getRecord();
    w->onHitStart(&gun, HIT_COLOUR, true);
    EXPECT_EQ(w->getPicture()->getColor(), (eng::Color3B{200, 40, 90}));
    w->onHitStart(&gun, HIT_PATTERN, true);
    w->onHitStart(&gun, HIT_PATTERN, true);  // replaces, does not stack
    ASSERT_EQ(w->getPicture()->getChildrenCount(), 1u);
    eng::Node* pattern = w->getPicture()->getChildren()[0];
    EXPECT_NEAR(pattern->getScaleX(), 0.45f, 1e-4);
    EXPECT_EQ(pattern->getPosition(), eng::Vec2(40, 40));
    seconds(1.0f);
    EXPECT_TRUE(record->valid);
    EXPECT_EQ(w->getRemaining(), 1);
    EXPECT_EQ(notified("YaMonsterChange"), 0u);

    // Choices without a record: one assertion line each, the tooth keeps its look.
    player_->yanseIndex = 7;
    player_->tuAnIndex = 7;
    w->onHitStart(&gun, HIT_COLOUR, true);
    w->onHitStart(&gun, HIT_PATTERN, true);
    // The two texts differ only in the line number, which tells the colour choice's assertion from
    // the pattern's.
    EXPECT_EQ(logCount("Classes/GUI/Game/Treatment/MonsterWidget function:onHitStart line:330"), 1u);
    EXPECT_EQ(logCount("Classes/GUI/Game/Treatment/MonsterWidget function:onHitStart line:339"), 1u);
    EXPECT_EQ(w->getPicture()->getColor(), (eng::Color3B{200, 40, 90}));
}

TEST_F(MonsterWidgetTest, CrownIsPlacedAndCompletesAfterThreeSeconds) {
    ItemWidget& crown = addTool(ITEM_YATAO);
    MonsterWidget* w = addTarget({.type = ITEM_YATAO, .doneNum = 2});
    Monster* record = w->getRecord();
    crown.addMonsterWidget(w);
    // The crown is added to the widget itself, whereas the band-aid and the pattern become
    // children of the picture.
    const size_t before = w->getChildrenCount();
    w->onHitStart(&crown, HIT_CROWN, false);
    EXPECT_EQ(w->getRemaining(), 0);
    EXPECT_EQ(w->getChildrenCount(), before + 1);
    // 2.9 s and then 0.2 s bracket the three seconds. The total of 3.1 s also stays inside the
    // removal delay, so the record can still be read.
    seconds(2.9f);
    EXPECT_TRUE(record->valid);
    seconds(0.2f);
    EXPECT_FALSE(record->valid);
}

TEST_F(MonsterWidgetTest, OnlyATargetOnAToothPostsYaMonsterChange) {
    struct Case {
        int yaId;
        size_t posts;
        size_t assertLines;  // at creation
    } const cases[] = {{7, 1, 0}, {-1, 0, 0}, {20, 0, 1}, {0, 0, 1}};
    ItemWidget& brush = addTool(ITEM_YASHUA);
    // Only one frame runs per row, so earlier targets are still waiting for removal when the next
    // is added. Separate ids keep their records apart.
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaId);
        events_.clear();
        posts_.clear();
        logs_.clear();
        MonsterWidget* w = addTarget({.id = id++, .doneNum = 1, .yaId = c.yaId});
        EXPECT_EQ(assertLines("Classes/GUI/Game/Treatment/MonsterWidget"), c.assertLines);
        brush.addMonsterWidget(w);
        w->onHitStart(&brush, HIT_COUNT, false);
        frames(1);
        EXPECT_EQ(notified("YaMonsterChange"), c.posts);
    }
}

TEST_F(MonsterWidgetTest, ATargetWithoutAPictureIgnoresEveryHit) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* w = addTarget({.picture = "null", .doneNum = 2});
    EXPECT_EQ(w->getPicture(), nullptr);
    EXPECT_EQ(w->getImageSize(), eng::Size());
    // Covers counting, gated, crown and dying processes, because each must give up before it
    // touches the count.
    for (auto p : {HIT_COUNT, HIT_SHRINK, HIT_TAKE_AWAY, HIT_CROWN, HIT_KILL}) w->onHitStart(&brush, p, true);
    frames(2);
    EXPECT_EQ(w->getRemaining(), 2);
    EXPECT_TRUE(w->getRecord()->valid);
}

TEST_F(MonsterWidgetTest, ACompletedTargetRevealsTheOneItAppearsAndAMissingFrameStillReacts) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* hidden = addTarget({.id = 2, .doneNum = 1, .valid = false, .visible = false});
    EXPECT_FALSE(hidden->isVisible());
    logs_.clear();
    // A frame that cannot be found differs from the picture name "null": the target still takes
    // hits and completes.
    MonsterWidget* first = addTarget({.id = 1, .picture = "no_such_frame.png", .doneNum = 1});
    EXPECT_EQ(logs_.size(), 1u) << "one line for the missing frame";
    first->setAppearTarget(hidden);
    brush.addMonsterWidget(first);
    first->onHitStart(&brush, HIT_COUNT, false);
    // The hidden target comes into play at completion, one frame after the hit, without waiting
    // for the removal.
    frames(1);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(hidden->getRecord()->valid);
    EXPECT_TRUE(hidden->getRecord()->isLoad);
}

TEST_F(MonsterWidgetTest, ATargetWhoseRecordWentDoesNothingAndLeavesTheRecordLoadedInItsPlaceAlone) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    // Completed, its removal pending, when the round's targets are loaded again from the same data.
    MonsterWidget* w = addTarget({.doneNum = 1});
    brush.addMonsterWidget(w);
    w->onHitStart(&brush, HIT_COUNT, false);
    frames(1);
    ASSERT_FALSE(w->getRecord()->valid);
    player_->monsterList->releaseMonsterList();
    // The default record has the same scene, type and id as the one just released. Looking it up
    // by those keys would find this one, so the old widget must not adopt it.
    Monster* fresh = addRecords({Rec{}}).front();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(w->getRecord(), nullptr);
    posts_.clear();
    seconds(0.6f);
    EXPECT_EQ(mouth_->getChildrenCount(), 0u) << "the widget still goes";
    EXPECT_EQ(player_->monsterList->getMonster(0, ITEM_YASHUA, 1), fresh) << "the new target stays";
    EXPECT_TRUE(fresh->valid);
    EXPECT_EQ(notified("MonsterComplete"), 0u);

    // A page cleared under a live widget: it finds no record, and hits change nothing.
    MonsterWidget* left = MonsterWidget::create(fresh);
    ASSERT_NE(left, nullptr);
    mouth_->addChild(left);
    brush.addMonsterWidget(left);
    player_->monsterList->clearPage(0);
    EXPECT_EQ(left->getRecord(), nullptr);
    const int before = left->getRemaining();
    left->onHitStart(&brush, HIT_COUNT, false);
    left->onHitComplete();
    seconds(0.6f);
    EXPECT_EQ(left->getRemaining(), before);
    // Without a record, onHitComplete schedules no removal. The earlier widget did go, because its
    // delay was already running when its record went.
    EXPECT_EQ(left->getParent(), mouth_);
    EXPECT_EQ(notified("MonsterComplete"), 1u) << "the clearing alone";
}
