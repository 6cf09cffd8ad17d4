#include "GUI/DialogBase.h"

#include "GUI/Navigator.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"

namespace {
// The icon that stands for a missing text is shown larger than on its button.
constexpr float kIconScale = 1.5f;
}  // namespace

DialogBase::DialogBase(std::string& text_, const AlertHandler& handler_)
    : Form(WINDOW_MESSAGE_BOX), text(text_), handler(handler_) {
    if (const auto* watched = dynamic_cast<const Watchable*>(handler.target)) {
        targetLife = watched->lifeToken();
        // Needed beside the token because an empty weak_ptr also reads as expired; without the
        // flag a target that is not Watchable would be dropped.
        targetWatched = true;
    }
}

DialogBase::~DialogBase() { OrbJni::getInstance()->HideNativeAd(); }

bool DialogBase::init() {
    if (!Form::init()) return false;
    messageRoot = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_MessageBox.json");
    if (!messageRoot) {
        ENG_ASSERT_LINE();
        return false;
    }
    // The root covers the whole window, so the box is modal on any screen height.
    messageRoot->setContentSize(eng::Director::getInstance()->getWinSize());
    addChild(messageRoot);
    auto* label = seek<eng::ui::Text>(messageRoot, "Label_text");
    if (label) label->setString(text);
    if (text.empty() && !icon.empty()) {
        // A message without its text still tells what it is about by a picture on the card; the
        // buttons answer as ever.
        auto* picture = eng::ui::ImageView::create(icon, eng::ui::TextureResType::PLIST);
        eng::Node* card = label ? label->getParent() : seekWidget(messageRoot, "Image_massage_box");
        if (picture && card) {
            picture->setName("Image_message_icon");
            picture->setScale(kIconScale);
            const eng::Size& c = card->getContentSize();
            picture->setPosition(label ? label->getPosition() : eng::Vec2(c.width / 2, c.height * 0.6f));
            card->addChild(picture, 1);
        }
    }
    return true;
}


void DialogBase::tell(MBCLICK_TYPE answer) const {
    if (targetWatched && targetLife.expired()) {
        // The handler is still notified, through a copy with a null target, since this const
        // method leaves the stored one unchanged.
        AlertHandler untargeted = handler;
        untargeted.target = nullptr;
        untargeted.notify(answer);
        return;
    }
    handler.notify(answer);
}

void DialogBase::closeDialog() { navigator().dismiss(this); }
