// Where the screens go and what they show over the running scene. The game manager implements the
// scene changes and installs itself at start; showing and taking away forms works the same for any
// navigator. A screen asks navigator() and never the scene, so no screen knows which scene holds it
// or rearranges the scene's children itself.
#pragma once

class Form;

enum ESceneID : int {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_SELECT = 3,
    SCENE_MODE_SELECT = 4,
    SCENE_GAME = 5,
};

class Navigator {
public:
    virtual ~Navigator() = default;

    // Asks for the scene of id; it replaces the running one at the next frame.
    virtual void requestScene(ESceneID id) = 0;
    // The scene the loading screen holds back until the host has its data, or SCENE_NONE.
    virtual ESceneID waitingScene() const = 0;
    // The same, cleared: the loading screen hands it over once.
    virtual ESceneID takeWaitingScene() = 0;

    // Shows form over what the running scene shows (the scene about to run while none runs yet), at
    // zOrder. Null, or a form shown already, changes nothing.
    virtual void present(Form* form, int zOrder = 0);
    // Shows form at zOrder in place of everything else the scene shows but keep: a screen that hands
    // over to the next one and stays below it.
    virtual void presentAlone(Form* form, const Form* keep, int zOrder = 0);
    // Takes a shown form away (with clean-up); the form is freed unless someone else holds it. Null
    // or a form not shown: nothing.
    virtual void dismiss(Form* form);
};

// The installed navigator; while none is (before launch, in tests of a single form) one that
// changes no scene but shows and takes away forms as any does.
Navigator& navigator();
// Makes nav the one navigator() returns (null: back to the stand-in).
void installNavigator(Navigator* nav);
// Uninstalls nav if it is the installed one (a navigator going away).
void uninstallNavigator(const Navigator* nav);
