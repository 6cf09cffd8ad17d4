#include "GUI/DialogBase.h"

#include "GUI/Navigator.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"

#include <cstdio>

namespace {
// The icon that stands for a missing text is shown larger than on its button.
constexpr float kIconScale = 1.5f;
}  // namespace

DialogBase::DialogBase(std::string& text_, const AlertHandler& handler_)
    : Form(WINDOW_MESSAGE_BOX), text(text_), handler(handler_) {
    if (const auto* watched = dynamic_cast<const Watchable*>(handler.target)) {
        targetLife = watched->lifeToken();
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
    if (face >= 0) {
        addAskingPictures(label);
    } else if (text.empty() && !icon.empty()) {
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

void DialogBase::addAskingPictures(eng::ui::Text* label) {
    eng::Node* card = label ? label->getParent() : seekWidget(messageRoot, "Image_massage_box");
    if (!card) return;
    // The patient's face with a question bubble, an arrow, and where a yes goes: a child reads the
    // question from the pictures; the line below is for whoever reads.
    const float c = card->getContentSize().width / 2;
    char frame[32];
    std::snprintf(frame, sizeof frame, "ask_face_%02d.png", face + 1);
    struct Part {
        const char* name;
        std::string frame;
        eng::Vec2 at;
        float scale;
    };
    const Part parts[] = {
        {"Image_ask_face", frame, {c - 130, 300}, 0.82f},
        {"Image_ask_bubble", "ask_bubble.png", {c - 45, 358}, 0.9f},
        {"Image_ask_arrow", "ask_arrow.png", {c + 15, 300}, 1.0f},
        {"Image_ask_destination", destination, {c + 135, 300}, 1.1f},
    };
    for (const Part& p : parts) {
        if (p.frame.empty()) continue;
        auto* picture = eng::ui::ImageView::create(p.frame, eng::ui::TextureResType::PLIST);
        if (!picture) continue;
        picture->setName(p.name);
        picture->setScale(p.scale);
        picture->setPosition(p.at);
        card->addChild(picture, 1);
    }
    for (const char* button : {"Button_yes", "Button_no"})
        if (auto* b = seekWidget(messageRoot, button)) b->setPositionY(90);
    if (label) {
        label->setFontSize(22);
        label->setTextAreaSize(eng::Size(500, 60));
        label->setPositionY(187);
    }
}

void DialogBase::tell(MBCLICK_TYPE answer) const {
    if (targetWatched && targetLife.expired()) {
        AlertHandler untargeted = handler;
        untargeted.target = nullptr;
        untargeted.notify(answer);
        return;
    }
    handler.notify(answer);
}

void DialogBase::closeDialog() { navigator().dismiss(this); }
