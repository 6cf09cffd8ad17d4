#include "App/LogoScene.h"

#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "GUI/LeaveQuestion.h"
#include "eng/SpriteFrameCache.h"

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    // A worker decodes the loading screen's own sheet first, then the shared sheets (which the
    // loading screen installs, one a frame) and the home screen's, so the main thread only installs
    // and uploads them. The loading screen takes its sheet in its first loading step: the first frame
    // draws nothing and waits for nothing.
    std::vector<std::string> ahead = ScreenSheets::sheetsOf("LogoScene");
    for (std::string& s : ScreenSheets::sharedSheets()) ahead.push_back(std::move(s));
    for (std::string& s : ScreenSheets::sheetsOf("HomeScene")) ahead.push_back(std::move(s));
    eng::SpriteFrameCache::getInstance()->preloadSheets(ahead);
    if (auto* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}

void LogoScene::onBackKey(Form&) {
    if (!leave::dismissOpenBox()) leave::askQuit();
}
