// The scene that shows the SelectForm.
#pragma once
#include "eng/Ref.h"
#include "GUI/BaseScene.h"

class SelectScene : public BaseScene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(SelectScene)
    bool init() override;
    // The back key goes back to the home scene.
    void onBackKey(Form& from) override;
};
