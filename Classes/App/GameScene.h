// The treatment scene: loads the targets afresh, clears the tool states, then adds the native-ad
// overlay (z-order 100) and the game screen. Destroying it frees the target records.
#pragma once
#include "eng/Ref.h"
#include "GUI/BaseScene.h"
#include "GUI/MessageBoxDefine.h"

class GameScene : public BaseScene {
public:
    ENG_CREATE_FUNC(GameScene)
    ~GameScene() override;
    bool init() override;
    // While the player's back key is enabled: closes an open message box without an answer, or
    // asks whether to go back to the start (yes goes home).
    void onBackKey(Form& from) override;
    // The answer to the back key's question: yes goes back to the home scene.
    void onHomeBtnCallBack(MBCLICK_TYPE result, void* data);

private:
    unsigned loadSerial_ = 0;
};
