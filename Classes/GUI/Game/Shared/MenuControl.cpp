/*
 * Runs the fold-out menu: from one open button the home, sound, camera and next buttons slide out
 * and later fold back. A press on open or close counts only while ready_ is true; it clears the
 * flag, and the end of the home button's fade sets it again. Whether the menu is open is not
 * stored but read from the close button's visibility. All menus on screen share one list in the
 * order they entered, and the last one is the top one. Home, camera and next lead on through the
 * navigator, home only after a question.
 */
#include "GUI/Game/Shared/MenuControl.h"

#include <algorithm>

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
    // A layout may lack a button, so this and the two helpers below pass over null.
    if (!node) return;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                          eng::EaseBackOut::create(eng::MoveTo::create(kMoveSeconds, target))));
}

// The swell every shown button makes while the menu opens.
void pulse(eng::Node* node) {
    if (!node) return;
    // Up to 1.1 and back to 1.0, 0.6 seconds each way, so the swell lasts 1.2 seconds and leaves
    // the size as it was.
    node->runAction(eng::Sequence::create(
        eng::EaseExponentialIn::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale)),
        eng::EaseExponentialOut::create(eng::ScaleTo::create(kPulseSeconds, 1.0f))));
}

void fade(eng::Node* node, bool in) {
    if (!node) return;
    // The casts give both arms one pointer type, which the conditional expression needs.
    node->runAction(in ? static_cast<eng::Action*>(eng::FadeIn::create(kFadeSeconds))
                       : static_cast<eng::Action*>(eng::FadeOut::create(kFadeSeconds)));
}
}  // namespace

MenuControl* MenuControl::create() {
    auto* menu = new MenuControl();
    if (!menu->init()) {
        // On failure the creator's own reference is given up at once. On success it goes to the
        // autorelease pool, so the caller must add the menu to a parent or retain it to keep it.
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// An open leave question sees the menu go (the menu is a control) and no longer answers it.
MenuControl::~MenuControl() { leaveScreen(); }

bool MenuControl::init() {
    if (!BaseControl::init()) return false;

    root_ = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Menu.json");
    if (!root_) {
        ENG_ASSERT_LINE();
        return false;
    }
    addChild(root_, 1);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // A white strip as high as the banner, laid above the menu's widgets (order 10 over 1).
    addChild(eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, win.width,
                                     static_cast<float>(OrbJni::getInstance()->GetBannerHeight())),
             10);

    // Wires a button to a member function and fits its height to the screen: at a SCALE_H of 1.2 a
    // button designed at 600 goes to 720. A null button is skipped.
    auto bind = [this](eng::ui::Button* b, void (MenuControl::*handler)(eng::Ref*, TouchType)) {
        if (!b) return;
        b->addTouchEventListener([this, handler](eng::Ref* s, TouchType t) { (this->*handler)(s, t); });
        b->setPositionY(b->getPositionY() * SCALE_H);
    };
    // Read once for both sound buttons, so that exactly one of the two starts out visible.
    const bool soundOn = SoundManage::getInstance()->isSoundOn();

    openButton_ = seek<eng::ui::Button>(root_, "Button_open");
    bind(openButton_, &MenuControl::onOpenButtonClicked);
    if (openButton_) openButton_->setVisible(true);

    closeButton_ = seek<eng::ui::Button>(root_, "Button_close");
    bind(closeButton_, &MenuControl::onCloseButtonClicked);
    if (closeButton_) closeButton_->setVisible(false);

    homeButton_ = seek<eng::ui::Button>(root_, "Button_home");
    bind(homeButton_, &MenuControl::onHomeButtonClicked);
    // Made transparent rather than hidden, because MenuOpen brings it in with a fade, which would
    // not make a hidden button visible.
    if (homeButton_) homeButton_->setOpacity(0);

    musicOffButton_ = seek<eng::ui::Button>(root_, "Button_music_off");
    bind(musicOffButton_, &MenuControl::onMusicOffButtonClicked);
    if (musicOffButton_) {
        musicOffButton_->setOpacity(0);
        musicOffButton_->setVisible(!soundOn);
    }

    musicOnButton_ = seek<eng::ui::Button>(root_, "Button_music");
    bind(musicOnButton_, &MenuControl::onMusicOnButtonClicked);
    if (musicOnButton_) {
        musicOnButton_->setOpacity(0);
        musicOnButton_->setVisible(soundOn);
    }

    // The layout's more-games button is never shown: a store link has no place in the child's menu
    // (grown-ups find more games on the parents' page, behind the grown-up gate).
    if (auto* more = seek<eng::ui::Button>(root_, "Button_more")) {
        more->setVisible(false);
        more->setTouchEnabled(false);
    }

    cameraButton_ = seek<eng::ui::Button>(root_, "Button_camera");
    bind(cameraButton_, &MenuControl::onCameraButtonClicked);
    if (cameraButton_) cameraButton_->setOpacity(0);

    nextButton_ = seek<eng::ui::Button>(root_, "Button_next");
    if (nextButton_) {
        // Not wired through bind, since its place comes from the open button, whose height is
        // already fitted. With that button at 720 and this one 90 high, it rests at 630. So this
        // step must follow the binding of the open button.
        nextButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onNextButtonClicked(s, t); });
        nextButton_->setVisible(false);
        if (openButton_) {
            nextButton_->setPosition(openButton_->getPositionX(),
                                    openButton_->getPositionY() - nextButton_->getContentSize().height);
        }
    }
    return true;
}

