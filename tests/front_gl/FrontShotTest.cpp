// Front-end screens drawn through the GL renderer (headless EGL), checked at chosen pixels.
#include <array>
#include <cstdlib>

#include "GUI/DesignSize.h"
#include "eng/GLView.h"
#include "front/FrontTestSupport.h"

// Mesa's llvmpipe allocations outlive the unloaded driver and have no module name to suppress.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using fronttest::FrontTest;
using fronttest::Game;

eng::Vec2 at(Game& r, const char* name) {
    auto p = r.h().findNode(name);
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(eng::Vec2());
}

// The grown-up gate, the parents' page and the quit and leave questions are drawn on a real GL
// surface on the window shapes of a phone, a tablet and a tall phone: the middle of each card is its
// cream inside (not the screen under it). With MOLAROO_SHOT_DIR set, each is also saved.
struct Shape {
    int w, h;
    const char* tag;
};
class GrownUpShots : public FrontTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(GrownUpShots, TheGateTheParentsPageAndTheQuestionsAreDrawn) {
    quitAskedInGame_ = true;
    {
        const Shape shape = GetParam();
        Game& r = bootGL(1, shape.w, shape.h);
        if (!r.harness) GTEST_SKIP() << "no headless GL here";
        ASSERT_TRUE(r.until(SCENE_HOME));
        r.h().seconds(1.0);
        // A point beside the node, clear of its text, is the card's cream.
        auto cream = [&](const char* node, eng::Vec2 beside) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            EXPECT_TRUE(r.h().surface()->readPixels(rgba, w, h));
            const eng::Vec2 p = at(r, node) + beside;
            const eng::Size win = eng::Director::getInstance()->getWinSize();
            const eng::Rect vp = eng::Director::getInstance()->getOpenGLView()->getViewPortRect();
            int x = int(vp.origin.x + p.x / win.width * vp.size.width);
            int y = h - 1 - int(vp.origin.y + p.y / win.height * vp.size.height);
            size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            if (i + 2 >= rgba.size()) return false;
            return std::abs(rgba[i] - 255) < 12 && std::abs(rgba[i + 1] - 247) < 12 && std::abs(rgba[i + 2] - 227) < 16;
        };
        auto shot = [&](const char* name) {
            if (const char* dir = std::getenv("MOLAROO_SHOT_DIR"); dir && *dir) {
                std::string error;
                EXPECT_TRUE(r.h().shot(std::string(dir) + "/" + name + "_" + shape.tag + ".png", error)) << error;
            }
        };
        r.h().tap(at(r, "Button_parents"));
        r.h().seconds(1.0);
        r.h().frames(1);
        EXPECT_TRUE(cream("Label_gate_typed", {200, 0})) << "the gate";
        shot("gate");
        std::string error;
        ASSERT_TRUE(r.h().answerGrownUpGate(error)) << error;
        r.h().seconds(1.0);
        EXPECT_TRUE(cream("Label_parents_title", {200, 0})) << "the parents' page";
        shot("parents");
        r.h().backKey();
        r.h().seconds(0.5);
        r.h().backKey();
        r.h().seconds(1.0);
        EXPECT_NE(r.h().findNode("Image_ask_face"), std::nullopt);
        shot("quit");
        r.h().backKey();
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        ASSERT_TRUE(r.until(SCENE_GAME));
        r.h().seconds(3.0);
        r.h().backKey();
        r.h().seconds(1.0);
        EXPECT_NE(r.h().findNode("Image_ask_face"), std::nullopt);
        shot("leave");
    }
}
INSTANTIATE_TEST_SUITE_P(Shapes, GrownUpShots,
                         ::testing::Values(Shape{720, 1280, "720x1280"}, Shape{768, 1024, "3x4"}, Shape{540, 1260, "9x21"}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The popup is drawn over the carousel on a real GL surface: the card's middle shows the popup's
// picture, not the selection screen under it. With MOLAROO_SHOT_DIR set, the frame is also saved.
TEST_F(FrontTest, UnlockPopupIsDrawnOverTheCarousel) {
    if (!eng::FileUtils::getInstance()->isFileExist(fronttest::assetDir() + "/picture/select.plist"))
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
