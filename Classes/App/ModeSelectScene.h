// The scene that shows the ModeSelectForm.
#pragma once
#include "eng/Ref.h"
#include "GUI/BaseScene.h"

class ModeSelectScene : public BaseScene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(ModeSelectScene)
    bool init() override;
};
