/*
 * Builds a popup card from a layout file, shows one of six pictures on it and closes it at the
 * first completed touch. createInstant checks the index before construction, because init uses it
 * as a table index without a check of its own. Closing keeps a fixed order: the popup is
 * dismissed, the player's flag is cleared, and only then does the notification go out, so its
 * observers find the flag already cleared.
 */
#include "GUI/UnlockRole.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
constexpr const char* kRolePictures[6] = {
    "role_select_1_btn_1.png", "role_select_2_btn_1.png", "role_select_3_btn_1.png",
    "role_select_4_btn_1.png", "role_select_5_btn_1.png", "role_select_6_btn_1.png",
};
}  // namespace

UnlockRole::UnlockRole(int index) : Form(WINDOW_UNLOCK_ROLE), roleIndex(index) {}

UnlockRole* UnlockRole::createInstant(int roleIndex) {
    // The index picks one of six pictures: anything else would read past the table.
    if (roleIndex < 0 || roleIndex >= 6) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* popup = new UnlockRole(roleIndex);
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool UnlockRole::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_UnlockNewRole.json");
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    // The dimmed root covers the whole window, so the popup is modal on any screen height.
    rootWidget->setContentSize(eng::Director::getInstance()->getWinSize());
    addChild(rootWidget, 1);

    // A widget that is not found leaves its pointer null, and the guarded steps below are then
    // skipped instead of failing the creation step.
    backImage = seek<eng::ui::ImageView>(rootWidget, "Image_UnlockBack");
    if (backImage) backImage->setPositionX(backImage->getPositionX() * SCALE_W);
    glowImage = seek<eng::ui::ImageView>(backImage, "Image_Guang");
    roleImage = seek<eng::ui::ImageView>(backImage, "Image_Role");
    if (roleImage) roleImage->loadTexture(kRolePictures[roleIndex], eng::ui::TextureResType::PLIST);
    // One turn of 360 degrees takes 5 seconds, or 72 degrees per second, and repeats without end.
    if (glowImage) glowImage->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, 360.0f)));
    if (backImage) {
        backImage->setTouchEnabled(true);
        backImage->addTouchEventListener(
            [this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onBackImageTouched(s, t); });
    }
    BulgeNode(backImage, 0.0f, 1.0f);
    SoundManage::getInstance()->playSound(SOUND_BUYSUCCESS);
    return true;
}

void UnlockRole::onBackImageTouched(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || closed_) return;
    // Set before anything else, so that a second touch end, for instance from another finger,
    // cannot dismiss the popup or post the notification again.
    closed_ = true;
    // Removal may free the popup: keep it alive until the handler is done.
    eng::RefPtr<UnlockRole> self(this);
    navigator().dismiss(this);
    if (Player* player = EntityMgr::getInstance()->player) player->newRoleUnlocked = false;
    eng::NotificationCenter::getInstance()->postNotification(notify::kShowNewRoleUnlock);
}
