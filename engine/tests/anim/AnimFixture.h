// Armature and skeleton tests: a clean engine reading the runtime asset tree of the build, where the
// sample files and their sheet ("Ani/Sample.plist") are.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "eng/ArmatureDataManager.h"
#include "eng/FileUtils.h"
#include "eng/SpriteFrameCache.h"
#include "support/EngineFixture.h"

namespace engtest {

class AnimFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(runtimeAssets());
        eng::ArmatureDataManager::getInstance()->removeAll();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/Sample.plist"));
    }
    void TearDown() override {
        eng::ArmatureDataManager::getInstance()->removeAll();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }
    // MOLAROO_ASSETS under ctest; the dev build's tree when a test binary is run by hand.
    static std::string runtimeAssets() {
        const char* dir = std::getenv("MOLAROO_ASSETS");
        if (dir && *dir) return dir;
        return (std::filesystem::path(__FILE__).parent_path() / "../../../build/dev/assets").lexically_normal().string();
    }
};

}  // namespace engtest
