// The patient layer: on the in-process layer, the game's singletons on the build's runtime tree, a
// player, a running scene and a view of 720x1280 pixels (640 by 1138 design units) that a derived
// fixture may replace.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/GLView.h"
#include "eng/Scene.h"
#include "support/InProcess.h"

namespace testsupport {

constexpr float kDesignH = 640.0f * 16.0f / 9.0f;

class PatientTest : public GameTest {
protected:
    std::string assetRoot() const override {
        const char* r = std::getenv("MOLAROO_ASSETS");
        return r && *r ? r : "";
    }
    // The view the patient is shown in; false skips the test.
    virtual bool makeView() {
        eng::GLView* view = eng::GLView::createPlain(720, 1280);
        view->setDesignResolutionSize(640, kDesignH, eng::ResolutionPolicy::SHOW_ALL);
        eng::Director::getInstance()->setOpenGLView(view);
        return true;
    }
    void SetUp() override {
        GameTest::SetUp();
        if (assetRoot().empty()) GTEST_SKIP() << "MOLAROO_ASSETS is not set";
        if (!makeView()) GTEST_SKIP() << "no view for this fixture here";
        player_ = EntityMgr::getInstance()->createPlayer();
        logs_.clear();  // config files other screens read may not be shipped yet
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        frames(1);
    }

    PlayerControl* patient(int role, bool autoAnim = false) {
        player_->curRoleId = role;
        PlayerControl* p = PlayerControl::create(autoAnim);
        EXPECT_NE(p, nullptr);
        if (p) scene_->addChild(p);
        return p;
    }
    static std::string movement(PlayerControl* p) {
        return p->getArmature() ? p->getArmature()->getAnimation()->getCurrentMovementID() : "";
    }
    static int display(PlayerControl* p, const char* bone) {
        eng::Bone* b = p->getArmature()->getBone(bone);
        return b ? b->getDisplayIndex() : -2;
    }
    std::string name(int role, int expression) const {
        return player_->getAnimationName(player_->roleList->getRoleByID(role)->getAniID(expression));
    }
    size_t assertionLines() const { return logCount(" function:"); }

    Player* player_ = nullptr;
    eng::Scene* scene_ = nullptr;
};

}  // namespace testsupport
