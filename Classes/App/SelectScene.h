// The scene that shows the SelectForm.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class SelectScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(SelectScene)
    bool init() override;
};
