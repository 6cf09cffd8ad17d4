// The photo and well-done screens drawn through the GL renderer (headless EGL): the saved photo is
// checked at chosen pixels against the screen it was taken of. With MOLAROO_SHOT_DIR set, both
// screens are also saved at 720x1280 and 1080x2340.
#include <cstdlib>

#include "eng/Image.h"
#include "support/Screens.h"

// Mesa's llvmpipe allocations outlive the unloaded driver and have no module name to suppress.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct Pixels {
    std::vector<uint8_t> rgba;  // rows top to bottom
    int w = 0, h = 0;
    // The pixel at a design point (origin bottom-left), as RGB.
    std::array<int, 3> at(eng::Vec2 p) const {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const int x = std::clamp(int(p.x / win.width * w), 0, w - 1);
        const int y = std::clamp(h - 1 - int(p.y / win.height * h), 0, h - 1);
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

int distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class PhotoShotTest : public testsupport::PhotoTest {
protected:
    // The game screen on the build's own assets, on a GL surface of that size; false without GL.
    bool enterGL(int width, int height) {
        if (!bootGL(1, width, height).harness) return false;
        EXPECT_TRUE(run_.until(SCENE_HOME));
        EntityMgr::getInstance()->player->curModeId = 0;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(run_.until(SCENE_GAME));
        h().seconds(5.5);  // the loading overlay leaves
        form_ = run_.form<GameForm>(WINDOW_GAME);
        return form_ != nullptr;
    }
    Pixels screen() {
        Pixels p;
        EXPECT_TRUE(h().surface()->readPixels(p.rgba, p.w, p.h));
        return p;
    }
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("MOLAROO_SHOT_DIR"); dir && *dir) {
            std::string error;
            EXPECT_TRUE(h().shot(std::string(dir) + "/" + name, error)) << error;
        }
    }
};

// The saved file decodes at the window's size in pixels of the photo, shows the screen it was taken
// of, and the logo at 80 % of the width and 10 % of the height.
TEST_F(PhotoShotTest, TheSavedPhotoIsTheScreenWithTheLogo) {
    if (!enterGL(720, 1280)) GTEST_SKIP() << "no headless GL here";
    form_->getMenu()->setVisible(false);  // the photo leaves the menu out: compare like with like
    h().frames(1);
    const Pixels before = screen();
    form_->getMenu()->setVisible(true);
    ASSERT_NE(openPhoto(), nullptr);
    tapNamed("Button_photo");
    h().seconds(PhotoForm::kSaveSeconds);
    ASSERT_EQ(photos().size(), 1u);

    eng::Image file;
    ASSERT_TRUE(file.initWithFile(photos()[0].string()));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // As many pixels as the window shows the screen with.
    const float scale = eng::Director::getInstance()->getWindowPixelScale();
    EXPECT_FLOAT_EQ(scale, 720.0f / win.width);
    EXPECT_EQ(file.getWidth(), std::lround(int(win.width) * scale));
    EXPECT_EQ(file.getHeight(), std::lround(int(win.height) * scale));
    Pixels photo{file.getData(), file.getWidth(), file.getHeight()};

    // Around the logo most pixels differ from the screen; elsewhere the photo is the screen.
    int logo = 0, same = 0, probes = 0;
    for (int dx = -60; dx <= 60; dx += 10) {
        for (int dy = -20; dy <= 20; dy += 10) {
            ++probes;
            const eng::Vec2 at(win.width * 0.8f + dx, win.height * 0.1f + dy);
            logo += distance(photo.at(at), before.at(at)) > 60;
            const eng::Vec2 away(win.width * 0.3f + dx * 2, win.height * 0.55f + dy * 4);
            same += distance(photo.at(away), before.at(away)) < 24;  // RGB565 rounding
        }
    }
    EXPECT_GT(logo, probes / 3) << "no logo at 80 % / 10 %";
    // The patient blinks and looks around between the two frames: nearly all, not all.
    EXPECT_GE(same, probes * 9 / 10) << "the photo does not show the screen under the logo";
    h().seconds(0.5);
    shot("photo_720x1280.png");
}

// Both screens at a phone's size: the frame and the card fit the window and stay centred. One boot
// a test: a GL surface made again in the same process finds the textures' pixels gone.
class PhotoSizes : public PhotoShotTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PhotoSizes, BothScreensFitTheWindow) {
    const auto [w, hgt] = GetParam();
    if (!enterGL(w, hgt)) GTEST_SKIP() << "no headless GL here";
    const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    const eng::Rect frame = photo->frameImage()->getBoundingBox();
    EXPECT_GE(frame.getMinY(), 0);
    EXPECT_LE(frame.getMaxY(), win.height);
    EXPECT_NEAR(frame.getMidX(), win.width / 2, 1);
    shot("photo_" + size + ".png");
    tapNamed("Button_close");
    h().seconds(0.6);

    WellDoneForm* done = openWellDone();
    ASSERT_NE(done, nullptr);
    h().seconds(0.5);
    const eng::Rect card = done->bgImage()->getBoundingBox();
    EXPECT_GE(card.getMinY(), 0);
    EXPECT_LE(card.getMaxY() + 80, win.height);  // room for the stars over the title
    shot("welldone_" + size + ".png");
}

INSTANTIATE_TEST_SUITE_P(Phones, PhotoSizes, ::testing::Values(std::pair{720, 1280}, std::pair{1080, 2340}));

}  // namespace
