// The treatment scene: loads the targets afresh, clears the tool states, then adds the native-ad
// overlay (z-order 100) and the game screen. Destroying it frees the target records.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class GameScene : public eng::Scene {
public:
    ENG_CREATE_FUNC(GameScene)
    ~GameScene() override;
    bool init() override;

private:
    unsigned loadSerial_ = 0;
};
