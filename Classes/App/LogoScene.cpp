#include "App/LogoScene.h"

#include "GUI/UIFactory.h"

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}
