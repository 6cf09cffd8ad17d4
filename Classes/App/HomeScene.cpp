#include "App/HomeScene.h"

#include "GUI/UIFactory.h"

HomeScene* HomeScene::create() {
    auto* scene = new HomeScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool HomeScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}
