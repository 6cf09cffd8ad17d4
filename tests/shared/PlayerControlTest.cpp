// The patient character on the shipped records and armatures: expressions and reactions, the
// ready gate, the blink, the eyes, the light-open callback and what bad records do.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/GLView.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "support/Patient.h"

namespace {

using testsupport::kDesignH;
using testsupport::PatientTest;

TEST_F(PatientTest, EveryPatientShowsEachExpressionAsAFaceOfItsOwn) {
    for (int role = 0; role < 6; ++role) {
        PlayerControl* p = patient(role);
        ASSERT_NE(p->getArmature(), nullptr) << role;
        std::set<std::tuple<int, int, int, int>> faces;
        for (int e = 0; e < ROLE_EXPRESSION_COUNT; ++e) {
            p->runRoleAnimation(ERoleExpression(e));
            ASSERT_FALSE(name(role, e).empty());
            EXPECT_EQ(movement(p), name(role, e)) << role << " " << e;
            EXPECT_EQ(p->getExpression(), e);
            frames(12);  // into the movement, past its blend
            faces.insert({display(p, "yanbai_left"), display(p, "yanzhu_left"), display(p, "brows"),
                          display(p, "mouth")});
        }
        // Six faces from seven expressions: the blink is the resting face with the eyes shut,
        // which at this frame may look like the laugh's eyes over the resting mouth.
        EXPECT_GE(faces.size(), 6u) << "patient " << role;
        p->removeFromParent();
    }
    EXPECT_EQ(logs_.size(), 0u) << (logs_.empty() ? "" : logs_.front());
}

// The pictures the face bones show.
std::vector<int> face(PlayerControl* p) {
    std::vector<int> out;
    for (const char* b : {"yanbai_left", "yanbai_right", "yanzhu_left", "yanzhu_right", "brows", "mouth", "tear",
                          "sweat", "twinkle1", "twinkle2"}) {
        eng::Bone* bone = p->getArmature()->getBone(b);
        out.push_back(bone ? bone->getDisplayIndex() : -2);
    }
    return out;
}

TEST_F(PatientTest, AReactionPlaysToItsEndUnlessTheToolIsReleased) {
    PlayerControl* p = patient(0);
    ASSERT_TRUE(p->isReady());
    p->runRoleAnimation(ROLE_EXPRESSION_NORMAL);
    frames(2);
    const std::vector<int> resting = face(p);
    p->playRoleAnimation(ERoleExpression(1));
    EXPECT_EQ(movement(p), name(0, 1));
    EXPECT_FALSE(p->isReady());
    // A second touch while the first reaction plays is ignored.
    p->playRoleAnimation(ERoleExpression(2));
    EXPECT_EQ(movement(p), name(0, 1));
    frames(100);
    EXPECT_EQ(movement(p), name(0, 0));
    EXPECT_TRUE(p->isReady());
    EXPECT_EQ(face(p), resting);  // the reaction's pictures are gone with it
    // Once it has ended the next touch reacts again; a release stops it at once.
    p->playRoleAnimation(ERoleExpression(3));
    EXPECT_EQ(movement(p), name(0, 3));
    frames(5);
    p->stopRoleAnimation();
    EXPECT_EQ(movement(p), name(0, 0));
    EXPECT_TRUE(p->isReady());
    EXPECT_EQ(p->getExpression(), 0);
    frames(2);
    EXPECT_EQ(face(p), resting);
}

TEST_F(PatientTest, TheBlinkComesEveryTenSecondsButNeverCutsAReactionShort) {
    PlayerControl* p = patient(3, true);
    EXPECT_EQ(movement(p), name(3, 0));
    int firstBlink = -1;
    for (int f = 0; f < 11 * 60 && firstBlink < 0; ++f) {
        frames(1);
        if (movement(p) == name(3, 6)) firstBlink = f;
    }
    ASSERT_GE(firstBlink, 9 * 60);
    frames(60);
    EXPECT_EQ(movement(p), name(3, 0));
    EXPECT_TRUE(p->isReady());
    // A reaction that spans the next tick keeps playing; the blink waits for the tick after.
    frames(10 * 60 - 60 - 30);
    p->playRoleAnimation(ERoleExpression(4));
    for (int f = 0; f < 60; ++f) {
        frames(1);
        EXPECT_EQ(movement(p), name(3, 4)) << f;
    }
    frames(10 * 60);
    EXPECT_EQ(movement(p), name(3, 0));  // the blink at 30 s has come and gone
}

TEST_F(PatientTest, EyesFollowTheFingerWhileRestingAndRecentre) {
    PlayerControl* p = patient(1);
    eng::Bone* left = p->getArmature()->getBone("yanzhu_left");
    eng::Bone* right = p->getArmature()->getBone("yanzhu_right");
    ASSERT_TRUE(left && right);
    struct Case {
        eng::Vec2 drag, eyes;
    } cases[] = {
        {{640, 0}, {7, 0}},  // across the whole width: 7 units
        {{0, kDesignH}, {0, 9}},  // the whole height: 9 units
        {{-320, kDesignH / 4}, {-3.5f, 2.25f}},
    };
    for (const Case& c : cases) {
        p->moveRoleEye(c.drag);
        for (eng::Bone* b : {left, right}) {
            EXPECT_NEAR(b->getPosition().x, c.eyes.x, 1e-3) << b->getBoneName();
            EXPECT_NEAR(b->getPosition().y, c.eyes.y, 1e-3) << b->getBoneName();
        }
        EXPECT_NEAR(p->getEyeOffset().x, c.eyes.x, 1e-3);
    }
    // Both pupils move the same way inside eye whites that stay where they are.
    frames(1);
    eng::Vec2 l0 = left->getArmatureTransform().apply({0, 0});
    p->moveRoleEye({640, 0});
    frames(1);
    eng::Vec2 l1 = left->getArmatureTransform().apply({0, 0});
    EXPECT_GT(l1.x - l0.x, 3.0f);
    EXPECT_EQ(p->getArmature()->getBone("yanbai_left")->getPosition(), eng::Vec2());
    EXPECT_EQ(p->getArmature()->getBone("yanbai_right")->getPosition(), eng::Vec2());
    // While a reaction plays the eyes stay put; lifting the finger afterwards recentres them.
    p->playRoleAnimation(ERoleExpression(2));
    p->moveRoleEye({-640, 0});
    EXPECT_NEAR(left->getPosition().x, 7.0f, 1e-3);
    p->stopRoleAnimation();
    p->moveRoleEye({0, 0});
    EXPECT_EQ(left->getPosition(), eng::Vec2());
    EXPECT_EQ(right->getPosition(), eng::Vec2());
}

TEST_F(PatientTest, TheOpenMouthRunsTheLightCallbackOnce) {
    PlayerControl* p = patient(4);
    p->playAnim("ani_normal_01");
    EXPECT_EQ(movement(p), "ani_normal_01");
    EXPECT_EQ(p->getExpression(), -1);
    int first = 0, second = 0;
    p->setOnLightOpenEndCall([&] { ++first; });
    p->setOnLightOpenEndCall([&] { ++second; });  // replaces the first
    p->playAnim("ani_normal_02");
    int duration = p->getArmature()->getAnimation()->getMovementDuration("ani_normal_02");
    // A tool touched and released while the mouth opens neither cuts it short nor loses its end.
    frames(10);
    p->playRoleAnimation(ERoleExpression(3));
    EXPECT_EQ(movement(p), "ani_normal_02");
    p->stopRoleAnimation();
    EXPECT_EQ(movement(p), "ani_normal_02");
    EXPECT_TRUE(p->isReady());
    frames(duration - 12);
    EXPECT_EQ(second, 0);
    frames(10);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(movement(p), name(4, 0));
    frames(600);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // Without a callback the open mouth simply stays.
    p->setOnLightOpenEndCall(nullptr);
    p->playAnim("ani_normal_02");
    frames(duration + 30);
    EXPECT_EQ(movement(p), "ani_normal_02");
    EXPECT_EQ(second, 1);
}

TEST_F(PatientTest, ThePatientsSheetsAreResidentOnlyWhileItIsShown) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    const char* own = "Ani/Role04/Role04.plist";
    PlayerControl* p = patient(3);
    frames(1);
    EXPECT_TRUE(cache->isSheetLoaded(own));
    EXPECT_TRUE(cache->isSheetLoaded("Ani/RoleChair/RoleChair.plist"));
    p->removeFromParent();
    frames(1);
    EXPECT_FALSE(cache->isSheetLoaded(own));
    // Shown again, it brings its pictures back (a missing frame would log a line).
    PlayerControl* again = patient(3);
    frames(1);
    EXPECT_TRUE(cache->isSheetLoaded(own));
    ASSERT_NE(again->getArmature(), nullptr);
    EXPECT_EQ(logs_.size(), 0u) << (logs_.empty() ? "" : logs_.front());
}

