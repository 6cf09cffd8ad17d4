// The game manager: search paths, the first scene and scene changes by id. It is the screens'
// navigator from its construction to its deletion.
#pragma once
#include "GUI/Navigator.h"
#include "Orb/Singleton.h"

namespace eng {
class Scene;
}

class Chomper : public orb::Singleton<Chomper>, public Navigator {
public:
    // Installs itself as the navigator.
    Chomper();
    // Uninstalls itself; deletes the entity manager, the config store, the sound manager and the
    // saved settings.
    ~Chomper() override;

    // Adds the search paths "UI", "config", "picture", gives the window factory the gameplay
    // screens and runs the loading scene.
    void onGameInit();
    // Runs the loading scene again.
    void onStartGame();
    // Records the request, then runs (1) or swaps in (2 to 5) the scene of id; other ids change no
    // scene. A scene that cannot be made leaves the running one in place.
    void onStatusChanged(ESceneID id);

    void requestScene(ESceneID id) override { onStatusChanged(id); }
    ESceneID waitingScene() const override { return static_cast<ESceneID>(waitingSceneId); }
    ESceneID takeWaitingScene() override;

    // A scene asked for before the host has its data: the loading screen runs until it has, then this
    // scene follows (SCENE_NONE when nothing waits).
    int waitingSceneId = SCENE_NONE;
    int curSceneId = SCENE_NONE;
    int prevSceneId = SCENE_NONE;
    eng::Scene* curScene = nullptr;  // not owned: the engine owns the running scene
};
