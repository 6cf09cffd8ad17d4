// The scene that shows the HomeForm.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class HomeScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    ENG_CREATE_FUNC(HomeScene)
    bool init() override;
};
