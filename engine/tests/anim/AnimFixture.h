// Armature and skeleton tests: a clean engine, the source asset tree as the asset root, and sheet
// frames made in code for the names the sample files use.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "eng/ArmatureDataManager.h"
#include "eng/FileUtils.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "support/EngineFixture.h"

namespace engtest {

class AnimFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(sourceAssets());
        eng::ArmatureDataManager::getInstance()->removeAll();
        addFrames({"sample_body.png", "sample_arm.png", "sample_eye_open.png", "sample_eye_shut.png",
                   "sample_sign.png", "sample_star.png"});
    }
    void TearDown() override {
        eng::ArmatureDataManager::getInstance()->removeAll();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }
    // The sample files are text sources: read them from the source tree (MOLAROO_SOURCE_DIR, or the
    // tree this file is in when the variable does not reach the test).
    static std::string sourceAssets() {
        const char* src = std::getenv("MOLAROO_SOURCE_DIR");
        if (src && *src) return std::string(src) + "/assets";
        return (std::filesystem::path(__FILE__).parent_path() / "../../../assets").lexically_normal().string();
    }
    // 16x16 white frames sharing one texture.
    static void addFrames(std::initializer_list<const char*> names) {
        auto* tex = new eng::Texture2D();
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        tex->initWithData(px.data(), 16, 16, true);
        for (const char* n : names)
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(0, 0, 16, 16)), n);
        tex->release();
    }
};

}  // namespace engtest
