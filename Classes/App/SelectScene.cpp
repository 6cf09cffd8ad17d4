/*
 * Loads the selection screen's sheets before its form is built, and sends the back key home
 * through the game manager.
 */
#include "App/SelectScene.h"

#include "App/Chomper.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"

bool SelectScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("SelectScene");
    if (auto* form = UIFactory::getInstance()->showSelectForm()) addChild(form);
    return true;
}

void SelectScene::onBackKey(Form&) { Chomper::getInstance()->onStatusChanged(SCENE_HOME); }
