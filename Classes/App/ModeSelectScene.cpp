#include "App/ModeSelectScene.h"

#include "GUI/UIFactory.h"

ModeSelectScene* ModeSelectScene::create() {
    auto* scene = new ModeSelectScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool ModeSelectScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showModeSelectForm()) addChild(form);
    return true;
}
