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

    // Both buttons are there, not spinning in, and neither has been pressed: the card takes a choice.
    bool isReady() const;
    // Writes "wellDone": whether the card takes a choice.
    void writeState(StateJson& w) const override;

    eng::ui::ImageView* bgImage() const { return bgImage_; }
    eng::ui::ImageView* glowImage() const { return glowImage_; }
    eng::ui::Button* resetButton() const { return resetButton_; }
    eng::ui::Button* nextButton() const { return nextButton_; }

    static constexpr int kCelebrationTag = 7201;

private:
    eng::ui::ImageView* bgImage_ = nullptr;    // "Image_bg"
    eng::ui::ImageView* glowImage_ = nullptr;  // "Image_Guang"
    eng::ui::Button* resetButton_ = nullptr;   // "Button_reset"
    eng::ui::Button* nextButton_ = nullptr;    // "Button_next"
    bool buttonsSpinning_ = false;  // the buttons' spin-in is under way
    void showGlow();
    void celebrate();
    eng::ui::Widget* title_ = nullptr;  // "Image_title"
    bool leaving_ = false;    // a button has led away: the other one does nothing more
    std::string roleSheets_;  // the residency layer of the patient's sheets, if any
};
