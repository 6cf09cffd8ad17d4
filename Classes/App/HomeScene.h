// The scene that shows the HomeForm.
#pragma once
#include "eng/Ref.h"
#include "GUI/BaseScene.h"

class HomeScene : public BaseScene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(HomeScene)
    bool init() override;
    // The back key closes an open message box, or asks whether to stop the game.
    void onBackKey(Form& from) override;
};
