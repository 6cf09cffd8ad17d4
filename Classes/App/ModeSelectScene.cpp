#include "App/ModeSelectScene.h"

#include "GUI/UIFactory.h"

bool ModeSelectScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showModeSelectForm()) addChild(form);
    return true;
}
