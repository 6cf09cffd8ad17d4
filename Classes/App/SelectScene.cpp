#include "App/SelectScene.h"

#include "GUI/UIFactory.h"

bool SelectScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showSelectForm()) addChild(form);
    return true;
}
