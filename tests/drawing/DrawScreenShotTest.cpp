// A decorated patient drawn through the GL renderer at two phone sizes: strokes and stamps show in
// their colours over the scene, the unpainted screen shows the scene itself. With MOLAROO_SHOT_DIR
// set, the frames are also saved.
#include <cstdlib>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "eng/ui/Button.h"
#include "support/Drawing.h"
#include "eng/NotificationCenter.h"

namespace drawing {
using namespace testsupport;
namespace {

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

class DecoratedPatient : public GLScreenTest {
protected:
    void decorate(int width, int height, const char* shot);
};

void DecoratedPatient::decorate(int width, int height, const char* shot) {
    if (!bootSized(width, height)) GTEST_SKIP() << "no headless GL here";
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    ASSERT_TRUE(run_.until(SCENE_GAME));
    run_.h().frames(1);
    auto* game = run_.form<GameForm>(WINDOW_GAME);
    ASSERT_NE(game, nullptr);
    game->setPropPage(2);
    game->onNextButtonClicked(game->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
    run_.h().frames(2);
    auto* f = run_.form<DrawForm>(WINDOW_DRAW);
    ASSERT_NE(f, nullptr);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 empty(0.12f * win.width, 0.62f * win.height);
    run_.h().frames(1);
    const eng::Color4B scene = pixel(empty);

    Player* p = EntityMgr::getInstance()->player;
    p->adornIndex = 6;  // the crown
    post("SetAdornImg");
    run_.h().tap(run_.h().findNode("Button_draw").value());
    // A rainbow of strokes across the lower screen, then a few stamps.
    for (int i = 0; i < 5; ++i) {
        p->brushIndex = i * 2;
        post("SetBrushColor");
        const float y = 0.30f * win.height + 26.0f * float(i);
        run_.h().drag(eng::Vec2(60, y), eng::Vec2(win.width - 60, y + 40), 0.2);
    }
    const eng::Vec2 stamps[] = {{win.width / 2 - 150, 0.76f * win.height}, {win.width - 110, 0.80f * win.height},
                                {win.width / 2 + 170, 0.70f * win.height}};
    for (int i = 0; i < 3; ++i) {
        p->pictureIndex = i * 3;
        post("SetPictureImg");
        run_.h().tap(stamps[i]);
    }
    run_.h().tap(run_.h().findNode("Button_return").value());
    run_.h().frames(2);
    // The last stroke's colour lies on its line; the untouched corner still shows the scene.
    const float lastY = 0.30f * win.height + 26.0f * 4 + 20.0f;
    const eng::Color3B want = DrawForm::kBrushColors[8];
    const eng::Color4B got = pixel(eng::Vec2(win.width / 2, lastY));
    EXPECT_NEAR(got.r, want.r, 3) << shot;
    EXPECT_NEAR(got.g, want.g, 3) << shot;
    EXPECT_NEAR(got.b, want.b, 3) << shot;
    const eng::Color4B still = pixel(empty);
    EXPECT_EQ(str(still), str(scene)) << "the board must not cover the scene where nothing is painted";
    EXPECT_GT(int(still.r) + still.g + still.b, 60) << "the unpainted screen is not black";
    const char* dir = std::getenv("MOLAROO_SHOT_DIR");
    if (!dir || !*dir) return;
    std::string error;
    EXPECT_TRUE(run_.h().shot(std::string(dir) + "/" + shot, error)) << error;
    // Also for review: draw mode with its tool panel, and the sticker picker.
    run_.h().tap(run_.h().findNode("Button_draw").value());
    run_.h().seconds(0.5);
    EXPECT_TRUE(run_.h().shot(std::string(dir) + "/mode_" + shot, error)) << error;
    run_.h().tap(run_.h().findNode("Button_return").value());
    run_.h().tap(run_.h().findNode("Button_adron").value());
    run_.h().seconds(0.5);
    EXPECT_TRUE(run_.h().shot(std::string(dir) + "/picker_" + shot, error)) << error;
}

TEST_F(DecoratedPatient, At720x1280) { decorate(720, 1280, "draw_720x1280.png"); }
TEST_F(DecoratedPatient, At1080x2340) { decorate(1080, 2340, "draw_1080x2340.png"); }

}  // namespace
}  // namespace drawing
