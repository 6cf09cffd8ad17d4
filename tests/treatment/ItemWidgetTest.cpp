// Tool widget: the drag inside its move range, trigger zones, the hit loop, the reactions of the
// pliers, the crown and the tweezers, the finished state, and bad records.
#include "Entity/SaveManage.h"
#include "GUI/DesignSize.h"
#include "Entity/SoundManage.h"
#include "eng/Bone.h"
#include "support/ToolStage.h"

using testsupport::Rec;
using testsupport::ToolTest;

class ItemWidgetTest : public ToolTest {
protected:
    // Moves the finger from a to b in n frames (no down or up).
    void slide(eng::Vec2 a, eng::Vec2 b, int n) {
        for (int i = 1; i <= n; ++i) move(a + (b - a) * (float(i) / float(n)));
    }
    static void expectNear(eng::Vec2 got, eng::Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 0.5f);
        EXPECT_NEAR(got.y, want.y, 0.5f);
    }
    // The design size is process-wide; tests that set one give the next test the old one back.
    void TearDown() override {
        DEFAULT_W = designBefore_[0], DEFAULT_H = designBefore_[1];
        SCALE_W = designBefore_[2], SCALE_H = designBefore_[3];
        ToolTest::TearDown();
    }
    const float designBefore_[4] = {DEFAULT_W, DEFAULT_H, SCALE_W, SCALE_H};
};

TEST_F(ItemWidgetTest, MoveRangeClampsTheDragScaledByThePicture) {
    computeDesignSize(640, 960);
    struct Case {
        EGameItemType type;  // 13 has the range (100, 100, 200, 50); 15 has none
        float scale;
        eng::Vec2 in, out;
    } const cases[] = {
        {ITEM_XISHUA2, 2, {50, 50}, {100, 100}},   {ITEM_XISHUA2, 2, {600, 300}, {500, 200}},
        {ITEM_XISHUA2, 2, {300, 150}, {300, 150}}, {ITEM_XISHUA2, 1, {600, 300}, {300, 150}},
        {ITEM_XISHUA2, 1, {50, 700}, {100, 150}},  {ITEM_YASHUA, 2, {600, -300}, {600, -300}},
    };
    for (const Case& c : cases) {
        ItemWidget& tool = addTool(c.type);
        tool.getPicture()->setScale(c.scale);
        eng::Vec2 p = c.in;
        tool.CheckItemMoveRange(p);
        EXPECT_EQ(p, c.out) << "type " << c.type << " scale " << c.scale << " from " << c.in.x << "," << c.in.y;
    }
}

// The range is written for the 640 by 960 layout like the targets: on a taller or wider screen it
// grows with the screen, and it is kept in world units whatever the tray's own offset.
TEST_F(ItemWidgetTest, MoveRangeFollowsTheScreenLikeTheTargets) {
    struct Case {
        float w, h;           // the window
        eng::Vec2 trayAt;     // the tray panel's world position
        eng::Vec2 in, out;    // in the tray's space
    } const cases[] = {
        {720, 1280, {0, 0}, {600, 300}, {300, 177.78f}},      // 9:16: y grows by 1137.78 / 960
        {1080, 2520, {0, 0}, {50, 20}, {100, 155.56f}},       // 9:21
        {1536, 2048, {0, 0}, {600, 300}, {337.5f, 150}},      // 3:4: x grows by 720 / 640
        {1536, 2048, {40, -30}, {600, 300}, {297.5f, 180}},   // the same range seen from a moved tray
    };
    for (const Case& c : cases) {
        computeDesignSize(c.w, c.h);
        tray_->setPosition(c.trayAt);
        ItemWidget& tool = addTool(ITEM_XISHUA2);
        eng::Vec2 p = c.in;
        tool.CheckItemMoveRange(p);
        expectNear(p, c.out);
    }
}

