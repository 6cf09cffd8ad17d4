#include "App/SelectScene.h"

#include "GUI/UIFactory.h"

SelectScene* SelectScene::create() {
    auto* scene = new SelectScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SelectScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showSelectForm()) addChild(form);
    return true;
}
