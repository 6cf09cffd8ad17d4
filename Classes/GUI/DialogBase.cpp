#include "GUI/DialogBase.h"

#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"

DialogBase::DialogBase(std::string& text_, const AlertHandler& handler_)
    : Form(WINDOW_MESSAGE_BOX), text(text_), handler(handler_) {}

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
    if (auto* label = dynamic_cast<eng::ui::Text*>(seek("Label_text"))) label->setString(text);
    return true;
}

eng::ui::Widget* DialogBase::seek(const char* name) const {
    eng::ui::Widget* w = eng::ui::Helper::seekWidgetByName(messageRoot, name);
    if (!w) ENG_ASSERT_LINE();
    return w;
}

void DialogBase::addBannerStrip() {
    float width = eng::Director::getInstance()->getWinSize().width;
    float height = static_cast<float>(OrbJni::getInstance()->GetBannerHeight());
    addChild(eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, width, height), 10);
}

void DialogBase::targetDestroyed(const eng::Ref* target) {
    if (!target || handler.target != target) return;
    const bool homeQuestion = handler.memberCallback == msgbox_selector(&Form::onHomeBtnCallBack);
    handler.target = homeQuestion ? this : nullptr;
}

void DialogBase::closeDialog() {
    if (getParent()) removeFromParentAndCleanup(true);
}