// Changes visibility only; the place is set by init, MenuOpen and MenuClose, so this can be called
// with the menu open or closed.
void MenuControl::setNextBtnVisible(bool visible) {
    if (nextButton_) nextButton_->setVisible(visible);
}

void MenuControl::onEnter() {
    BaseControl::onEnter();
    // Going to the back of the list makes this menu the top one for isOnTop until another enters.
    onScreen().push_back(this);
}

void MenuControl::onExit() {
    leaveScreen();
    BaseControl::onExit();
}

std::vector<const MenuControl*>& MenuControl::onScreen() {
    // Made on first use and shared by all menus. The pointers own nothing, so a menu has to take
    // itself out before it is destroyed.
    static std::vector<const MenuControl*> menus;
    return menus;
}

void MenuControl::leaveScreen() {
    auto& menus = onScreen();
    // Does nothing when the menu is not in the list, so onExit and the destructor can both call
    // it.
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

bool MenuControl::isOnTop() const { return !onScreen().empty() && onScreen().back() == this; }

// The caller must have an object open, as this begins with a key.
void MenuControl::writeState(StateJson& w) const {
    w.Key("menu");
    w.StartObject();
    statejson::put(w, "open", isOpen());
    statejson::put(w, "ready", isReady());
    statejson::put(w, "next", isNextVisible());
    w.EndObject();
}

// Changes as soon as the menu starts to open or close, not when the motion ends; isReady is the
// one to ask about that.
bool MenuControl::isOpen() const { return closeButton_ && closeButton_->isVisible(); }
bool MenuControl::isNextVisible() const { return nextButton_ && nextButton_->isVisible(); }

// Returns true only when the touch ends, which is when the callers act. The start of a touch plays
// a squash of 0.3 seconds, and other events do nothing.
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
    if (type != TouchType::ENDED || !ready_) return;
    // Cleared before MenuOpen, which sets it again at once when the open or home button is
    // missing. Clearing it afterwards would leave the menu locked.
    ready_ = false;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    MenuOpen(0);
}

void MenuControl::onCloseButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !ready_) return;
    ready_ = false;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // The half second for the move is shorter than the 0.6 second fade that ends the closing, so
    // the buttons are back in place before the next press counts.
    MenuClose(0.5f);
}

void MenuControl::onHomeButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // The answer comes later through onHomeBtnCallBack; nothing is left until then.
    AlertHandler handler;
    handler.target = this;
    handler.memberCallback = msgbox_selector(&MenuControl::onHomeBtnCallBack);
    leave::askHome(handler);
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE result, void*) {
    // Any other answer leaves the game as it is.
    if (result == MBCLICK_YES) navigator().requestScene(SCENE_HOME);
}

// The picture shows the present setting, so pressing the one for sound on turns the sound off and
// swaps the two buttons. Only one of them may be visible, as they share a place in the open menu.
void MenuControl::onMusicOnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton_) musicOffButton_->setVisible(true);
    if (musicOnButton_) musicOnButton_->setVisible(false);
    SoundManage::getInstance()->setSoundOn(false);
}

void MenuControl::onMusicOffButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton_) musicOffButton_->setVisible(false);
    if (musicOnButton_) musicOnButton_->setVisible(true);
    SoundManage::getInstance()->setSoundOn(true);
}

void MenuControl::onCameraButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type) || !cameraButton_) return;
    // The photo screen waits until the flash calls back. kFlashTag is the tag by which
    // onCameraCallback then finds the flash to remove it.
    gui::startCameraFlash(this, cameraButton_, kFlashTag, [this] { onCameraCallback(); });
}

