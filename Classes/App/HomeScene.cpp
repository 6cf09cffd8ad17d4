#include "App/HomeScene.h"

#include "App/ScreenSheets.h"
#include "GUI/UIFactory.h"

bool HomeScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("HomeScene");
    if (auto* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}
