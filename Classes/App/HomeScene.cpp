/*
 * Sets up the home scene, entering its sheets before the form is made; the back key asks about
 * quitting only when no box was open to dismiss.
 */
#include "App/HomeScene.h"

#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "GUI/LeaveQuestion.h"

bool HomeScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("HomeScene");
    if (auto* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}

void HomeScene::onBackKey(Form&) {
    if (!leave::dismissOpenBox()) leave::askQuit();
}
