#include "App/LogoScene.h"

#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "GUI/LeaveQuestion.h"
#include "eng/SpriteFrameCache.h"

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    // While this scene decodes its own sheet, a worker decodes the shared sheets (which the loading
    // screen then installs, one a frame) and the home screen's, so the main thread only uploads them.
    std::vector<std::string> ahead = ScreenSheets::sharedSheets();
    for (std::string& s : ScreenSheets::sheetsOf("HomeScene")) ahead.push_back(std::move(s));
    eng::SpriteFrameCache::getInstance()->preloadSheets(ahead);
    ScreenSheets::enterScene("LogoScene");
    if (auto* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}

void LogoScene::onBackKey(Form&) {
    if (!leave::dismissOpenBox()) leave::askQuit();
}
