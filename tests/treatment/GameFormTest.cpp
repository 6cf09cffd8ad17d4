#include <rapidjson/document.h>

#include <algorithm>
#include <set>

#include "Entity/Monster.h"
#include "Entity/SaveManage.h"
#include "support/Screens.h"
#include "eng/EventDispatcher.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "eng/ui/Timeline.h"
#include "support/ModeTable.h"

namespace {

using testsupport::centre;
using testsupport::GameScreenTest;

// A point of the screen that no tool, button or lamp covers.
const eng::Vec2 kFreeSpot(320, 420);

// Touches on tool pictures by target state: who reacts, and through which phase.
TEST_F(GameScreenTest, ToolTouchesFollowTheTargetState) {
    struct Case {
        const char* enter;  // notification that sets the state ("" stays normal)
        int state;
        bool otherToolDrags;   // a tool that is not the current one starts its drag
        bool currentTargets;   // the current tool runs its target phase
    };
    const Case cases[] = {
        {"", TARGET_NORMAL, true, false},
        {"ItemTargetTrigger", TARGET_TRIGGER, false, true},
        {"ItemTargetShake", TARGET_SHAKE, false, false},
        {"ItemTargetMax", TARGET_LOCKED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameForm* f = enter();
        ASSERT_NE(f, nullptr);
        // The sprayer becomes the current tool.
        h().tap(toolAt(ITEM_PENSHUIQI));
        ASSERT_EQ(f->getCurItem(), &f->tools()[ITEM_PENSHUIQI]);
        if (*c.enter) post(c.enter);
        EXPECT_EQ(f->getTargetState(), c.state);

        const eng::Vec2 brush = toolAt(ITEM_YASHUA);
        h().down(brush);
        EXPECT_EQ(f->tools()[ITEM_YASHUA].getState() == ITEM_STATE_DRAG, c.otherToolDrags);
        EXPECT_EQ(f->getCurItem() == &f->tools()[ITEM_YASHUA], c.otherToolDrags);
        h().up(brush);

        if (c.state != TARGET_NORMAL) {
            // Without a target the target phase ends at once and says so.
            const size_t before = notifications("ItemTargetNormal");
            h().down(toolAt(ITEM_PENSHUIQI));
            EXPECT_EQ(notifications("ItemTargetNormal") > before, c.currentTargets);
            h().up(toolAt(ITEM_PENSHUIQI));
        }
    }
}

TEST_F(GameScreenTest, ATouchedToolShowsItsHintAndHidesTheMenuUntilReleased) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    const int z = f->tools()[ITEM_YASHUA].getPicture()->getLocalZOrder();
    h().down(toolAt(ITEM_YASHUA));
    EXPECT_TRUE(f->getTipsImage()->isVisible());
    EXPECT_FALSE(f->getMenu()->isVisible());
    EXPECT_EQ(f->tools()[ITEM_YASHUA].getPicture()->getLocalZOrder(), z + 10);
    EXPECT_TRUE(f->isCurTouch());
    h().up(toolAt(ITEM_YASHUA));
    EXPECT_FALSE(f->getTipsImage()->isVisible());
    EXPECT_TRUE(f->getMenu()->isVisible());
    EXPECT_EQ(f->tools()[ITEM_YASHUA].getPicture()->getLocalZOrder(), z);
    EXPECT_FALSE(f->isCurTouch());

    // The endoscope shows no hint and leaves the menu; the spray gun hides its picker button.
    h().down(toolAt(ITEM_NEIKUIJING));
    EXPECT_FALSE(f->getTipsImage()->isVisible());
    EXPECT_TRUE(f->getMenu()->isVisible());
    h().up(toolAt(ITEM_NEIKUIJING));
    h().down(toolAt(ITEM_PENQIANG_YANSE));
    EXPECT_FALSE(f->getYanseButton()->isVisible());
    h().up(toolAt(ITEM_PENQIANG_YANSE));
    EXPECT_TRUE(f->getYanseButton()->isVisible());
}

TEST_F(GameScreenTest, TheLampSwitchesOffAndOnWithoutReplayingTheOpening) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    auto* marker = eng::ui::Helper::seekWidgetByName(f->getRootWidget(), "Image_lamp_marker");
    ASSERT_NE(marker, nullptr);
    const eng::Vec2 start = marker->getPosition();
    EXPECT_FALSE(f->isLampOn());
    EXPECT_FALSE(f->getMouthLayout()->isVisible());
    EXPECT_NE(f->getLightOff()->getChildByTag(GameForm::kFingerTipsTag), nullptr);

