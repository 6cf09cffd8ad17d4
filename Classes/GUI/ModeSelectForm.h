// The mode wheel: the chosen patient on a pedestal beside a wheel of the mode table's treatments.
// Start spins the wheel to a random mode, which becomes the player's mode; next then opens the game
// scene.
// The back key does nothing here; the back button returns to the patient selection.
#pragma once
#include <vector>

#include "GUI/Form.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class Button;
class ImageView;
}  // namespace eng::ui

class ModeSelectForm : public Form {
public:
    ModeSelectForm();

    bool init() override;
    void onBackButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onStartButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onNextButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void spinProcess();
    // The wheel has stopped: the chosen mode pulses and sparkles.
    void MoveSelectedImg();
    // Shows the next button and gives the start button back.
    void gotoGameScene();

    // The wheel's stop for two uniform numbers in [0, 1) on a wheel of `stops` equal sectors: the
    // index of the mode under the pointer (in the mode table's order), the turn before the final
    // slow-down (degrees) and its duration (seconds).
    struct Spin {
        int mode;
        float degrees;
        float seconds;
    };
    static Spin spinFor(float u1, float u2, int stops);

    // The chosen mode's id (the first before a spin).
    int getSelectedMode() const { return selectedMode; }
    // The wheel turns: the start button takes no touches until it has stopped.
    bool isSpinning() const;
    // The next button is shown (the first spin has finished).
    bool isNextShown() const;

    // Writes "wheel": the selected mode, whether the wheel turns and whether next shows.
    void writeState(StateJson& w) const override;

private:
    int selectedMode = 0;
    // Layout widgets (children of the form); tests reach them by name.
    eng::ui::ImageView* wheel = nullptr;
    std::vector<eng::ui::ImageView*> modeImages;  // by index in the mode table; null: no picture
    eng::ui::Button* nextButton = nullptr;
    eng::ui::Button* startButton = nullptr;

    void decorateStartButton();
    // The chosen mode's wheel picture; null when it has none.
    eng::ui::ImageView* selectedImage() const;
};
