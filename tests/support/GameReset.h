// Resets shared by the game's tests and benchmarks: the game's singletons, and with them the engine's
// shared caches, deleted as a restart of the process would.
#pragma once

#include "App/Chomper.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/NotificationCenter.h"
#include "eng/SpriteFrameCache.h"

namespace testsupport {

// Deletes the game singletons so the next use starts fresh.
inline void resetGameSingletons() {
    Chomper::deleteInstance();  // also the entity manager, config store, sound and settings
    EntityMgr::deleteInstance();
    ConfigDataCenter::deleteInstance();
    SoundManage::deleteInstance();
    SaveManage::deleteInstance();
    JsonReader::deleteInstance();
    UIFactory::deleteInstance();
}

// The director reset, the game singletons gone, and the notification observers, sprite frames and
// armature data dropped: what a new process starts from.
inline void freshProcess() {
    eng::Director::getInstance()->reset();
    resetGameSingletons();
    eng::NotificationCenter::getInstance()->removeAll();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ScreenSheets::forgetExpected();
    eng::ArmatureDataManager::getInstance()->removeAll();
}

}  // namespace testsupport
