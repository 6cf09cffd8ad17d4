// The scene that shows the LogoForm.
#pragma once
#include "eng/Ref.h"
#include "GUI/BaseScene.h"

class LogoScene : public BaseScene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(LogoScene)
    bool init() override;
    // The back key asks the host to run its exit flow.
    void onBackKey(Form& from) override;
};
