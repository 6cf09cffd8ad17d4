#include "GUI/Game/Shared/MenuControl.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "Entity/SoundManage.h"
#include "GUI/LeaveQuestion.h"
#include "GUI/MessageText.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr float kMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.6f;
constexpr float kPulseSeconds = 0.6f;
constexpr float kPulseScale = 1.1f;

// A button's slide out to its place after a wait.
void slideOut(eng::Node* node, const eng::Vec2& target, float wait) {
    if (!node) return;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                          eng::EaseBackOut::create(eng::MoveTo::create(kMoveSeconds, target))));
}

// The swell every shown button makes while the menu opens.
void pulse(eng::Node* node) {
    if (!node) return;
    node->runAction(eng::Sequence::create(
        eng::EaseExponentialIn::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale)),
        eng::EaseExponentialOut::create(eng::ScaleTo::create(kPulseSeconds, 1.0f))));
}

void fade(eng::Node* node, bool in) {
    if (!node) return;
    node->runAction(in ? static_cast<eng::Action*>(eng::FadeIn::create(kFadeSeconds))
                       : static_cast<eng::Action*>(eng::FadeOut::create(kFadeSeconds)));
}
}  // namespace

MenuControl* MenuControl::create() {
    auto* menu = new MenuControl();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// An open leave question sees the menu go (the menu is a control) and no longer answers it.
MenuControl::~MenuControl() = default;

bool MenuControl::init() {
    if (!BaseControl::init()) return false;

    root_ = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Menu.json");
    if (!root_) {
        ENG_ASSERT_LINE();
        return false;
    }
    addChild(root_, 1);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, win.width,
                                     static_cast<float>(OrbJni::getInstance()->GetBannerHeight())),
             10);

    auto bind = [this](eng::ui::Button* b, void (MenuControl::*handler)(eng::Ref*, TouchType)) {
        if (!b) return;
        b->addTouchEventListener([this, handler](eng::Ref* s, TouchType t) { (this->*handler)(s, t); });
        b->setPositionY(b->getPositionY() * SCALE_H);
    };
    const bool soundOn = SoundManage::getInstance()->isSoundOn();

    openButton = seek<eng::ui::Button>(root_, "Button_open");
    bind(openButton, &MenuControl::onOpenButtonClicked);
    if (openButton) openButton->setVisible(true);

    closeButton = seek<eng::ui::Button>(root_, "Button_close");
    bind(closeButton, &MenuControl::onCloseButtonClicked);
    if (closeButton) closeButton->setVisible(false);

    homeButton = seek<eng::ui::Button>(root_, "Button_home");
    bind(homeButton, &MenuControl::onHomeButtonClicked);
    if (homeButton) homeButton->setOpacity(0);

    musicOffButton = seek<eng::ui::Button>(root_, "Button_music_off");
    bind(musicOffButton, &MenuControl::onMusicOffButtonClicked);
    if (musicOffButton) {
        musicOffButton->setOpacity(0);
        musicOffButton->setVisible(!soundOn);
    }

    musicOnButton = seek<eng::ui::Button>(root_, "Button_music");
    bind(musicOnButton, &MenuControl::onMusicOnButtonClicked);
    if (musicOnButton) {
        musicOnButton->setOpacity(0);
        musicOnButton->setVisible(soundOn);
    }

    // The layout's more-games button is never shown: a store link has no place in the child's menu
    // (grown-ups find more games on the parents' page, behind the grown-up gate).
    if (auto* more = seek<eng::ui::Button>(root_, "Button_more")) {
        more->setVisible(false);
        more->setTouchEnabled(false);
    }

    cameraButton = seek<eng::ui::Button>(root_, "Button_camera");
    bind(cameraButton, &MenuControl::onCameraButtonClicked);
    if (cameraButton) cameraButton->setOpacity(0);

    nextButton = seek<eng::ui::Button>(root_, "Button_next");
    if (nextButton) {
        nextButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onNextButtonClicked(s, t); });
        nextButton->setVisible(false);
        if (openButton) {
            nextButton->setPosition(openButton->getPositionX(),
                                    openButton->getPositionY() - nextButton->getContentSize().height);
        }
    }
    return true;
}

void MenuControl::setNextBtnVisible(bool visible) {
    if (nextButton) nextButton->setVisible(visible);
}

bool MenuControl::isOpen() const { return closeButton && closeButton->isVisible(); }
bool MenuControl::isNextVisible() const { return nextButton && nextButton->isVisible(); }

bool MenuControl::pressFeedback(eng::Ref* sender, TouchType type) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (type == TouchType::BEGAN) {
        if (node) {
            node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.2f, 0.8f),
                                                  eng::ScaleTo::create(0.1f, 0.8f, 1.2f),
                                                  eng::ScaleTo::create(0.1f, 1.0f, 1.0f)));
        }
        return false;
    }
    if (type != TouchType::ENDED) return false;
    if (node) node->setScale(1.0f);
    return true;
}

