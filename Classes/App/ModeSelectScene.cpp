/*
 * Sets up the scene base, then the mode screen's sheets, then its form.
 */
#include "App/ModeSelectScene.h"

#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"

bool ModeSelectScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("ModeSelectScene");
    if (auto* form = UIFactory::getInstance()->showModeSelectForm()) addChild(form);
    return true;
}