    h().tap(centre(f->getLightOff()));
    EXPECT_TRUE(f->isLampOn());
    EXPECT_FALSE(f->isFirstLight());
    EXPECT_EQ(f->getLightOff()->getChildByTag(GameForm::kFingerTipsTag), nullptr);
    EXPECT_TRUE(f->getDengOnButton()->isTouchEnabled());
    EXPECT_EQ(sounds(SOUND_FLASHLIGHT), 1u);
    h().seconds(4);  // the lamp's action and the patient's opening end
    EXPECT_EQ(marker->getPosition().y, start.y + 10);
    EXPECT_TRUE(f->getMouthLayout()->isVisible());

    h().tap(centre(f->getDengOnButton()));
    EXPECT_FALSE(f->isLampOn());
    EXPECT_TRUE(f->getLightOff()->isVisible());
    EXPECT_FALSE(f->getDengOnButton()->isTouchEnabled());
    EXPECT_TRUE(f->getMouthLayout()->isVisible());

    h().tap(centre(f->getLightOff()));
    h().seconds(1);
    EXPECT_TRUE(f->isLampOn());
    EXPECT_EQ(marker->getPosition().y, start.y + 10);
    EXPECT_TRUE(f->getMouthLayout()->isVisible());
    EXPECT_EQ(sounds(SOUND_FLASHLIGHT), 3u);
}

TEST_F(GameScreenTest, TheEyesFollowDragsOfTwentyUnitsAndRecentreOnRelease) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->getPlayerControl(), nullptr);
    h().down(kFreeSpot);
    h().move(kFreeSpot + eng::Vec2(19, 0));
    EXPECT_EQ(f->getPlayerControl()->getEyeOffset(), eng::Vec2(0, 0));
    h().move(kFreeSpot + eng::Vec2(12, 16));  // exactly 20 long
    EXPECT_NE(f->getPlayerControl()->getEyeOffset(), eng::Vec2(0, 0));
    h().move(kFreeSpot + eng::Vec2(200, 0));
    EXPECT_GT(f->getPlayerControl()->getEyeOffset().x, 0);
    h().up(kFreeSpot + eng::Vec2(200, 0));
    EXPECT_EQ(f->getPlayerControl()->getEyeOffset(), eng::Vec2(0, 0));
}

TEST_F(GameScreenTest, AShakeStartsTheCurrentToolsHitAndEndsTheWait) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    h().tap(toolAt(ITEM_PENSHUIQI));
    post("ItemTargetShake");
    EXPECT_EQ(f->getTargetState(), TARGET_SHAKE);
    ASSERT_NE(f->getAccListener(), nullptr);

    // Waiting: tools ignore touches, a gentle tilt is no shake.
    h().down(toolAt(ITEM_YASHUA));
    EXPECT_EQ(f->tools()[ITEM_YASHUA].getState(), ITEM_STATE_IDLE);
    h().up(toolAt(ITEM_YASHUA));
    h().accel(0, -1.0, 0);
    h().accel(0, -0.5, 0);
    EXPECT_NE(f->getAccListener(), nullptr);

    const size_t before = notifications("ItemTargetNormal");
    h().shake();
    EXPECT_EQ(f->getAccListener(), nullptr);
    // The sprayer's hit began (with no target it ends at once) and the screen is normal again.
    EXPECT_GT(notifications("ItemTargetNormal"), before);
    EXPECT_EQ(f->getTargetState(), TARGET_NORMAL);
}

