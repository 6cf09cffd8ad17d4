#include "App/LogoScene.h"

#include "GUI/UIFactory.h"

LogoScene* LogoScene::create() {
    auto* scene = new LogoScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}
