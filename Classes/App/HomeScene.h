// The scene that shows the HomeForm.
#pragma once
#include "eng/Scene.h"

class HomeScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    static HomeScene* create();
    bool init() override;
};