void MenuControl::onCameraCallback() {
    removeChildByTag(kFlashTag, true);
    // The menu's parent is passed as the screen to photograph from; the cast gives null when that
    // parent is not a Form.
    navigator().present(UIFactory::getInstance()->showPhotoForm(dynamic_cast<Form*>(getParent())));
    if (cameraButton_) cameraButton_->setEnabled(true);
}

void MenuControl::onNextButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    navigator().present(UIFactory::getInstance()->showWellDoneForm(), 100);
}

void MenuControl::MenuOpen(float) {
    // The other places are measured from the open button. Without it nothing can move, and ready_
    // is given back so that the menu does not stay locked.
    if (!openButton_) {
        ready_ = true;
        return;
    }
    const eng::Vec2 p = openButton_->getPosition();
    const eng::Size s = openButton_->getContentSize();
    // Home goes to the right, the others downwards by one button height each. With the open button
    // at (60, 600) and 80 by 80, home lands at (140, 600), sound at (60, 520), camera at (60, 440)
    // and next at (60, 360). The shorter waits let the lower buttons start first.
    slideOut(homeButton_, {p.x + s.width, p.y}, 0.3f);
    slideOut(musicOffButton_, {p.x, p.y - s.height}, 0.3f);
    slideOut(musicOnButton_, {p.x, p.y - s.height}, 0.3f);
    slideOut(cameraButton_, {p.x, p.y - 2 * s.height}, 0.25f);
    slideOut(nextButton_, {p.x, p.y - 3 * s.height}, 0.2f);

    if (homeButton_) {
        // The home button's fade is the clock for the whole opening: its end sets ready_. The
        // reference keeps the menu alive until that call has run.
        eng::RefPtr<MenuControl> self(this);
        homeButton_->runAction(eng::Sequence::create(eng::FadeIn::create(kFadeSeconds),
                                                    eng::CallFunc::create([self]() { self->MenuOpenCallback(); })));
    } else {
        ready_ = true;
    }
    // Home is left out here, since its fade already runs in the sequence above; a second one would
    // run beside it.
    for (eng::Node* b : {static_cast<eng::Node*>(musicOffButton_), static_cast<eng::Node*>(musicOnButton_),
                         static_cast<eng::Node*>(cameraButton_), static_cast<eng::Node*>(nextButton_)}) {
        fade(b, true);
    }
    for (eng::Node* b : {static_cast<eng::Node*>(homeButton_), static_cast<eng::Node*>(musicOffButton_),
                         static_cast<eng::Node*>(musicOnButton_), static_cast<eng::Node*>(cameraButton_),
                         static_cast<eng::Node*>(nextButton_)}) {
        pulse(b);
    }
    openButton_->setVisible(false);
    if (closeButton_) closeButton_->setVisible(true);
}

void MenuControl::MenuClose(float duration) {
    if (!openButton_) {
        ready_ = true;
        return;
    }
    const eng::Vec2 p = openButton_->getPosition();
    const eng::Size s = openButton_->getContentSize();
    // Next is not in this list because it does not go back onto the open button but stops one
    // button height below it: at 520 when the open button stands at 600 and is 80 high.
    for (eng::Node* b : {static_cast<eng::Node*>(homeButton_), static_cast<eng::Node*>(musicOffButton_),
                         static_cast<eng::Node*>(musicOnButton_), static_cast<eng::Node*>(cameraButton_)}) {
        if (b) b->runAction(eng::EaseBackIn::create(eng::MoveTo::create(duration, p)));
    }
    if (nextButton_) {
        nextButton_->runAction(eng::EaseBackIn::create(eng::MoveTo::create(duration, {p.x, p.y - s.height})));
    }
    if (homeButton_) {
        eng::RefPtr<MenuControl> self(this);
        // As in MenuOpen, the end of this fade gives ready_ back; a layout without a home button
        // gives it back at once.
        homeButton_->runAction(eng::Sequence::create(eng::FadeOut::create(kFadeSeconds),
                                                    eng::CallFunc::create([self]() { self->MenuCloseCallback(); })));
    } else {
        ready_ = true;
    }
    // Next is not faded out, so it can still be seen and used with the menu closed.
    fade(musicOffButton_, false);
    fade(musicOnButton_, false);
    fade(cameraButton_, false);
    openButton_->setVisible(true);
    if (closeButton_) closeButton_->setVisible(false);
}

// Both ends of the motion lift the lock that the open and close handlers set.
void MenuControl::MenuOpenCallback() { ready_ = true; }
void MenuControl::MenuCloseCallback() { ready_ = true; }