TEST_F(ItemWidgetTest, TheToolKeepsItsGrabOffsetAndHitsWhileOverItsTarget) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* stain = addTarget({.doneNum = 3});
    brush.addMonsterWidget(stain);

    down({120, 80});  // 20 right of and 20 below the picture's centre
    EXPECT_EQ(brush.getState(), ITEM_STATE_DRAG);
    EXPECT_TRUE(stain->getGuideParticle()->isVisible());
    EXPECT_EQ(brush.getPicture()->getOpacity(), 0) << "the armature stands in for the picture";
    EXPECT_TRUE(brush.getAnimation()->isVisible());
    move({220, 180});
    expectNear(brush.getPicture()->getPosition(), {200, 200});
    expectNear(brush.getAnimation()->getPosition(), {200, 200});
    EXPECT_EQ(brush.getState(), ITEM_STATE_DRAG);

    // The tool's zone (its picture's lower-left corner + (0, 0, 100, 100)) reaches the stain's
    // rectangle (its origin + its picture's size) once the picture's centre passes 350.
    slide({220, 180}, {390, 370}, 10);
    EXPECT_EQ(brush.getState(), ITEM_STATE_HIT);
    EXPECT_EQ(brush.getTarget(), stain);
    EXPECT_EQ(stain->getRemaining(), 2);
    EXPECT_FALSE(stain->getGuideParticle()->isVisible());
    EXPECT_EQ(brush.getAnimation()->getAnimation()->getCurrentMovementID(), "hit");

    slide({390, 370}, {120, 80}, 5);  // away again
    EXPECT_EQ(brush.getState(), ITEM_STATE_DRAG);
    EXPECT_EQ(stain->getRemaining(), 2) << "moving off does not count a hit";
    up({120, 80});
    EXPECT_EQ(brush.getState(), ITEM_STATE_IDLE);
    seconds(0.6f);
    expectNear(brush.getPicture()->getPosition(), {100, 100});
    EXPECT_EQ(brush.getPicture()->getOpacity(), 255);
}

TEST_F(ItemWidgetTest, HoldingTheBrushClearsTheStainAndFinishesTheTool) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* stain = addTarget({.doneNum = 3});
    brush.addMonsterWidget(stain);
    down({100, 100});
    EXPECT_EQ(soundsPlayed(10), 1u);
    EXPECT_NE(events("sound")[0].find("\"loop\":false"), std::string::npos);
    slide({100, 100}, {380, 380}, 10);
    ASSERT_EQ(brush.getState(), ITEM_STATE_HIT);
    EXPECT_EQ(player_->getItemUse(ITEM_YASHUA), ITEM_USE_NONE);

    hold(brush, 130);  // three fades of 0.5 s, the completion and its 0.5 s delay
    EXPECT_EQ(mouth_->getChildrenCount(), 0u);
    EXPECT_EQ(brush.getTargets().size(), 0u);
    EXPECT_EQ(brush.getTarget(), nullptr);
    EXPECT_EQ(notified("MonsterComplete"), 1u);
    EXPECT_EQ(player_->getItemUse(ITEM_YASHUA), ITEM_USE_DONE);
    ASSERT_NE(brush.star, nullptr);
    EXPECT_TRUE(brush.star->isVisible());
    EXPECT_EQ(notified("IsCurTouch"), 1u);
    up({380, 380});
    seconds(0.6f);
    expectNear(brush.getPicture()->getPosition(), {100, 100});
    expectNear(brush.star->getPosition(), {80, 80});

    // Touched again: the star is already there and is not announced twice.
    down({100, 100});
    up({100, 100});
    seconds(0.3f);
    EXPECT_EQ(notified("IsCurTouch"), 1u);
}

