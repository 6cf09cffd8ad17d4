// Treatment progress on the game screen: the unlock of the next patient, the tooth targets kept
// consistent when a tooth-bound target is completed, the replacement tooth and the first-use hints.
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/Treatment/YaSelectForm.h"
#include "GUI/UnlockRole.h"
#include "support/Screens.h"

namespace {

using testsupport::GameScreenTest;

// Replays the second cleared page with a saved current patient and a playing patient.
TEST_F(GameScreenTest, TheSecondClearedPageUnlocksOnlyPastTheSavedPatientAndNeverLowersIt) {
    struct Case {
        int playing, saved;
        bool unlocks;
    };
    const Case cases[] = {{0, 0, true}, {2, 2, true}, {3, 1, true}, {1, 3, false}, {5, 5, false}, {4, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("playing " + std::to_string(c.playing) + ", saved " + std::to_string(c.saved));
        GameForm* f = enter();
        ASSERT_NE(f, nullptr);
        auto* save = SaveManage::getInstance();
        save->setIntSave(CURR_ROLE, c.saved);
        save->setIntSave(SEL_ROLE, c.saved);
        Player* p = EntityMgr::getInstance()->player;
        p->curRoleId = c.playing;
        p->newRoleUnlocked = false;
        post("MonsterComplete");
        EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), c.saved) << "the first page unlocks nothing";
        post("MonsterComplete");
        const int want = c.unlocks ? c.playing + 1 : c.saved;
        EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), want);
        EXPECT_EQ(save->getIntSave(SEL_ROLE, 0), c.unlocks ? want : c.saved);
        EXPECT_EQ(p->newRoleUnlocked, c.unlocks);
        if (c.unlocks) {
            EXPECT_FALSE(save->getBoolSave(static_cast<SAVE_ID>(c.playing + 3), true));
        }
        post("MonsterComplete");
        EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), want) << "a third page unlocks nothing more";
    }
}

// The unlock is announced by the selection screen the next time it opens.
TEST_F(GameScreenTest, AfterTheUnlockTheSelectionScreenAnnouncesTheNewPatient) {
    GameForm* f = enter();
    ASSERT_NE(f, nullptr);
    post("MonsterComplete");
    post("MonsterComplete");
    ASSERT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 1);
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(run_.until(SCENE_SELECT));
    h().seconds(1.0);
    EXPECT_NE(run_.form<UnlockRole>(WINDOW_UNLOCK_ROLE), nullptr);
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(static_cast<SAVE_ID>(3), true));
}

// Tooth layer: teeth 1 to 16; the iceberg page (3) and the sandwich page (0) each with pliers on
// tooth 3, a clip with pliers on tooth 2, a clip alone on tooth 5, a brush on 8 and a spent dryer on 9.
std::string validityFixture() {
    std::string s = "[\n";
    for (int n = 1; n <= 16; ++n) {
        s += R"({"SceneID": 7, "Type": 20, "ID": )" + std::to_string(700 + n) +
             R"(, "Picture": "ya_mian_molar_up.png", "Visible": 1, "DoneNum": 1, "IsLoad": 1, "YaID": )" +
             std::to_string(n) + R"(, "OriginalAniID": -1, "AppearMID": -1, "Valid": 1},)" + "\n";
    }
    for (int page : {0, 3}) {
        const std::string p = std::to_string(page);
        auto rec = [&](int type, int id, int tooth, int valid) {
            return R"({"SceneID": )" + p + R"(, "Type": )" + std::to_string(type) + R"(, "ID": )" +
                   std::to_string(page * 100 + id) + R"(, "Picture": "mon_heidong.png", "Visible": 1, "DoneNum": 1, "IsLoad": 1, "YaID": )" +
                   std::to_string(tooth) + R"(, "OriginalAniID": -1, "AppearMID": -1, "Valid": )" + std::to_string(valid) + "}";
        };
        s += rec(12, 1, 3, 1) + ",\n" + rec(12, 2, 2, 1) + ",\n" + rec(6, 3, 2, 1) + ",\n" + rec(6, 4, 5, 1) + ",\n" +
             rec(15, 5, 8, 1) + ",\n" + rec(2, 6, 9, 0) + (page == 3 ? "\n" : ",\n");
    }
    return s + "]\n";
}