TEST_F(PatientTest, BadRecordsGiveOneAssertionLineAndThePatientGoesOn) {
    Role* role = player_->roleList->getRoleByID(2);
    Ani* pain = player_->aniList->getAniByID(role->getAniID(3));
    Ani* blink = player_->aniList->getAniByID(role->getAniID(6));
    ASSERT_TRUE(role && pain && blink);

    // A movement the armature lacks: one line, nothing plays, and the patient stays ready.
    pain->aniName = "no_such_movement";
    PlayerControl* p = patient(2);
    p->playRoleAnimation(ERoleExpression(3));
    EXPECT_EQ(assertionLines(), 1u);
    EXPECT_EQ(logCount("function:playMovement"), 1u);
    EXPECT_TRUE(p->isReady());
    EXPECT_EQ(movement(p), "");
    // An empty movement name plays nothing and says nothing.
    blink->aniName = "";
    p->playRoleCloseeyeAni(0);
    EXPECT_TRUE(p->isReady());
    EXPECT_EQ(assertionLines(), 1u);
    p->playRoleAnimation(ERoleExpression(5));
    EXPECT_EQ(movement(p), name(2, 5));

    // No record for the armature: one line and an empty widget that takes every call.
    role->ani[0] = 9999;
    PlayerControl* empty = patient(2, true);
    EXPECT_EQ(empty->getArmature(), nullptr);
    EXPECT_EQ(logCount("function:init line"), 1u);
    empty->playRoleAnimation(ERoleExpression(1));
    empty->stopRoleAnimation();
    empty->playAnim("ani_normal_02");
    empty->moveRoleEye({100, 100});
    frames(11 * 60);
    EXPECT_EQ(assertionLines(), 2u);

    // A record whose file is missing: the player's one assertion line.
    Ani* gone = player_->aniList->getAniByID(role->getAniID(1));
    gone->filePath = "Ani/None/None.ExportJson";
    gone->fileName = "None";
    role->ani[0] = role->getAniID(1);
    size_t before = assertionLines();
    EXPECT_EQ(patient(2)->getArmature(), nullptr);
    EXPECT_EQ(assertionLines(), before + 1);

    // No current patient: an empty widget, and nothing to report.
    before = assertionLines();
    PlayerControl* nobody = patient(77);
    EXPECT_EQ(nobody->getArmature(), nullptr);
    EXPECT_EQ(assertionLines(), before);
}

}  // namespace