TEST_F(ItemWidgetTest, ATargetWithNoHitsLeftBecomesCurrentWithoutStoppingTheTool) {
    ItemWidget& brush = addTool(ITEM_YASHUA);
    MonsterWidget* done = addTarget({.doneNum = 0});
    brush.addMonsterWidget(done);
    down({100, 100});
    slide({100, 100}, {420, 420}, 10);
    EXPECT_EQ(brush.getTarget(), done);
    EXPECT_EQ(brush.getState(), ITEM_STATE_DRAG);
    EXPECT_EQ(done->getRemaining(), 0);
    expectNear(brush.getPicture()->getPosition(), {420, 420});
}

TEST_F(ItemWidgetTest, PliersShakeAFrontToothAtOnceAndPullABackToothFirst) {
    struct Case {
        int tooth;
        bool pulls;
    } const cases[] = {{5, false}, {12, true}};
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooth);
        events_.clear();
        posts_.clear();
        form_->setTargetState(TARGET_NORMAL);
        ItemWidget& pliers = addTool(ITEM_QIANZI);
        MonsterWidget* tooth = addTarget({.page = 2, .type = ITEM_QIANZI, .id = id++, .doneNum = 1, .yaId = c.tooth});
        pliers.addMonsterWidget(tooth);
        down({100, 100});
        slide({100, 100}, {380, 380}, 10);
        EXPECT_EQ(pliers.getState(), ITEM_STATE_DOCKED);
        EXPECT_EQ(pliers.getTarget(), tooth);
        EXPECT_EQ(notified("ItemTargetMax"), c.pulls ? 1u : 0u);
        EXPECT_EQ(notified("ItemTargetShake"), c.pulls ? 0u : 1u);
        EXPECT_EQ(pliers.getAnimation()->getAnimation()->getCurrentMovementID(), c.pulls ? "qianzi2" : "trigger");
        move({150, 150});  // docked: the drag no longer moves it
        seconds(0.6f);
        expectNear(pliers.getPicture()->getPosition(), {400, 410});  // the target + the record's offset
        up({150, 150});
        EXPECT_EQ(pliers.getState(), ITEM_STATE_DOCKED);
        EXPECT_EQ(notified("ItemTargetShake"), 1u) << "a pulled tooth is shaken once the pull ends";
        if (c.pulls) {
            EXPECT_EQ(pliers.getAnimation()->getAnimation()->getCurrentMovementID(), "qianzi3");
        }
    }
}

TEST_F(ItemWidgetTest, PliersDroppedOnABackToothDuringThePickUpStillPullAndUnlock) {
    ItemWidget& pliers = addTool(ITEM_QIANZI);
    MonsterWidget* tooth = addTarget({.page = 2, .type = ITEM_QIANZI, .id = 1, .doneNum = 1, .yaId = 12});
    pliers.addMonsterWidget(tooth);
    down({100, 100});
    slide({100, 100}, {380, 380}, 3);  // there before the pick-up movement has ended
    move({380, 380});
    ASSERT_EQ(pliers.getState(), ITEM_STATE_DOCKED);
    EXPECT_EQ(notified("ItemTargetMax"), 1u);
    EXPECT_EQ(pliers.getAnimation()->getAnimation()->getCurrentMovementID(), "qianzi2");
    up({380, 380});
    seconds(0.6f);
    EXPECT_EQ(notified("ItemTargetShake"), 1u) << "the targets stay locked";
    EXPECT_EQ(form_->getTargetState(), TARGET_SHAKE);
}

