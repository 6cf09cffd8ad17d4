#include "App/LogoScene.h"

#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    if (auto* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}

void LogoScene::onBackKey(Form&) { OrbJni::getInstance()->ExitAD(); }
