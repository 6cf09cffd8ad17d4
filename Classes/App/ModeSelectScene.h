// The scene that shows the ModeSelectForm.
#pragma once
#include "eng/Scene.h"

class ModeSelectScene : public eng::Scene {
public:
    // Null when the scene base cannot be set up; a form the factory refuses is not added.
    static ModeSelectScene* create();
    bool init() override;
};