TEST_F(ItemWidgetTest, TheCrownMakesThePliersBlinkWhilePliersWorkIsLeft) {
    player_->curModeId = 5;  // the fixture's football treatment, on page 5
    std::vector<Monster*> pliersWork = addRecords({{.page = 5, .type = ITEM_QIANZI, .id = 1, .yaId = 4}});
    ItemWidget& pliers = addTool(ITEM_QIANZI, {300, 100});
    ItemWidget& crown = addTool(ITEM_YATAO);
    MonsterWidget* gap = addTarget({.page = 5, .type = ITEM_YATAO, .id = 2, .doneNum = 1, .yaId = 4});
    crown.addMonsterWidget(gap);

    down({100, 100});
    EXPECT_EQ(crown.getPicture()->getTextureName(), "ui_item_yatao_02.png");
    slide({100, 100}, {350, 350}, 10);
    EXPECT_GT(pliers.getPicture()->getNumberOfRunningActions(), 0u) << "the pliers blink";
    EXPECT_EQ(crown.getState(), ITEM_STATE_DRAG);
    EXPECT_EQ(gap->getRemaining(), 1);
    expectNear(crown.getAnimation()->getPosition(), {350, 350});
    expectNear(crown.getPicture()->getPosition(), {100, 100});  // the crown's picture stays in the tray
    up({350, 350});
    EXPECT_EQ(pliers.getPicture()->getNumberOfRunningActions(), 0u) << "letting go stops the blinking";
    seconds(0.6f);  // the crown's armature glides home

    player_->monsterList->removeMonster(pliersWork[0]);  // the pliers are done
    down({100, 100});
    slide({100, 100}, {350, 350}, 10);
    EXPECT_EQ(pliers.getPicture()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(crown.getState(), ITEM_STATE_IDLE);
    EXPECT_EQ(gap->getRemaining(), 0);
    up({350, 350});
    seconds(3.7f);  // the crown sits for 3 s, then the target leaves 0.5 s later
    EXPECT_EQ(mouth_->getChildrenCount(), 0u);
    EXPECT_EQ(crown.getPicture()->getTextureName(), "tool.png") << "the tray picture it had comes back";
}

TEST_F(ItemWidgetTest, TweezersCarryThePieceToTheSmallTray) {
    struct Case {
        int id;
        const char* trayPos;  // the record's place on the tray, from its centre
        eng::Vec2 copyAt;     // tray 200 x 100
    } const cases[] = {{14, "{0,0}", {100, 50}}, {15, "{-20,10}", {80, 60}}, {16, "{20,-20}", {120, 30}},
                       {17, "{30,20}", {130, 70}}, {3, "", {0, 0}}};
    eng::ui::ImageView* tray = addSmallTray({0, 600});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        events_.clear();
        posts_.clear();
        form_->setCompleteCount(0);
        tray->removeAllChildren();
        ItemWidget& tweezers = addTool(ITEM_NIEZI);
        MonsterWidget* piece =
            addTarget({.page = 4, .type = ITEM_NIEZI, .id = c.id, .picture = "piece.png", .doneNum = 1, .trayPos = c.trayPos});
        tweezers.addMonsterWidget(piece);
        eng::ui::ImageView* carried = piece->getPicture();

        down({100, 100});
        slide({100, 100}, {380, 380}, 10);
        EXPECT_EQ(notified("ItemTargetTrigger"), 1u);
        ASSERT_EQ(form_->getTargetState(), TARGET_TRIGGER);
        EXPECT_EQ(carried->getParent(), tweezers.getPicture());
        EXPECT_EQ(carried->getTag(), 8888);
        EXPECT_EQ(carried->getPosition(), eng::Vec2(50, 100));
        EXPECT_EQ(carried->getDisplayedOpacity(), 255) << "the piece shows on the transparent picture";

        // The target phase moves it onto the tray, which slid in to (50, 300) when the tweezers were taken.
        slide({380, 380}, {150, 350}, 10);
        EXPECT_EQ(tweezers.getState(), ITEM_STATE_TARGET);
        ASSERT_EQ(tray->getChildrenCount(), 1u);
        eng::Node* copy = tray->getChildren()[0];
        expectNear(copy->getPosition(), c.copyAt);
        EXPECT_FLOAT_EQ(copy->getScaleX(), 0.5f);
        EXPECT_EQ(copy->getLocalZOrder(), 3);

        frames(25);  // the hit animation ends: the piece is done and goes back to its target, hidden
        EXPECT_EQ(notified("ItemTargetNormal"), 2u);
        EXPECT_EQ(carried->getParent(), piece);
        EXPECT_FALSE(carried->isVisible());
        up({150, 350});
        seconds(0.6f);
        EXPECT_EQ(notified("MonsterComplete"), 1u);
        expectNear(tweezers.getPicture()->getPosition(), {100, 100});
    }
}