// Each mode of the mode table binds its own tools, by the pictures the table names, and the shared
// ones; an id the table does not have binds the shared tools only.
TEST_F(GameScreenTest, EachModeBindsItsOwnToolsAndTheSharedOnes) {
    const std::set<int> shared = {ITEM_PENSHUIQI, ITEM_XISHUIQI, ITEM_PENQIANG_YANSE, ITEM_PENQIANG_TUAN,
                                  ITEM_NEIKUIJING};
    ASSERT_NE(enter(0), nullptr);  // the mode table is read with the player
    std::vector<int> modes = testsupport::modeIds();
    ASSERT_FALSE(modes.empty());
    modes.push_back(modes.back() + 1);  // no such mode
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        GameForm* f = enter(mode);
        ASSERT_NE(f, nullptr);
        std::set<int> bound;
        for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
            if (f->tools()[t].isBound()) bound.insert(t);
        }
        std::set<int> want = shared;
        const Mode* def = EntityMgr::getInstance()->player->getCurrMode();
        for (const RecordRules::ModeTool& tool : def ? def->tools : std::vector<RecordRules::ModeTool>{}) {
            want.insert(tool.type);
            ASSERT_NE(f->tools()[tool.type].getPicture(), nullptr);
            EXPECT_EQ(f->tools()[tool.type].getPicture()->getName(), tool.picture);
        }
        EXPECT_EQ(bound, want);
        EXPECT_EQ(f->pieceTray() != nullptr, mode == 4);
    }
}

TEST_F(GameScreenTest, TargetsSitOnTheirToothOrBesideTheMouthsAnchorAndJoinTheirTools) {
    GameForm* f = enter(0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->getYaMonsters().size(), 16u);
    for (int n = 1; n <= 16; ++n) {
        MonsterWidget* w = f->getYaMonster(n);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->getRecord()->yaId, n);
        EXPECT_EQ(w->getPosition(), f->getTooth(n)->getPosition()) << n;
    }
    // Page 0 of the fixture: a toothbrush target on tooth 3, a spray target at (10, -20) from the
    // mouth's anchor, a scrub target on tooth 9.
    MonsterWidget* brush = nullptr;
    MonsterWidget* spray = nullptr;
    for (eng::Node* child : f->getMouth()->getChildren()) {
        auto* w = dynamic_cast<MonsterWidget*>(child);
        if (!w || w->getRecord()->sceneId != 0) continue;
        if (w->getRecord()->type == ITEM_YASHUA) brush = w;
        if (w->getRecord()->type == ITEM_PENWU) spray = w;
    }
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(spray, nullptr);
    const eng::Vec2 anchor = f->getMouth()->convertToWorldSpace(f->getMouth()->getAnchorPointInPoints());
    const eng::Vec2 at = spray->convertToWorldSpace(eng::Vec2(0, 0));
    EXPECT_NEAR(at.x - anchor.x, 10 * f->getMouth()->getScaleX(), 0.01);
    EXPECT_NEAR(at.y - anchor.y, -20 * f->getMouth()->getScaleY(), 0.01);

    auto holds = [&](int tool, MonsterWidget* w) {
        const auto& list = f->tools()[tool].getTargets();
        return std::count(list.begin(), list.end(), w);
    };
    // A tooth-bound mode target is in its own tool's list and in both spray guns' lists.
    EXPECT_EQ(holds(ITEM_YASHUA, brush), 1);
    EXPECT_EQ(holds(ITEM_PENQIANG_YANSE, brush), 1);
    EXPECT_EQ(holds(ITEM_PENQIANG_TUAN, brush), 1);
    EXPECT_EQ(holds(ITEM_PENQIANG_YANSE, spray), 0);
    EXPECT_EQ(brush->getTag(), 3);
    // The toothbrush makes its tooth's own target unusable but leaves it visible.
    EXPECT_FALSE(f->getYaMonster(3)->getRecord()->valid);
    EXPECT_TRUE(f->getYaMonster(3)->isVisible());
    // A sprayer target of the tooth layer is the suction's too.
    EXPECT_EQ(holds(ITEM_PENSHUIQI, f->getYaMonster(1)), 1);
    EXPECT_EQ(holds(ITEM_XISHUIQI, f->getYaMonster(1)), 1);
}

