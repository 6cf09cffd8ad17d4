#include "App/GameScene.h"

#include "GUI/ScreenSheets.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "App/Chomper.h"
#include "GUI/MessageText.h"
#include "GUI/UIFactory.h"

namespace {
// Which game scene loaded the live targets: a scene replaced by a newer game scene must not free
// the targets that the newer one has just loaded.
unsigned s_lastLoad = 0;
}  // namespace

GameScene::~GameScene() {
    if (loadSerial_ != s_lastLoad) return;
    if (Player* player = EntityMgr::getInstance()->player) player->releaseMonsterList();
}

bool GameScene::init() {
    if (!eng::Scene::init()) return false;
    ScreenSheets::enterScene("GameScene");
    // Without a player (the loading screen has not finished) there are no targets to load.
    if (Player* player = EntityMgr::getInstance()->player) {
        // Emptied first, so that targets are never loaded twice over a list still held.
        player->releaseMonsterList();
        if (player->monsterList) player->monsterList->initMonsterList();
        loadSerial_ = ++s_lastLoad;
        player->initUseArr();
    }
    auto* factory = UIFactory::getInstance();
    if (auto* ad = factory->showNativeAdForm()) addChild(ad, 100);
    if (auto* game = factory->showGameForm()) addChild(game);
    return true;
}

void GameScene::onBackKey(Form&) {
    Player* player = EntityMgr::getInstance()->player;
    if (player && !player->backKeyEnabled) return;
    if (Form* box = UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX)) {
        Chomper::getInstance()->dismiss(box);
        return;
    }
    // The scene holds every box it shows, so it outlives the question it asks.
    AlertHandler handler;
    handler.target = this;
    handler.memberCallback = msgbox_selector(&GameScene::onHomeBtnCallBack);
    showMessageBoxID("Item2", handler, MT_YES_NO);
}

void GameScene::onHomeBtnCallBack(MBCLICK_TYPE result, void*) {
    if (result == MBCLICK_YES) Chomper::getInstance()->onStatusChanged(SCENE_HOME);
}
