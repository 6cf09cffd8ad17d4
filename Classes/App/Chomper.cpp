/*
 * Turns scene ids into running scenes and keeps the current, previous and waiting ids. Launch and
 * every later request pass through onStatusChanged, which parks a screen in waitingSceneId and
 * shows the loading scene instead while the host's content is not ready. takeWaitingScene then
 * hands the parked id over once and clears it.
 */
#include "App/Chomper.h"

#include "App/GameScene.h"
#include "App/HomeScene.h"
#include "App/LogoScene.h"
#include "App/ModeSelectScene.h"
#include "App/SelectScene.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/Game/GameScreens.h"
#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Trace.h"

Chomper::Chomper() { installNavigator(this); }

Chomper::~Chomper() {
    // Withdrawn first, so that no navigation reaches this object while the stores below are being
    // deleted.
    uninstallNavigator(this);
    EntityMgr::deleteInstance();
    ConfigDataCenter::deleteInstance();
    SoundManage::deleteInstance();
    SaveManage::deleteInstance();
}

void Chomper::onGameInit() {
    auto* files = eng::FileUtils::getInstance();
    files->addSearchPath("UI");
    files->addSearchPath("config");
    files->addSearchPath("picture");
    registerGameScreens(*UIFactory::getInstance());
    onStartGame();
}

ESceneID Chomper::takeWaitingScene() {
    const auto id = static_cast<ESceneID>(waitingSceneId);
    waitingSceneId = SCENE_NONE;
    return id;
}

void Chomper::onStartGame() { onStatusChanged(SCENE_LOGO); }

void Chomper::onStatusChanged(ESceneID id) {
    // The screens after home may need data the host is still fetching: the loading screen waits for it.
    bool wait = false;
    if (id > SCENE_HOME && id <= SCENE_GAME && !OrbJni::getInstance()->isContentReady()) {
        waitingSceneId = id;
        id = SCENE_LOGO;
        wait = true;
    }
    // Set before the scene is made, so its init already sees the new ids; they stay changed even
    // when no scene follows. For a parked request curSceneId is SCENE_LOGO, not the screen asked
    // for.
    prevSceneId = curSceneId;
    curSceneId = id;
    eng::trace::emit("scene", {{"id", static_cast<int>(id)}, {"prev", prevSceneId}});

    eng::Scene* scene = nullptr;
    switch (id) {
        case SCENE_LOGO: scene = LogoScene::create(); break;
        case SCENE_HOME: scene = HomeScene::create(); break;
        case SCENE_SELECT: scene = SelectScene::create(); break;
        case SCENE_MODE_SELECT: scene = ModeSelectScene::create(); break;
        case SCENE_GAME: scene = GameScene::create(); break;
        default: return;
    }
    if (!scene) return;
    auto* director = eng::Director::getInstance();
    // A parked request comes from a running screen, so its loading scene replaces that one; only a
    // direct request for SCENE_LOGO takes runWithScene.
    if (id == SCENE_LOGO && !wait) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    curScene = scene;
}
