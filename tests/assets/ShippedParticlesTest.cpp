// Every particle file of the built runtime tree loads with its picture and emits, without an error
// line. The files are found by walking the tree's Particles folder, so a new file is tested as soon
// as the build ships it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Art.h"
#include "eng/ParticleSystem.h"
#include "eng/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

std::string treeRoot() {
    const std::string r = arttest::assetRoot();
    return r.empty() ? MOLAROO_ASSET_DIR : r;
}

// The particle files of the runtime tree, by path below its root, sorted.
std::vector<std::string> shippedParticles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(treeRoot()) / "Particles", ec))
        if (e.is_regular_file() && e.path().extension() == ".plist") out.push_back("Particles/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedParticles : public arttest::ArtTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        if (IsSkipped()) return;
        // Frames named by a particle file come from the screens' sheets or an armature sheet.
        loadGatherSheets();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(arttest::assetRoot()) / "Ani", ec))
            if (e.path().extension() == ".plist") {
                EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/" + e.path().filename().string()));
            }
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        ArtTest::TearDown();
    }
};

TEST(ShippedParticleFiles, TheTreeShipsSome) { EXPECT_FALSE(shippedParticles().empty()) << treeRoot(); }

TEST_P(ShippedParticles, LoadsWithItsPictureAndEmits) {
    const std::string& file = GetParam();
    eng::RefPtr<eng::ParticleSystem> ps(eng::ParticleSystem::create(file));
    ASSERT_TRUE(ps) << file;
    // A tenth of a second, or as long as a slow emitter takes to send its first particle.
    const eng::ParticleConfig& c = ps->getConfig();
    const float rate = c.emissionRate > 0 ? c.emissionRate : float(c.maxParticles) / std::max(c.life, 0.01f);
    const int frames = std::max(6, int(std::ceil(60.0f / std::max(rate, 0.01f))) + 1);
    for (int i = 0; i < frames; ++i) ps->update(1.f / 60.f);
    EXPECT_GT(ps->getParticleCount(), 0u) << file << " after " << frames << " frames";
    EXPECT_EQ(errorText(), "");
}

std::string fileStem(const ::testing::TestParamInfo<std::string>& info) {
    std::string s = fs::path(info.param).stem().string();
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Tree, ShippedParticles, ::testing::ValuesIn(shippedParticles()), fileStem);

}  // namespace
