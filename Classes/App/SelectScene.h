// The scene that shows the SelectForm.
#pragma once
#include "eng/Scene.h"

class SelectScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    static SelectScene* create();
    bool init() override;
};
