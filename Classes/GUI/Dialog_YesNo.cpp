/*
 * Runs the two-button message box and shifts its parts when a native ad is to be shown. init first
 * builds the plain centred box; only if both host queries are true and card and panel exist does
 * it move the card up, compute adArea and schedule the ad. Both buttons share answered, so the
 * first tap decides. No notifies the handler on the tap, yes only after the card has shrunk.
 */
#include "GUI/Dialog_YesNo.h"

#include "GUI/DesignSize.h"
#include "Entity/SoundManage.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/ui/ImageView.h"

Dialog_YesNo::~Dialog_YesNo() { OrbJni::getInstance()->HideNativeAd(); }

bool Dialog_YesNo::init() {
    if (!DialogBase::init()) return false;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    messageBox = seek<eng::ui::ImageView>(messageRoot, "Image_massage_box");
    if (messageBox) messageBox->setPosition(win.width * 0.5f, win.height * 0.5f);
    eng::ui::Widget* yes = seek(messageRoot, "Button_yes");
    eng::ui::Widget* no = seek(messageRoot, "Button_no");
    if (yes) yes->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onYesButtonClicked(s, t); });
    if (no) no->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onNoButtonClicked(s, t); });
    BulgeNode(messageBox, 0.0f, 1.0f);

    eng::ui::Widget* panel = seek(messageRoot, "Panel_2");
    if (panel) panel->setVisible(false);
    auto* host = OrbJni::getInstance();
    host->hideBannerAD();
    addBannerStrip();

    bool roomForAd = host->HaveNativeAd() && host->IsNativeWithPop();
    if (!roomForAd || !messageBox || !panel) return true;

    // The card rises by 0.4 of its height, the ad panel sits under it (overlapping by 25 units) and
    // the buttons go under the panel.
    const eng::Size& card = messageBox->getContentSize();
    // With a window 960 high, a card 300 high and a panel 200 high, the card goes to y 480 + 120 =
    // 600, the panel to 600 - 150 - 200 + 25 = 275, and a button 80 high to 275 - 40 - 5 = 230.
    messageBox->setPosition(messageBox->getPositionX() * SCALE_W, win.height * 0.5f + card.height * 0.4f);
    const eng::Size& p = panel->getContentSize();
    panel->setPositionY(messageBox->getPositionY() - card.height * 0.5f - p.height + 25.0f);
    if (no) no->setPositionY(panel->getPositionY() - no->getContentSize().height * 0.5f - 5.0f);
    if (yes) yes->setPositionY(panel->getPositionY() - yes->getContentSize().height * 0.5f - 5.0f);
    // Panel_2 stays hidden; only its position and size are used, as the rectangle for the ad.
    adArea = eng::Rect(panel->getPositionX(), panel->getPositionY(), p.width, p.height);
    // The wait of 0.6 s outlasts the 0.3 s pop-in, so the ad is asked for when the card is at
    // rest.
    scheduleOnce([this](float) { OrbJni::getInstance()->showNativeWithRect(adArea, 0); }, 0.6f, "showNativeAd");
    return true;
}

void Dialog_YesNo::onYesButtonClicked(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || answered) return;
    answered = true;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    if (messageBox) {
        BulgeNodeReverse(messageBox, 0.0f, 1.0f, [this] { yesButtonCallback(); });
    } else {
        yesButtonCallback();
    }
}

void Dialog_YesNo::onNoButtonClicked(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || answered) return;
    answered = true;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    tell(MBCLICK_NO);
    if (messageBox) {
        BulgeNodeReverse(messageBox, 0.0f, 1.0f, [this] { noButtonCallback(); });
    } else {
        noButtonCallback();
    }
}

void Dialog_YesNo::yesButtonCallback() {
    // The handler is told before the removal, not after it.
    tell(MBCLICK_YES);
    closeDialog();
}

void Dialog_YesNo::noButtonCallback() { closeDialog(); }