TEST_F(GameScreenTest, ACompletedToothTargetRecomputesWhichToothTargetsAreUsable) {
    struct Case {
        int mode;
        int current;  // tool type of curItem, or -1 for none
        bool pliersHideTheirTooth;
    };
    const Case cases[] = {{3, -1, false}, {3, ITEM_QIANZI, false}, {3, ITEM_YASHUA, true}, {0, -1, true}, {0, ITEM_QIANZI, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", current tool " + std::to_string(c.current));
        GameForm* f = enter(c.mode, fixtureWith("config/Monster.json", validityFixture()));
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->getYaMonster(16), nullptr);
        f->setCurItem(c.current >= 0 ? f->getItem(c.current) : nullptr);
        post("YaMonsterChange");
        auto usable = [&](int n) { return f->getYaMonster(n)->getRecord()->valid; };
        auto shown = [&](int n) { return f->getYaMonster(n)->isVisible(); };
        EXPECT_EQ(shown(3), !c.pliersHideTheirTooth);
        EXPECT_EQ(usable(3), !c.pliersHideTheirTooth);
        // A valid clip hides its tooth; a clip waiting for pliers work on its tooth does not, so
        // tooth 2 follows the pliers rule alone.
        EXPECT_EQ(shown(2), !c.pliersHideTheirTooth);
        EXPECT_EQ(usable(2), !c.pliersHideTheirTooth);
        EXPECT_FALSE(shown(5));
        EXPECT_FALSE(usable(5));
        Player* p = EntityMgr::getInstance()->player;
        EXPECT_FALSE(p->monsterList->getMonster(c.mode, ITEM_JIAZI, c.mode * 100 + 3)->valid);
        EXPECT_TRUE(p->monsterList->getMonster(c.mode, ITEM_JIAZI, c.mode * 100 + 4)->valid);
        // Brush work left keeps the tooth visible but not colourable; a spent dryer changes nothing.
        EXPECT_TRUE(shown(8));
        EXPECT_FALSE(usable(8));
        EXPECT_TRUE(shown(9));
        EXPECT_TRUE(usable(9));
        for (int n : {1, 4, 16}) EXPECT_TRUE(shown(n) && usable(n)) << "tooth " << n;
    }
}

TEST_F(GameScreenTest, TheChosenStyleGivesTheClippedToothItsNewPicture) {
    EXPECT_EQ(YaSelectForm::toothFrame(12, 8), "ya_12_hongbaoshi.png");
    EXPECT_EQ(YaSelectForm::toothFrame(5, 1), "ya_05_jinya.png");
    EXPECT_EQ(YaSelectForm::toothFrame(5, 9), "");
    GameForm* f = enter(5, fixtureWith("config/Monster.json", validityFixture()));
    ASSERT_NE(f, nullptr);
    Player* p = EntityMgr::getInstance()->player;
    // The clip worked on the tooth-12 target: after the choice the tooth shows the ruby style.
    rapidjson::Document d;
    d.Parse(R"([{"SceneID": 8, "ID": 9012, "Type": 6, "YaID": 12, "Picture": "mon_heidong.png", "DoneNum": 1,
                 "Valid": 1, "OriginalAniID": -1}])");
    p->monsterList->initMonsterList(&d);
    auto* target = MonsterWidget::create(p->monsterList->getMonster(8, ITEM_JIAZI, 9012));
    ASSERT_NE(target, nullptr);
    f->getMouthLayout()->addChild(target);
    f->setCurItem(f->getItem(ITEM_JIAZI));
    f->getCurItem()->target = target;
    p->yaIndex = 8;
    post("KongyaSelected");
    EXPECT_EQ(f->getYaMonster(12)->getPicture()->getTextureName(), "ya_12_hongbaoshi.png");
    f->getCurItem()->target = nullptr;
    target->removeFromParentAndCleanup(true);
}

TEST_F(GameScreenTest, FingerHintsShowOnlyForANewPlayerOneAtATimeOnAToolWithWorkLeft) {
    for (bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new player" : "returning player");
        testsupport::Game& g = boot(1, {}, testsupport::screenFixture());
        ASSERT_TRUE(g.until(SCENE_HOME));
        SaveManage::getInstance()->setBoolSave(IS_NEW, isNew);
        EntityMgr::getInstance()->player->curModeId = 0;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        ASSERT_TRUE(g.until(SCENE_GAME));
        h().frames(1);
        auto* f = g.form<GameForm>(WINDOW_GAME);
        ASSERT_NE(f, nullptr);
        eng::Node* sprayer = f->tools()[ITEM_PENSHUIQI].getPicture();
        eng::Node* suction = f->tools()[ITEM_XISHUIQI].getPicture();
        ASSERT_TRUE(sprayer && suction);
        auto fingerOn = [&](eng::Node* n) { return n->getChildByTag(GameForm::kFingerTipsTag) != nullptr; };
        // The dark screen: the lamp's finger alone.
        ASSERT_NE(f->getFingerHint(), nullptr);
        EXPECT_EQ(f->getFingerHint()->getParent(), f->getLightOff());
        EXPECT_FALSE(fingerOn(sprayer));
        f->onDengOffTouchListener(nullptr, eng::ui::Widget::TouchEventType::ENDED);
        h().frames(1);
        EXPECT_FALSE(fingerOn(f->getLightOff()));
        EXPECT_EQ(fingerOn(sprayer), isNew);
        EXPECT_FALSE(fingerOn(suction));
        // The sprayer's first hit moves the hint on to the suction.
        f->IsTipsZhushuiqi(false);
        h().frames(1);
        EXPECT_FALSE(fingerOn(sprayer));
        EXPECT_EQ(fingerOn(suction), isNew);
        // A tool with nothing left to treat gets no finger.
        std::vector<Monster*> paused;
        for (MonsterWidget* m : f->tools()[ITEM_XISHUIQI].getTargets()) {
            if (m->getRecord() && m->getRecord()->valid) paused.push_back(m->getRecord());
        }
        for (Monster* r : paused) r->valid = false;
        h().frames(1);
        EXPECT_FALSE(fingerOn(suction));
        EXPECT_EQ(f->getFingerHint(), nullptr);
        for (Monster* r : paused) r->valid = true;
        h().frames(1);
        EXPECT_EQ(fingerOn(suction), isNew);
        f->IsTipsXishuiqi(false);
        h().frames(1);
        EXPECT_FALSE(fingerOn(suction));
    }
}

}  // namespace
