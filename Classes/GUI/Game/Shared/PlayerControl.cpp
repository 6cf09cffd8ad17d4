#include "GUI/Game/Shared/PlayerControl.h"

#include <cstdio>

#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/ScreenSheets.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/Director.h"
#include "eng/Log.h"

namespace {

const char* const kBlinkKey = "PlayerControl.blink";
const char* const kOpenMouth = "ani_normal_02";
// The pupils; each sits on its eye white, so moving it looks inside the eye.
const char* const kLeftEyeBone = "yanzhu_left";
const char* const kRightEyeBone = "yanzhu_right";

Player* player() { return EntityMgr::getInstance()->player; }

}  // namespace

PlayerControl* PlayerControl::create(bool autoAnim) {
    auto* p = new PlayerControl(autoAnim);
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

PlayerControl::PlayerControl(bool autoAnim) : autoAnim_(autoAnim) {}

PlayerControl::~PlayerControl() {
    unschedule(kBlinkKey);
    if (!sheetLayer_.empty()) ScreenSheets::close(sheetLayer_);
    // The armature may outlive this widget while the scene graph lets go of it.
    if (armature_) armature_->getAnimation()->setMovementEventCallFunc(nullptr);
}

bool PlayerControl::init() {
    if (!BaseControl::init()) return false;
    Player* pl = player();
    Role* role = pl ? pl->getCurrRole() : nullptr;
    if (role) {
        // The patient's sheets are resident while it is shown ("PlayerControl01" .. in the sheet
        // list); opened before the armature is made, so its pictures are there when it looks them up.
        char screen[32], layer[64];
        std::snprintf(screen, sizeof screen, "PlayerControl%02d", role->id + 1);
        if (!ScreenSheets::sheetsOf(screen).empty()) {
            std::snprintf(layer, sizeof layer, "control:%s@%p", screen, static_cast<void*>(this));
            sheetLayer_ = layer;
            ScreenSheets::open(sheetLayer_, screen);
        }
        int aniId = role->getAniID(ROLE_EXPRESSION_NORMAL);
        bool known = pl->aniList && pl->aniList->getAniByID(aniId);
        armature_ = pl->getAnimationArmature(aniId);
        // The player reports an armature it could not make; a missing record is reported here.
        if (!known) ENG_ASSERT_LINE();
        if (armature_) {
            armature_->getAnimation()->setMovementEventCallFunc(
                [this](eng::Armature* a, eng::MovementEventType type, const std::string& id) {
                    AnimationMovementEventListener(a, type, id);
                });
            addChild(armature_);
            leftEye_ = armature_->getBone(kLeftEyeBone);
            rightEye_ = armature_->getBone(kRightEyeBone);
        }
    }
    if (autoAnim_) {
        schedule([this](float dt) { playRoleCloseeyeAni(dt); }, 10.0f, kBlinkKey);
        runRoleAnimation(ROLE_EXPRESSION_NORMAL);
    }
    return true;
}

bool PlayerControl::playMovement(const std::string& name) {
    if (!armature_) return false;
    eng::ArmatureAnimation* anim = armature_->getAnimation();
    if (!anim->getMovementData(name)) {
        ENG_ASSERT_LINE();
        return false;
    }
    anim->play(name, -1, -1);
    return true;
}

void PlayerControl::runRoleAnimation(ERoleExpression e) { startExpression(e); }

bool PlayerControl::startExpression(ERoleExpression e) {
    Player* pl = player();
    Role* role = pl ? pl->getCurrRole() : nullptr;
    if (!role) return false;
    std::string name = pl->getAnimationName(role->getAniID(e));
    if (name.empty() || !playMovement(name)) return false;
    expression_ = e;
    opening_ = false;
    return true;
}

void PlayerControl::playRoleAnimation(ERoleExpression e) {
    if (!ready_ || opening_) return;
    // Only a movement that started can end and make the patient ready again.
    ready_ = !startExpression(e);
}

void PlayerControl::stopRoleAnimation() {
    if (opening_) {
        // The mouth keeps opening: its end shows the close-up, which must not be lost.
        ready_ = true;
        return;
    }
    if (armature_) armature_->getAnimation()->stop();
    runRoleAnimation(ROLE_EXPRESSION_NORMAL);
    ready_ = true;
}

void PlayerControl::playAnim(const std::string& name) {
    if (!playMovement(name)) return;
    expression_ = -1;
    opening_ = name == kOpenMouth;
}

void PlayerControl::setOnLightOpenEndCall(std::function<void()> callback) {
    lightOpenEndCall_ = std::move(callback);
}

void PlayerControl::moveRoleEye(const eng::Vec2& offset) {
    if (!ready_) return;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (!(visible.width > 0) || !(visible.height > 0)) return;
    eyeOffset_ = eng::Vec2(offset.x / (visible.width / 7.0f), offset.y / (visible.height / 9.0f));
    if (leftEye_) leftEye_->setPosition(eyeOffset_);
    if (rightEye_) rightEye_->setPosition(eyeOffset_);
}

void PlayerControl::playRoleCloseeyeAni(float) {
    if (!ready_ || opening_) return;
    ready_ = !startExpression(ROLE_EXPRESSION_CLOSE_EYE);
}

void PlayerControl::AnimationMovementEventListener(eng::Armature*, eng::MovementEventType type,
                                                   const std::string& movementID) {
    if (type != eng::MovementEventType::COMPLETE) return;
    if (movementID == kOpenMouth) {
        opening_ = false;
        if (!lightOpenEndCall_) return;
        runRoleAnimation(ROLE_EXPRESSION_NORMAL);
        // Copied first: the callback may replace itself.
        std::function<void()> call = lightOpenEndCall_;
        call();
    } else if (movementID == "ani_normal_01") {
        // The waiting movement ends in place.
    } else {
        ready_ = true;
        runRoleAnimation(ROLE_EXPRESSION_NORMAL);
    }
}