void MenuControl::onOpenButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !ready) return;
    ready = false;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    MenuOpen(0);
}

void MenuControl::onCloseButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !ready) return;
    ready = false;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    MenuClose(0.5f);
}

void MenuControl::onHomeButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    AlertHandler handler;
    handler.target = this;
    handler.memberCallback = msgbox_selector(&MenuControl::onHomeBtnCallBack);
    leave::askHome(handler);
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE result, void*) {
    if (result == MBCLICK_YES) navigator().requestScene(SCENE_HOME);
}

void MenuControl::onMusicOnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton) musicOffButton->setVisible(true);
    if (musicOnButton) musicOnButton->setVisible(false);
    SoundManage::getInstance()->setSoundOn(false);
}

void MenuControl::onMusicOffButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton) musicOffButton->setVisible(false);
    if (musicOnButton) musicOnButton->setVisible(true);
    SoundManage::getInstance()->setSoundOn(true);
}

void MenuControl::onCameraButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type) || !cameraButton) return;
    gui::startCameraFlash(this, cameraButton, kFlashTag, [this] { onCameraCallback(); });
}

void MenuControl::onCameraCallback() {
    removeChildByTag(kFlashTag, true);
    navigator().present(UIFactory::getInstance()->showPhotoForm(dynamic_cast<Form*>(getParent())));
    if (cameraButton) cameraButton->setEnabled(true);
}

void MenuControl::onNextButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    navigator().present(UIFactory::getInstance()->showWellDoneForm(), 100);
}

void MenuControl::MenuOpen(float) {
    if (!openButton) {
        ready = true;
        return;
    }
    const eng::Vec2 p = openButton->getPosition();
    const eng::Size s = openButton->getContentSize();
    slideOut(homeButton, {p.x + s.width, p.y}, 0.3f);
    slideOut(musicOffButton, {p.x, p.y - s.height}, 0.3f);
    slideOut(musicOnButton, {p.x, p.y - s.height}, 0.3f);
    slideOut(cameraButton, {p.x, p.y - 2 * s.height}, 0.25f);
    slideOut(nextButton, {p.x, p.y - 3 * s.height}, 0.2f);

    if (homeButton) {
        eng::RefPtr<MenuControl> self(this);
        homeButton->runAction(eng::Sequence::create(eng::FadeIn::create(kFadeSeconds),
                                                    eng::CallFunc::create([self]() { self->MenuOpenCallback(); })));
    } else {
        ready = true;
    }
    for (eng::Node* b : {static_cast<eng::Node*>(musicOffButton), static_cast<eng::Node*>(musicOnButton),
                         static_cast<eng::Node*>(cameraButton), static_cast<eng::Node*>(nextButton)}) {
        fade(b, true);
    }
    for (eng::Node* b : {static_cast<eng::Node*>(homeButton), static_cast<eng::Node*>(musicOffButton),
                         static_cast<eng::Node*>(musicOnButton), static_cast<eng::Node*>(cameraButton),
                         static_cast<eng::Node*>(nextButton)}) {
        pulse(b);
    }
    openButton->setVisible(false);
    if (closeButton) closeButton->setVisible(true);
}

void MenuControl::MenuClose(float duration) {
    if (!openButton) {
        ready = true;
        return;
    }
    const eng::Vec2 p = openButton->getPosition();
    const eng::Size s = openButton->getContentSize();
    for (eng::Node* b : {static_cast<eng::Node*>(homeButton), static_cast<eng::Node*>(musicOffButton),
                         static_cast<eng::Node*>(musicOnButton), static_cast<eng::Node*>(cameraButton)}) {
        if (b) b->runAction(eng::EaseBackIn::create(eng::MoveTo::create(duration, p)));
    }
    if (nextButton) {
        nextButton->runAction(eng::EaseBackIn::create(eng::MoveTo::create(duration, {p.x, p.y - s.height})));
    }
    if (homeButton) {
        eng::RefPtr<MenuControl> self(this);
        homeButton->runAction(eng::Sequence::create(eng::FadeOut::create(kFadeSeconds),
                                                    eng::CallFunc::create([self]() { self->MenuCloseCallback(); })));
    } else {
        ready = true;
    }
    fade(musicOffButton, false);
    fade(musicOnButton, false);
    fade(cameraButton, false);
    openButton->setVisible(true);
    if (closeButton) closeButton->setVisible(false);
}

void MenuControl::MenuOpenCallback() { ready = true; }
void MenuControl::MenuCloseCallback() { ready = true; }
