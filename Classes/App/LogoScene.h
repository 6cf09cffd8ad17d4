// The scene that shows the LogoForm.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class LogoScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(LogoScene)
    bool init() override;
};
