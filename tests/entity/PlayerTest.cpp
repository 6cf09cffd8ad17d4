/*
 * Exercises the player in two ways: built bare on the stack, where it has no record lists, and
 * created through the entity manager, which supplies them. The bare cases cover start values, tool
 * use states, picture lookup and shake detection; those that need configuration records or count
 * log lines run on the game fixture. Shake detection depends on call order, since a reading must
 * be stored as reference before another can be judged against it.
 */
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/ModeList.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "Entity/TuAnList.h"
#include "Entity/YanseList.h"
#include "support/InProcess.h"

namespace {

using testsupport::GameTest;

TEST_F(GameTest, CreatePlayerBuildsEveryListOnce) {
    auto* mgr = EntityMgr::getInstance();
    EXPECT_EQ(mgr->player, nullptr);
    Player* p = mgr->createPlayer();
    ASSERT_NE(p, nullptr);
    // A second call must return the same player, otherwise pointers already held, such as p here,
    // would no longer name the current one.
    EXPECT_EQ(mgr->createPlayer(), p);
    EXPECT_NE(p->itemList->getItemByID(7), nullptr);
    EXPECT_NE(p->roleList->getRoleByID(1), nullptr);
    EXPECT_EQ(p->modeList->size(), 2u);
    EXPECT_EQ(p->tuAnList->getTuAnNum(), 3);
    EXPECT_EQ(p->yanseList->getYanseNum(), 3);
    // The target list starts empty; the game scene fills it.
    ASSERT_NE(p->monsterList, nullptr);
    EXPECT_EQ(p->monsterList->getMonsterType(0), nullptr);

    p->curRoleId = 1;
    p->curModeId = 4;
    EXPECT_EQ(p->getCurrRole()->id, 1);
    EXPECT_EQ(p->getCurrMode()->panel, "Panel_mode_huoguo");
    // The mode table keeps only the ids 0 and 4, so 3 finds no treatment and the result is null.
    p->curModeId = 3;
    EXPECT_EQ(p->getCurrMode(), nullptr);
    EXPECT_EQ(p->getAnimationName(2), "first");
    EXPECT_EQ(p->getAnimationName(99), "");

    // Records that name no armature file give nothing, with the assertion line for a failed creation.
    EXPECT_EQ(p->getAnimationArmature(99), nullptr);
    // Record 99 does not exist and gives null silently. Record 3 exists without a file path, so
    // only that call reaches the logged failure and the count goes from 0 to 1.
    EXPECT_EQ(logCount("function:getAnimationArmature"), 0u);
    EXPECT_EQ(p->getAnimationArmature(3), nullptr);
    EXPECT_EQ(logCount("function:getAnimationArmature"), 1u);

    mgr->clearPlayer();
    EXPECT_EQ(mgr->player, nullptr);
}

TEST(PlayerTest, StartValues) {
    Player p;
    EXPECT_EQ(p.bandAidIndex, 0);
    EXPECT_EQ(p.curRoleId, 0);
    EXPECT_FALSE(p.newRoleUnlocked);
    EXPECT_EQ(p.penColor.r, 1.0);
    EXPECT_EQ(p.penColor.g, 0.0);
    EXPECT_EQ(p.penColor.a, 1.0);
    EXPECT_TRUE(p.backKeyEnabled);
    EXPECT_EQ(p.accBaselineTime, -1.0);
    EXPECT_EQ(p.getCurrRole(), nullptr);  // no lists before init
    EXPECT_EQ(p.getAnimationName(1), "");
}

TEST(PlayerTest, ToolUseStatesIgnoreTypesOutsideTheTable) {
    Player p;
    // The table has 29 types, 0 to 28; the loop also reads one type past each end, and both must
    // give 0.
    for (int t = -1; t <= 29; ++t) EXPECT_EQ(p.getItemUse(t), 0) << t;
    p.setItemUse(28, ITEM_USE_DONE);
    p.setItemUse(0, ITEM_USE_DONE);
    p.setItemUse(29, ITEM_USE_DONE);
    p.setItemUse(-1, ITEM_USE_DONE);
    EXPECT_EQ(p.getItemUse(28), 2);
    EXPECT_EQ(p.getItemUse(0), 2);
    EXPECT_EQ(p.getItemUse(29), 0);
    p.initUseArr();
    for (int t = 0; t < 29; ++t) EXPECT_EQ(p.getItemUse(t), 0);
}

TEST(PlayerTest, PicturesAndStickerPositions) {
    Player p;
    EXPECT_STREQ(p.getBandAidImg(), "chuangketie_01.png");
    p.bandAidIndex = 8;
    EXPECT_STREQ(p.getBandAidImg(), "chuangketie_09.png");
    // Index 8 gives picture 09, the last one; an index far beyond the pictures falls back to the
    // first.
    p.bandAidIndex = 40;
    EXPECT_STREQ(p.getBandAidImg(), "chuangketie_01.png");

    struct Case {
        int index;
        const char* img;
        eng::Vec2 pos;
        int indexAfter;
    } cases[] = {
        {0, "zhuangshiwu_01.png", {-105, 242}, 0},
        {3, "zhuangshiwu_04.png", {0, 171}, 3},
        {8, "zhuangshiwu_09.png", {-250, -135}, 8},
        {9, "zhuangshiwu_01.png", {-105, 242}, 0},
        {12, "zhuangshiwu_01.png", {-105, 242}, 0},
    };
    for (const auto& c : cases) {
        p.adornIndex = c.index;
        EXPECT_EQ(p.getAdornPos(), c.pos) << c.index;
        // The index is set again because a getter may correct it: 9 and 12 end as 0, so the second
        // getter would otherwise not start from the case's own value.
        p.adornIndex = c.index;
        EXPECT_STREQ(p.getAdornImg(), c.img) << c.index;
        EXPECT_EQ(p.adornIndex, c.indexAfter);
    }
}

eng::Acceleration reading(double y, double t) {
    eng::Acceleration a;
    a.x = 0.3;
    a.y = y;
    a.z = -1;
    a.timestamp = t;
    return a;
}

TEST(PlayerTest, ShakeDetectionOnTheYAxis) {
    Player p;
    EXPECT_FALSE(p.isShake(reading(5.0, 0)));  // no reference yet
    p.useAcc(reading(0.10, 1.0));
    EXPECT_EQ(p.accBaselineTime, 1.0);
    p.useAcc(reading(0.50, 2.0));  // the reference stays
    EXPECT_EQ(p.accBaseline.y, 0.10);
    EXPECT_FALSE(p.isShake(reading(0.50, 2.0)));
    // Against the reference 0.10, 1.05 differs by 0.95 and -0.85 by -0.95, both beyond 0.9 in
    // size; the 0.50 above differs by only 0.40.
    EXPECT_TRUE(p.isShake(reading(1.05, 3.0)));
    EXPECT_TRUE(p.isShake(reading(-0.85, 3.0)));
    // Only y counts, and the threshold is the single-precision 0.9.
    eng::Acceleration sideways = reading(0.10, 3.0);
    sideways.x = 9;
    sideways.z = 9;
    EXPECT_FALSE(p.isShake(sideways));
    Player q;
    q.useAcc(reading(0.0, 0.0));
    // The float nearest 0.9 is about 0.899999976, so 0.89999997 stays just below it while the
    // double 0.9 passes.
    EXPECT_FALSE(q.isShake(reading(0.89999997, 1.0)));
    EXPECT_TRUE(q.isShake(reading(0.9, 1.0)));  // the double 0.9 lies above the float threshold

    p.stopAcc();
    EXPECT_EQ(p.accBaselineTime, -1.0);
    EXPECT_FALSE(p.isShake(reading(1.05, 4.0)));
    p.useAcc(reading(1.05, 4.0));  // the next reading becomes the new reference
    EXPECT_FALSE(p.isShake(reading(1.05, 4.0)));
    // The new reference is 1.05, so 0.10 now lies 0.95 away and counts as a shake.
    EXPECT_TRUE(p.isShake(reading(0.10, 5.0)));
}

TEST_F(GameTest, TraceStateNamesThePlayerFields) {
    Player* p = EntityMgr::getInstance()->createPlayer();
    p->curRoleId = 2;
    // Type 3 is the fourth slot and done reads as 2, so the traced array must begin 0,0,0,2.
    p->setItemUse(3, ITEM_USE_DONE);
    std::string json = p->toTraceJson();
    for (const char* key : {"\"curRoleId\":2", "\"curModeId\":0", "\"backKeyEnabled\":true", "\"newRoleUnlocked\":false",
                            "\"penColor\":[1,0,0,1]", "\"itemUse\":[0,0,0,2,", "\"accBaselineTime\":-1",
                            "\"yaIndex\":0", "\"adornIndex\":0", "\"tuAnIndex\":0", "\"yanseIndex\":0"}) {
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    }
}

}  // namespace
