/*
 * Turns a small record of layout, frame, notification and Player field into a working picker, so
 * the three subclasses supply only data. init() builds the widgets and tags each entry button with
 * its index. A finished touch carries that tag into onEntryClicked(), which stores it through the
 * member pointer, posts the notification and closes. Choice and close button both end in close(),
 * after which closed_ makes further releases do nothing.
 */
#include "GUI/Game/Shared/PickerForm.h"

#include "GUI/Navigator.h"
#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "Orb/OrbJni.h"
#include "Orb/OrbString.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;
}  // namespace

// The record is copied, but its strings are kept as bare pointers, so they must outlive the
// picker; the constructors below pass literals.
PickerForm::PickerForm(const Kind& kind) : Form(kind.id), kind_(kind) {}

AdornForm::AdornForm()
    : PickerForm({WINDOW_ADORN, "UI_Adorn.json", "Image_adorn", notify::kSetAdornImg, &Player::adornIndex,
                  ChoiceSound::AFTER_INDEX}) {}
BrushForm::BrushForm()
    : PickerForm({WINDOW_BRUSH, "UI_Brush.json", "Image_brush", notify::kSetBrushColor, &Player::brushIndex,
                  ChoiceSound::PICK}) {}
PictureForm::PictureForm()
    : PickerForm({WINDOW_PICTURE, "UI_Picture.json", "Image_picture", notify::kSetPictureImg, &Player::pictureIndex,
                  ChoiceSound::ON_RELEASE}) {}

bool PickerForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(kind_.layout);
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The dimmed root covers the whole window, so the drawing screen takes no touches under it.
    rootWidget->setContentSize(win);
    addChild(rootWidget, 1);
    addBannerStrip();
    auto* frame = seek<eng::ui::ImageView>(rootWidget, kind_.frame);
    if (!frame) return true;
    frame->setPosition(win.width / 2, win.height / 2);
    if (auto* close = seek<eng::ui::Button>(frame, "Button_close"))
        close->addTouchEventListener([this](eng::Ref* s, TouchType t) { onCloseButtonClicked(s, t); });
    // Filled with nulls first, so a missing button leaves a gap instead of shifting later entries.
    // When the frame is missing, init() has already returned and the list stays empty.
    buttons_.assign(kEntries, nullptr);
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "Button_0" + OrbString::int2String(i + 1);
        auto* b = seek<eng::ui::Button>(frame, name.c_str());
        if (!b) continue;
        // The tag is the value later written to the Player: "Button_03" gets tag 2.
        b->setTag(i);
        b->addTouchEventListener([this](eng::Ref* s, TouchType t) { onEntryClicked(s, t); });
        buttons_[size_t(i)] = b;
    }
    return true;
}

void PickerForm::onEnter() {
    Form::onEnter();
    SoundManage::getInstance()->playSound(SOUND_PICKER_OPEN);
}

void PickerForm::onEntryClicked(eng::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type != TouchType::ENDED || !button || closed_) return;
    if (kind_.sound == ChoiceSound::ON_RELEASE) SoundManage::getInstance()->playSound(SOUND_BUTTON);
    if (kind_.sound == ChoiceSound::PICK) SoundManage::getInstance()->playSound(SOUND_PICK);
    const int i = button->getTag();
    // Written before the notification goes out, so an observer reading the Player finds the new
    // index. Without a player nothing is stored, yet the picker still notifies and closes.
    if (Player* p = EntityMgr::getInstance()->player) p->*kind_.index = i;
    if (kind_.sound == ChoiceSound::AFTER_INDEX) SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // Posting may reach observers that outlive this picker; keep it alive until it has closed.
    eng::RefPtr<PickerForm> self(this);
    eng::NotificationCenter::getInstance()->postNotification(kind_.notification);
    close();
}

void PickerForm::onCloseButtonClicked(eng::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button);
        return;
    }
    if (type != TouchType::ENDED || closed_) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    if (button) button->setScale(1.0f);
    eng::RefPtr<PickerForm> self(this);
    close();
}

// Sets the flag before dismissing, so a touch arriving during the dismissal is already ignored.
void PickerForm::close() {
    closed_ = true;
    navigator().dismiss(this);
}
