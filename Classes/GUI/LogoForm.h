// The loading screen: a background and a looping loading animation while the sprite sheets of
// "config/gather.json" load, one a frame; then the player is made and the home scene follows. The
// background and the animation come with the first loading step, so the frame the screen opens in
// decodes nothing (its sheet is decoded on the worker meanwhile).
#pragma once
#include <string>
#include <vector>

#include "GUI/Form.h"

class LogoForm : public Form {
public:
    // Takes the sheet list from the gather file; entries without a "File" text are skipped.
    LogoForm();

    bool init() override;
    // One loading step a frame: a sheet while any is left, one idle frame, then the home scene.
    void updateLoading(float dt);

    // The sheets to load, in order, and how many have loaded.
    const std::vector<std::string>& getPlistFiles() const { return plistFiles; }
    unsigned getLoadIndex() const { return loadIndex; }

private:
    // The screen's sheets, background and animation.
    void showLoading();

    std::vector<std::string> plistFiles;
    unsigned loadIndex = 0;
};
