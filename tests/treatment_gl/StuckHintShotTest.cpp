// The hint for a stuck child drawn through the GL renderer (headless EGL) at 720x1280: on the game
// screen the hand carries a tool to its target, inside the tooth it carries the lens toward a hidden
// germ; where the hand rests, its finger is drawn on the place the state names. With MOLAROO_SHOT_DIR
// set, a frame of each, the hand on its way and the place pulsing, is also saved.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Entity/SaveManage.h"
#include "GUI/Game/Shared/StuckHint.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "eng/ui/ImageView.h"
#include "support/GameRun.h"
#include "support/Treatment.h"
#include "treatment_gl/ShotCheck.h"

// (This program's leak options for Mesa's llvmpipe are set once, in InnerViewShotTest.cpp.)

namespace {

class StuckHintShot : public testsupport::FrontTest {
protected:
    std::array<int, 3> pixel(eng::Vec2 p) { return shotcheck::pixel(run_.h(), p); }
    void save(const std::string& name) { shotcheck::save(run_.h(), name); }
    // Runs frames until the hint has pulsed and its hand is `phase` seconds into a cycle.
    void runToPhase(const StuckHint* hint, float from, float to) {
        for (int i = 0; i < 60 * 20; ++i) {
            const float idle = hint->idleSeconds();
            const float phase = std::fmod(idle - StuckHint::kShowAfter, StuckHint::kCycle);
            if (hint->isPulsing() && phase >= from && phase <= to) return;
            run_.h().frames(1);
        }
        ADD_FAILURE() << "the hint never reached that moment";
    }
    // The finger lies on the place the hand rests on: skin colour just below its tip.
    void expectFingerOn(eng::Vec2 place) {
        int skin = 0;
        std::string seen;
        for (float dy : {-8.0f, -14.0f, -20.0f}) {
            const std::array<int, 3> c = pixel(place + eng::Vec2(-3, dy));
            // Warm and light, from the shaded to the lit side of the finger: not the pink of the
            // mouth, the white of a tooth or the blue of the inside.
            skin += c[0] >= 235 && c[1] >= 185 && c[0] - c[2] >= 25 && c[1] - c[2] >= 8;
            seen += " " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
        }
        EXPECT_GE(skin, 2) << "no finger at " << place.x << "," << place.y << ":" << seen;
    }
    bool enterGame(int mode = 2) {
        runner::Options o;
        o.surface = runner::SurfaceKind::GL;
        o.width = 720;
        o.height = 1280;
        o.dataDir = data_.string() + "/";
        o.assetDir = testsupport::assetDir();
        testsupport::freshProcess();
        run_.harness = std::make_unique<runner::Harness>(o);
        std::string error;
        if (!run_.harness->boot([] { return std::make_unique<testsupport::FrontApp>(); }, error)) {
            run_.harness.reset();
            return false;
        }
        EXPECT_TRUE(run_.until(SCENE_HOME));
        // A player who has played before: a new player's first-use fingers come first.
        SaveManage::getInstance()->setBoolSave(IS_NEW, false);
        EntityMgr::getInstance()->player->curModeId = mode;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(run_.until(SCENE_GAME));
        run_.h().seconds(5.5);  // the ad overlay covers the screen for its first 5 s
        return true;
    }
};

TEST_F(StuckHintShot, TheHandCarriesAToolToItsTargetAndInsideTheLensTowardAGerm) {
    if (!enterGame()) GTEST_SKIP() << "no headless GL here";
    auto* game = run_.form<GameForm>(WINDOW_GAME);
    ASSERT_NE(game, nullptr);
    auto lamp = run_.h().findNode("Image_light_off");
    ASSERT_TRUE(lamp.has_value());
    run_.h().tap(*lamp);
    run_.h().seconds(4);

    StuckHint* hint = game->getStuckHint();
    ASSERT_NE(hint, nullptr);
    runToPhase(hint, 0.85f, 0.95f);
    ASSERT_TRUE(hint->shown().has_value());
    save("hint_game_720x1280.png");
    runToPhase(hint, 1.6f, 1.8f);
    ASSERT_TRUE(hint->shown().has_value());
    expectFingerOn(hint->shown()->to);

    eng::NotificationCenter::getInstance()->postNotification("InsideFormOpen");
    run_.h().frames(2);
    auto* inside = run_.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(inside, nullptr);
    hint = inside->getStuckHint();
    ASSERT_NE(hint, nullptr);
    // The lens taken off the germs to a bare place of the tooth: the hand shows where to take it.
    eng::ui::ImageView* lens = inside->getLens();
    ASSERT_NE(lens, nullptr);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Top right, well away from every germ of the page.
    const eng::Vec2 bare(win.width * 0.8f, win.height * 0.82f);
    run_.h().drag(lens->convertToWorldSpace(lens->getAnchorPointInPoints()), bare, 0.3);
    runToPhase(hint, 0.85f, 0.95f);
    ASSERT_TRUE(hint->shown().has_value());
    EXPECT_EQ(hint->shown()->kind, HintStep::Kind::Lens);
    save("hint_inside_720x1280.png");
    runToPhase(hint, 1.6f, 1.8f);
    ASSERT_TRUE(hint->shown().has_value());
    expectFingerOn(hint->shown()->to);
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

// The phone that waits for a shake on a host without a motion sensor: the hand taps it, and once
// the hint pulses the phone swells with the ring on it.
TEST_F(StuckHintShot, TheHandTapsThePhoneThatWaitsForAShake) {
    if (!enterGame(5)) GTEST_SKIP() << "no headless GL here";
    auto* game = run_.form<GameForm>(WINDOW_GAME);
    ASSERT_NE(game, nullptr);
    testsupport::ScriptDriver drive(run_.h());
    ASSERT_TRUE(testsupport::bringThePhone(drive, game)) << drive.script();
    StuckHint* hint = game->getShakeHint();
    ASSERT_NE(hint, nullptr);
    runToPhase(hint, 1.6f, 1.8f);
    ASSERT_TRUE(hint->shown().has_value());
    EXPECT_EQ(hint->shown()->kind, HintStep::Kind::Shake);
    expectFingerOn(hint->shown()->to);
    save("hint_shake_720x1280.png");
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

}  // namespace
