/*
 * Loads the home screen's sheets before its form is built, and hands the back key to the host.
 */
#include "App/HomeScene.h"

#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"

bool HomeScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("HomeScene");
    if (auto* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}

void HomeScene::onBackKey(Form&) { OrbJni::getInstance()->ExitAD(); }
