/*
 * Turns the shared message box into one with a single button. init centres the card, hides the no
 * button and Panel_2, and starts the pop-in; the first ended tap sets answered, notifies the
 * handler and shrinks the card. HideMsgComplete removes the dialog after that motion.
 */
#include "GUI/Dialog_Yes.h"

#include "Entity/SoundManage.h"
#include "eng/Director.h"
#include "eng/ui/ImageView.h"

bool Dialog_Yes::init() {
    if (!DialogBase::init()) return false;
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    addBannerStrip();
    messageBox = seek<eng::ui::ImageView>(messageRoot, "Image_massage_box");
    if (messageBox) messageBox->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    if (auto* yes = seek(messageRoot, "Button_yes")) {
        if (messageBox) yes->setPositionX(messageBox->getContentSize().width * 0.5f);
        yes->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onYesButtonClicked(s, t); });
    }
    if (auto* no = seek(messageRoot, "Button_no")) no->setVisible(false);
    if (auto* panel = seek(messageRoot, "Panel_2")) panel->setVisible(false);
    BulgeNode(messageBox, 0.0f, 1.0f);
    return true;
}

void Dialog_Yes::onYesButtonClicked(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || answered) return;
    answered = true;
    // The handler hears the answer at once, about 0.4 s before the box is gone.
    tell(MBCLICK_YES);
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    if (messageBox) {
        BulgeNodeReverse(messageBox, 0.0f, 1.0f, [this] { HideMsgComplete(); });
    } else {
        // BulgeNodeReverse does nothing for a null node, callback included, so without a card the
        // dialog is closed directly.
        HideMsgComplete();
    }
}

void Dialog_Yes::HideMsgComplete() { closeDialog(); }
