// The well-done screen that ends a visit: the patient cheers under a glowing title, and two buttons
// treat the same patient again or go on to the patient selection. The back key rests meanwhile.
#pragma once
#include <string>

#include "GUI/Form.h"

namespace eng::ui {
class Button;
class ImageView;
}  // namespace eng::ui

class WellDoneForm : public Form {
public:
    WellDoneForm();
    // Hides the native ad and gives the back key back.
    ~WellDoneForm() override;

    bool init() override;

    // Touch down: the button sound. Touch up: the panel pops out, then the treatment starts anew.
    void onResetButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Touch up: the patient selection.
    void onNextButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The same patient and mode again: the screens go, the targets and tool states are made anew
    // and a fresh game screen comes.
    void restartTreatment();

    eng::ui::ImageView* bgImage = nullptr;    // "Image_bg"
    eng::ui::ImageView* glowImage = nullptr;  // "Image_Guang"
    eng::ui::Button* resetButton = nullptr;   // "Button_reset"
    eng::ui::Button* nextButton = nullptr;    // "Button_next"

    static constexpr int kCelebrationTag = 7201;

private:
    void showGlow();
    void celebrate();
    eng::ui::Widget* title_ = nullptr;  // "Image_title"
    bool leaving_ = false;
    std::string roleSheets_;  // the residency layer of the patient's sheets, if any  // a button has led away: the other one does nothing more
};
