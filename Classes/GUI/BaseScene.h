// The base of the game's scenes: each gives the back key its meaning for the forms it shows.
#pragma once
#include "eng/Scene.h"

class Form;

class BaseScene : public eng::Scene {
public:
    // The back key reached a form of this scene that leaves it to the scene. The base does nothing.
    virtual void onBackKey(Form& from) { (void)from; }
};