TEST_F(ItemWidgetTest, APieceDoneWhileStillCarriedDoesNotStayOnTheTweezers) {
    addSmallTray({0, 600});
    ItemWidget& tweezers = addTool(ITEM_NIEZI);
    MonsterWidget* piece = addTarget({.page = 4, .type = ITEM_NIEZI, .id = 14, .picture = "piece.png", .doneNum = 1});
    tweezers.addMonsterWidget(piece);
    down({100, 100});
    slide({100, 100}, {380, 380}, 10);
    slide({380, 380}, {150, 350}, 10);
    ASSERT_EQ(tweezers.getState(), ITEM_STATE_TARGET);
    hold(tweezers, 60);  // the screen's hit loop completes the piece while the hit animation runs
    EXPECT_EQ(mouth_->getChildrenCount(), 0u);
    EXPECT_EQ(tweezers.getPicture()->getChildByTag(8888), nullptr);
    up({150, 350});
}

TEST_F(ItemWidgetTest, TweezersLetGoOfThePieceBeforeTheTray) {
    addSmallTray({0, 600});
    ItemWidget& tweezers = addTool(ITEM_NIEZI);
    MonsterWidget* piece = addTarget({.page = 4, .type = ITEM_NIEZI, .id = 14, .picture = "piece.png", .doneNum = 1});
    tweezers.addMonsterWidget(piece);
    eng::ui::ImageView* carried = piece->getPicture();
    down({100, 100});
    slide({100, 100}, {380, 380}, 10);
    ASSERT_EQ(carried->getParent(), tweezers.getPicture());
    up({380, 380});
    EXPECT_EQ(carried->getParent(), piece);
    EXPECT_EQ(carried->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(carried->isCascadeOpacityEnabled());
    EXPECT_EQ(notified("ItemTargetNormal"), 1u);
    EXPECT_EQ(piece->getRemaining(), 1);
    seconds(0.6f);
    expectNear(tweezers.getPicture()->getPosition(), {100, 100});
}

TEST_F(ItemWidgetTest, TheSprayerLoopsItsSoundUntilReleasedAndRemembersItsFirstUse) {
    ItemWidget& sprayer = addTool(ITEM_PENSHUIQI);
    MonsterWidget* water = addTarget({.type = ITEM_PENSHUIQI, .doneNum = 1, .aniId = 20});
    sprayer.addMonsterWidget(water);
    EXPECT_TRUE(SaveManage::getInstance()->getBoolSave(IS_NEW, true));
    size_t stores = 0;
    eng::UserDefault::setWriteHook([&](const std::string& key, const std::string&) { stores += key == "IS_NEW"; });
    down({100, 100});
    ASSERT_EQ(soundsPlayed(30), 1u);
    EXPECT_NE(events("sound")[0].find("\"loop\":true"), std::string::npos);
    slide({100, 100}, {380, 380}, 10);
    EXPECT_EQ(sprayer.getState(), ITEM_STATE_HIT);
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_NEW, true));
    EXPECT_EQ(water->getHitAnimation()->getAnimation()->getCurrentMovementID(), "fill");
    // Stored once, not at every hit step of the hold: each store is a synced write of the file.
    hold(sprayer, 30);
    eng::UserDefault::setWriteHook(nullptr);
    EXPECT_EQ(stores, 1u);
    size_t stops = 0;
    up({380, 380});
    for (const auto& call : audio_->calls()) stops += call.op == "stopEffect";
    EXPECT_EQ(stops, 1u);
    EXPECT_FALSE(water->getHitAnimation()->getAnimation()->isPlaying()) << "the fill pauses with the tool";
}

