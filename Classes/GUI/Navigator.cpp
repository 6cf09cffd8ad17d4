#include "GUI/Navigator.h"

#include <vector>

#include "GUI/Form.h"
#include "eng/Director.h"
#include "eng/Scene.h"

namespace {

// The scene forms are shown in: the running one, or the one about to run while none runs yet.
eng::Scene* shownScene() {
    auto* director = eng::Director::getInstance();
    return director->getRunningScene() ? director->getRunningScene() : director->getNextScene();
}

// Stands in while no game manager is installed: there is no scene to change to.
class NoNavigator final : public Navigator {
public:
    void requestScene(ESceneID) override {}
    ESceneID waitingScene() const override { return SCENE_NONE; }
    ESceneID takeWaitingScene() override { return SCENE_NONE; }
};

NoNavigator s_none;
Navigator* s_installed = nullptr;

}  // namespace

void Navigator::present(Form* form, int zOrder) {
    eng::Scene* scene = shownScene();
    // With no scene at all the autorelease pool frees the form; one shown already stays where it is.
    if (form && scene && !form->getParent()) scene->addChild(form, zOrder);
}

void Navigator::presentAlone(Form* form, const Form* keep, int zOrder) {
    eng::Scene* scene = shownScene();
    if (!form || !scene) return;
    std::vector<eng::Node*> others;
    for (eng::Node* child : scene->getChildren())
        if (child != keep) others.push_back(child);
    for (eng::Node* child : others) scene->removeChild(child, true);
    scene->addChild(form, zOrder);
}

void Navigator::dismiss(Form* form) {
    if (form && form->getParent()) form->removeFromParentAndCleanup(true);
}

Navigator& navigator() { return s_installed ? *s_installed : s_none; }

void installNavigator(Navigator* nav) { s_installed = nav; }

void uninstallNavigator(const Navigator* nav) {
    if (s_installed == nav) s_installed = nullptr;
}
