// Front-end screens drawn through the GL renderer (headless EGL), checked at chosen pixels.
#include <array>
#include <cstdlib>

#include "GUI/DesignSize.h"
#include "support/GameRun.h"

// Mesa's llvmpipe allocations outlive the unloaded driver and have no module name to suppress.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using testsupport::FrontTest;
using testsupport::Game;

eng::Vec2 at(Game& r, const char* name) {
    auto p = r.h().findNode(name);
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(eng::Vec2());
}

// The popup is drawn over the carousel on a real GL surface: the card's middle shows the popup's
// picture, not the selection screen under it. With MOLAROO_SHOT_DIR set, the frame is also saved.
TEST_F(FrontTest, UnlockPopupIsDrawnOverTheCarousel) {
    if (!eng::FileUtils::getInstance()->isFileExist(testsupport::assetDir() + "/picture/select.plist"))
        GTEST_SKIP() << "no selection pictures in this asset tree";
    Game& r = bootGL();
    if (!r.harness) GTEST_SKIP() << "no headless GL here";
    ASSERT_TRUE(r.until(SCENE_HOME));
    SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
    SaveManage::getInstance()->setIntSave(SEL_ROLE, 1);
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(r.until(SCENE_SELECT));
    r.h().seconds(1.0);
    const eng::Vec2 centre = at(r, "Image_current");
    auto pixel = [&](eng::Vec2 p) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r.h().surface()->readPixels(rgba, w, h));
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        int x = int(p.x / win.width * w), y = h - 1 - int(p.y / win.height * h);  // rows top to bottom
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return i + 2 < rgba.size() ? std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]} : std::array<int, 3>{};
    };
    const auto before = pixel(centre + eng::Vec2(0, 150));

    Chomper::getInstance()->onStatusChanged(SCENE_HOME);
    ASSERT_TRUE(r.until(SCENE_HOME));
    EntityMgr::getInstance()->player->newRoleUnlocked = true;
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(r.until(SCENE_SELECT));
    r.h().seconds(1.0);
    const auto after = pixel(centre + eng::Vec2(0, 150));
    int diff = 0;
    for (int c = 0; c < 3; ++c) diff += std::abs(after[c] - before[c]);
    EXPECT_GT(diff, 60) << "the popup does not cover the carousel";
    if (const char* dir = std::getenv("MOLAROO_SHOT_DIR"); dir && *dir) {
        std::string error;
        EXPECT_TRUE(r.h().shot(std::string(dir) + "/select_unlock.png", error)) << error;
    }
}

}  // namespace
