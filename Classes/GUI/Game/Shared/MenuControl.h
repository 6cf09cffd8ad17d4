// The slide-out in-game menu of the game and drawing screens. Closed it shows one open button;
// opened, home, sound, camera and next slide out of it.
#pragma once
#include <vector>

#include "GUI/BaseControl.h"
#include "GUI/MessageBoxDefine.h"
#include "GUI/StateJson.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class Button;
}

class MenuControl : public BaseControl {
public:
    static constexpr int kFlashTag = 100;

    static MenuControl* create();
    ~MenuControl() override;
    // Loads "UI_Menu.json", the banner strip and the buttons; false when the widget base or the
    // layout cannot be made.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shown by the owning screen when the player may go on.
    void setNextBtnVisible(bool visible);

    void onOpenButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHomeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHomeBtnCallBack(MBCLICK_TYPE result, void* data);
    void onMusicOnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onMusicOffButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCameraButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCameraCallback();
    void onNextButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The buttons slide out (the argument is not used) / back in over `duration`.
    void MenuOpen(float unused);
    void MenuClose(float duration);
    void MenuOpenCallback();
    void MenuCloseCallback();

    // Whether the menu is open (the close button shows).
    bool isOpen() const;
    // No slide is under way: the buttons take touches.
    bool isReady() const { return ready_; }
    bool isNextVisible() const;

    // The menu the player sees: of the menus in the running scene, the one that came last (the
    // drawing screen's once it has come over the game screen).
    bool isOnTop() const;
    // Writes the member "menu" (open, ready, next) into the open state object; the screen showing
    // the menu calls it while the menu is on top.
    void writeState(StateJson& w) const;

    eng::ui::Button* openButton() const { return openButton_; }
    eng::ui::Button* closeButton() const { return closeButton_; }
    eng::ui::Button* musicOffButton() const { return musicOffButton_; }
    eng::ui::Button* musicOnButton() const { return musicOnButton_; }
    eng::ui::Button* homeButton() const { return homeButton_; }
    eng::ui::Button* cameraButton() const { return cameraButton_; }
    eng::ui::Button* nextButton() const { return nextButton_; }

protected:
    MenuControl() = default;

private:
    // The menus in the running scene, in the order they entered it.
    static std::vector<const MenuControl*>& onScreen();
    void leaveScreen();

    eng::ui::Button* openButton_ = nullptr;
    eng::ui::Button* closeButton_ = nullptr;
    eng::ui::Button* musicOffButton_ = nullptr;
    eng::ui::Button* musicOnButton_ = nullptr;
    eng::ui::Button* homeButton_ = nullptr;
    eng::ui::Button* cameraButton_ = nullptr;
    eng::ui::Button* nextButton_ = nullptr;
    bool ready_ = true;
    // The control's milder squash-and-stretch on touch began; scale 1 on ended. True on ended.
    bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    eng::ui::Widget* root_ = nullptr;
};