TEST_F(ItemWidgetTest, ATargetCompletedByOneToolLeavesEveryToolThatListedIt) {
    ItemWidget& sprayer = addTool(ITEM_PENSHUIQI);
    ItemWidget& suction = addTool(ITEM_XISHUIQI, {300, 100});
    MonsterWidget* water = addTarget({.type = ITEM_PENSHUIQI, .doneNum = 1});
    sprayer.addMonsterWidget(water);
    suction.addMonsterWidget(water);
    form_->tools()[ITEM_PENQIANG_YANSE].addMonsterWidget(water);
    form_->setYaMonsters({water});
    down({100, 100});
    slide({100, 100}, {380, 380}, 10);
    ASSERT_EQ(sprayer.getTarget(), water);
    up({380, 380});
    water->onHitStart(&suction, HIT_COUNT, false);
    seconds(0.6f);
    EXPECT_EQ(mouth_->getChildrenCount(), 0u);
    EXPECT_TRUE(sprayer.getTargets().empty());
    EXPECT_EQ(sprayer.getTarget(), nullptr);
    EXPECT_TRUE(form_->tools()[ITEM_PENQIANG_YANSE].getTargets().empty());
    EXPECT_EQ(form_->getYaMonster(1), nullptr) << "the screen's tooth entry lets go too";
    EXPECT_EQ(player_->getItemUse(ITEM_XISHUIQI), ITEM_USE_DONE);
    down({100, 100});  // the sprayer works on without the freed target
    slide({100, 100}, {380, 380}, 10);
    up({380, 380});
    EXPECT_EQ(sprayer.getState(), ITEM_STATE_IDLE);
}

TEST_F(ItemWidgetTest, BadRecordsLogOneLineAndTheToolStillWorks) {
    // No record for type 27: one line, and the tool still follows the finger, unclamped.
    ItemWidget& orphan = addTool(ITEM_XISHUA, {100, 100});
    EXPECT_EQ(assertLines("Classes/GUI/Game/Treatment/ItemWidget"), 1u);
    EXPECT_EQ(orphan.getRecord(), nullptr);
    down({100, 100});
    move({200, 250});
    expectNear(orphan.getPicture()->getPosition(), {200, 250});
    up({200, 250});
    seconds(0.6f);
    expectNear(orphan.getPicture()->getPosition(), {100, 100});

    // The laser's hit animation 999 has no record: one line when bound, and its hits still land.
    logs_.clear();
    ItemWidget& laser = addTool(ITEM_JIGUANG, {100, 300});
    EXPECT_EQ(assertLines("Classes/GUI/Game/Treatment/ItemWidget"), 1u);
    MonsterWidget* stain = addTarget({.type = ITEM_JIGUANG, .doneNum = 2});
    laser.addMonsterWidget(stain);
    down({100, 300});
    slide({100, 300}, {380, 400}, 10);
    EXPECT_EQ(laser.getState(), ITEM_STATE_HIT);
    EXPECT_EQ(stain->getRemaining(), 1);
    hold(laser, 35);  // the second fade starts once the first has run its 0.5 s
    EXPECT_EQ(stain->getRemaining(), 0);
    up({380, 400});
    EXPECT_EQ(assertLines("Classes/GUI/Game/Treatment/ItemWidget"), 1u);
}