TEST_F(GameScreenTest, ATargetOffTheTeethIsReportedOnceAndTheScreenWorks) {
    // The tooth layer with tooth 5's target moved to a tooth that does not exist.
    std::string monsters = "[";
    for (int n = 1; n <= 16; ++n) {
        monsters += std::string(n > 1 ? "," : "") + R"({"SceneID":7,"Type":18,"ID":)" + std::to_string(100 + n) +
                    R"(,"Picture":"null","DoneNum":1,"YaID":)" + std::to_string(n == 5 ? 17 : n) +
                    R"(,"OriginalAniID":-1,"Valid":1})";
    }
    monsters += "]";
    GameForm* f = enter(0, fixtureWith("config/Monster.json", monsters));
    ASSERT_NE(f, nullptr);
    size_t lines = 0;
    for (const auto& e : run_.errors()) lines += e.find("GameForm") != std::string::npos && e.find("buildTargets") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(f->getYaMonster(5), nullptr);
    EXPECT_NE(f->getYaMonster(6), nullptr);
    // The rest of the screen works: the lamp lights, tools drag.
    h().tap(centre(f->getLightOff()));
    EXPECT_TRUE(f->isLampOn());
    h().down(toolAt(ITEM_YASHUA));
    EXPECT_EQ(f->tools()[ITEM_YASHUA].getState(), ITEM_STATE_DRAG);
    h().up(toolAt(ITEM_YASHUA));
}

TEST_F(GameScreenTest, ClearedPagesTurnTheTrayAndTheSecondUnlocksTheNextPatient) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->getForwardButton()->isVisible());
    post("MonsterComplete");
    EXPECT_EQ(f->getCompleteCount(), 1);
    EXPECT_EQ(sounds(SOUND_MENU_COMPLETE), 1u);
    EXPECT_TRUE(f->getForwardButton()->isVisible());
    h().tap(centre(f->getForwardButton()));
    EXPECT_EQ(f->getPropPage(), 1);
    EXPECT_FALSE(f->getForwardButton()->isVisible());

    post("MonsterComplete");
    EXPECT_EQ(f->getPropPage(), 2);
    EXPECT_TRUE(f->getForwardButton()->isVisible());
    auto* save = SaveManage::getInstance();
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 1);
    EXPECT_EQ(save->getIntSave(SEL_ROLE, 0), 1);
    EXPECT_FALSE(save->getBoolSave(static_cast<SAVE_ID>(3), true));
    EXPECT_TRUE(EntityMgr::getInstance()->player->newRoleUnlocked);

    // A third completion plays again but unlocks nothing more.
    post("MonsterComplete");
    EXPECT_EQ(f->getCompleteCount(), 3);
    EXPECT_EQ(sounds(SOUND_MENU_COMPLETE), 3u);
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 1);
    // The last page's forward button opens the drawing screen; the game screen stays under it.
    h().tap(centre(f->getForwardButton()));
    EXPECT_EQ(run_.form<GameForm>(WINDOW_GAME), f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_DRAW), nullptr);
}

TEST_F(GameScreenTest, TheSnapshotLeavesOutTheControlsAndPutsThemBack) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    post("MonsterComplete");  // the forward button shows
    eng::RenderTexture* shot = f->getPictureRender();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixelFormat(), eng::PixelFormat::RGB565);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    ASSERT_NE(shot->getSprite(), nullptr);
    EXPECT_EQ(shot->getSprite()->getContentSize().width, static_cast<float>(static_cast<int>(win.width)));
    EXPECT_TRUE(f->getMenu()->isVisible());
    EXPECT_TRUE(f->getForwardButton()->isVisible());
    for (const char* name : {"Panel_first_page", "Panel_penqiang", "Panel_neikuijing", "Image_prop_bg"}) {
        EXPECT_TRUE(eng::ui::Helper::seekWidgetByName(f->getRootWidget(), name)->isVisible()) << name;
    }
}

