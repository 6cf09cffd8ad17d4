// The slide-out in-game menu of the game and drawing screens. Closed it shows one open button;
// opened, home, sound, camera and next slide out of it.
#pragma once
#include "GUI/BaseControl.h"
#include "GUI/MessageBoxDefine.h"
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
    bool isReady() const { return ready; }
    bool isNextVisible() const;

    eng::ui::Button* openButton = nullptr;
    eng::ui::Button* closeButton = nullptr;
    eng::ui::Button* musicOffButton = nullptr;
    eng::ui::Button* musicOnButton = nullptr;
    eng::ui::Button* homeButton = nullptr;
    eng::ui::Button* cameraButton = nullptr;
    eng::ui::Button* nextButton = nullptr;
    bool ready = true;

protected:
    MenuControl() = default;

private:
    // The control's milder squash-and-stretch on touch began; scale 1 on ended. True on ended.
    bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    eng::ui::Widget* root_ = nullptr;
};