TEST_F(ItemWidgetTest, EachToolTypeReactsToItsTargetInItsOwnWay) {
    struct Case {
        EGameItemType type;
        int state;           // right after the trigger
        const char* posted;  // "" for none
        bool follows;        // the tool keeps following the finger
    } const cases[] = {
        {ITEM_YASHUA, ITEM_STATE_HIT, "", true},
        {ITEM_ZHENTOU, ITEM_STATE_DOCKED, "ItemTargetTrigger", false},
        {ITEM_NEIKUIJING, ITEM_STATE_IDLE, "InsideFormOpen", false},
        {ITEM_JIAZI, ITEM_STATE_IDLE, "", false},  // opens the tooth picker (not built yet: refused)
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        posts_.clear();
        form_->setTargetState(TARGET_NORMAL);
        ItemWidget& tool = addTool(c.type);
        MonsterWidget* m = addTarget({.page = 3, .type = c.type, .id = id++, .doneNum = 2, .yaId = 6});
        tool.addMonsterWidget(m);
        down({100, 100});
        slide({100, 100}, {380, 380}, 10);
        EXPECT_EQ(tool.getState(), c.state);
        EXPECT_EQ(tool.getTarget(), m);
        if (*c.posted) {
            EXPECT_EQ(notified(c.posted), 1u);
        }
        move({200, 200});
        if (c.follows) {
            expectNear(tool.getPicture()->getPosition(), {200, 200});
        } else {
            // It glides to the target (and, for some, home again) but no longer follows the finger.
            EXPECT_GT(tool.getPicture()->getPosition().distance(eng::Vec2(200, 200)), 50.0f);
        }
        up({200, 200});
        seconds(0.6f);
    }
}

TEST_F(ItemWidgetTest, TheNeedleWorksItsTargetInTheTargetPhaseThenGoesHome) {
    ItemWidget& needle = addTool(ITEM_ZHENTOU);
    MonsterWidget* m = addTarget({.page = 3, .type = ITEM_ZHENTOU, .doneNum = 1, .yaId = 6});
    needle.addMonsterWidget(m);
    down({100, 100});
    slide({100, 100}, {380, 380}, 10);
    up({380, 380});
    ASSERT_EQ(needle.getState(), ITEM_STATE_DOCKED);
    seconds(0.6f);
    needle.TargetBegin();  // the screen's next touch in its target state
    EXPECT_EQ(needle.getState(), ITEM_STATE_TARGET);
    EXPECT_EQ(m->getRemaining(), 0);
    EXPECT_EQ(notified("ItemTargetNormal"), 1u);
    hold(needle, 25);  // until the 20-frame hit animation ends
    EXPECT_EQ(needle.getState(), ITEM_STATE_IDLE);
    seconds(0.6f);
    expectNear(needle.getPicture()->getPosition(), {100, 100});
}

TEST_F(ItemWidgetTest, TheSprayGunWearsTheChosenColourAndPattern) {
    ItemWidget& gun = addTool(ITEM_PENQIANG_YANSE);
    logs_.clear();
    gun.setPenqiangYanse({200, 40, 90});
    eng::Bone* colour = gun.getAnimation()->getBone("Layer_penqiang_yanse2");
    EXPECT_EQ(colour->getDisplayIndex(), 1);
    EXPECT_EQ(colour->getDisplay(1)->getColor(), (eng::Color3B{200, 40, 90}));
    // The fixture has no such picture file: the line, and an empty sprite takes its place.
    EXPECT_EQ(logCount("Classes/GUI/Game/Treatment/ItemWidget function:setPenqiangYanse line:1028"), 1u);

    gun.setPenqiangTuan("tuan_star.png");
    eng::Bone* pattern = gun.getAnimation()->getBone("Layer_penqiang_tuan2");
    ASSERT_EQ(pattern->getDisplayCount(), 1);
    eng::Node* shown = pattern->getDisplayRenderNode();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->getScaleX(), 0.6f);
    EXPECT_EQ(shown->getPosition(), eng::Vec2(0, 88));

    ItemWidget& tissue = addTool(ITEM_CHOUZHI);  // no armature, so no bones
    tissue.setPenqiangYanse({1, 2, 3});
    tissue.setPenqiangTuan("tuan_star.png");
    EXPECT_EQ(logCount("function:setPenqiangYanse line:1027"), 1u);
    EXPECT_EQ(logCount("function:setPenqiangTuan line:1013"), 1u);
}