TEST_F(GameScreenTest, TheStateNamesTheScreenTheToolsTheTargetsAndTheMenu) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    h().dump();
    const auto states = run_.h().traceOf("state");
    ASSERT_FALSE(states.empty());
    rapidjson::Document d;
    d.Parse(states.back().c_str());
    ASSERT_FALSE(d.HasParseError());
    ASSERT_TRUE(d.HasMember("game"));
    const auto& game = d["game"];
    for (const char* key : {"targetState", "propPage", "completeCount", "curItem", "lampOn", "tools", "targets", "patient"}) {
        EXPECT_TRUE(game.HasMember(key)) << key;
    }
    EXPECT_EQ(game["curItem"].GetInt(), -1);
    EXPECT_FALSE(game["lampOn"].GetBool());
    bool sawBrush = false;
    for (const auto& t : game["tools"].GetArray()) {
        if (t["type"].GetInt() != ITEM_YASHUA) continue;
        sawBrush = true;
        EXPECT_STREQ(t["name"].GetString(), "Image_yashua");
        const eng::Vec2 c = centre(f->tools()[ITEM_YASHUA].getPicture());
        EXPECT_NEAR(t["x"].GetDouble(), c.x, 0.01);
        EXPECT_NEAR(t["y"].GetDouble(), c.y, 0.01);
        EXPECT_TRUE(t["visible"].GetBool());
        // The trigger zone and the drawn box, as the widget gives them.
        for (const auto& [key, want] : {std::pair{"zone", f->tools()[ITEM_YASHUA].getTriggerZone()},
                                         std::pair{"drawn", f->tools()[ITEM_YASHUA].getDrawnRect()}}) {
            ASSERT_TRUE(t[key].IsArray() && t[key].Size() == 4) << key;
            EXPECT_NEAR(t[key][0].GetDouble(), want.origin.x, 0.01) << key;
            EXPECT_NEAR(t[key][1].GetDouble(), want.origin.y, 0.01) << key;
            EXPECT_NEAR(t[key][2].GetDouble(), want.size.width, 0.01) << key;
            EXPECT_NEAR(t[key][3].GetDouble(), want.size.height, 0.01) << key;
        }
    }
    EXPECT_TRUE(sawBrush);
    EXPECT_EQ(game["targets"].Size(), 16u + 1u + 3u);  // the tooth layer, the endoscope's way in, the page
    for (const auto& t : game["targets"].GetArray()) {
        for (const char* key : {"page", "id", "type", "yaId", "remaining", "valid", "visible", "x", "y", "w", "h"}) {
            EXPECT_TRUE(t.HasMember(key)) << key;
        }
    }
    EXPECT_TRUE(game["patient"]["eyes"].IsArray());
    ASSERT_TRUE(d.HasMember("menu"));
    EXPECT_FALSE(d["menu"]["open"].GetBool());
    EXPECT_TRUE(d["menu"]["ready"].GetBool());
    EXPECT_FALSE(d["menu"]["next"].GetBool());
}

}  // namespace

namespace {

// "IsCurTouch" stops the drag of the tool that just finished, not the drag of another tool the
// finger has moved on to meanwhile.
TEST_F(GameScreenTest, OnlyTheFinishedToolsDragStops) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    Player* player = EntityMgr::getInstance()->player;
    h().down(toolAt(ITEM_PENWU));
    player->setItemUse(ITEM_YASHUA, ITEM_USE_DONE);
    post("IsCurTouch");
    EXPECT_TRUE(f->isCurTouch());
    player->setItemUse(ITEM_PENWU, ITEM_USE_DONE);
    post("IsCurTouch");
    EXPECT_FALSE(f->isCurTouch());
    // The drag no longer follows the finger.
    const eng::Vec2 at = f->tools()[ITEM_PENWU].getPicture()->getPosition();
    h().move(toolAt(ITEM_PENWU) + eng::Vec2(0, 200));
    EXPECT_EQ(f->tools()[ITEM_PENWU].getPicture()->getPosition(), at);
    h().up(toolAt(ITEM_PENWU));
}

}  // namespace
