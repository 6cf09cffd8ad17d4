// The scene that shows the ModeSelectForm.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class ModeSelectScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(ModeSelectScene)
    bool init() override;
};
