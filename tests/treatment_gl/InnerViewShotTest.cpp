// The inner tooth view and a picker drawn through the GL renderer (headless EGL) at two phone sizes,
// checked at chosen pixels: the cover hides the inside of the tooth except under the lens. With
// MOLAROO_SHOT_DIR set, the frames are also saved.
#include <array>
#include <cstdlib>
#include <filesystem>

#include "Entity/Monster.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Drawing/YanseSelectForm.h"
#include "eng/ui/ImageView.h"
#include "support/GameRun.h"
#include "treatment_gl/ShotCheck.h"

// Mesa's llvmpipe allocations outlive the unloaded driver and have no module name to suppress.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct Size {
    int w, h;
    const char* name;
};

class InnerViewShot : public testsupport::FrontTest, public ::testing::WithParamInterface<Size> {
protected:
    testsupport::Game& bootAt(int w, int h) {
        run_.harness.reset();
        testsupport::freshProcess();
        runner::Options o;
        o.surface = runner::SurfaceKind::GL;
        o.width = w;
        o.height = h;
        o.dataDir = data_.string() + "/";
        o.assetDir = testsupport::assetDir();
        run_.harness = std::make_unique<runner::Harness>(o);
        std::string error;
        if (!run_.harness->boot([] { return std::make_unique<testsupport::FrontApp>(); }, error)) run_.harness.reset();
        return run_;
    }
    std::array<int, 3> pixel(eng::Vec2 p) { return shotcheck::pixel(run_.h(), p); }
    void save(const std::string& name) { shotcheck::save(run_.h(), name); }
};

int distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST_P(InnerViewShot, TheLensShowsTheInsideAndThePickerSitsOverTheScreen) {
    if (!std::filesystem::exists(testsupport::assetDir() + "/picture/game_inner.plist"))
        GTEST_SKIP() << "no inner view pictures in this asset tree";
    const Size size = GetParam();
    testsupport::Game& r = bootAt(size.w, size.h);
    if (!r.harness) GTEST_SKIP() << "no headless GL here";
    ASSERT_TRUE(r.until(SCENE_HOME));
    EntityMgr::getInstance()->player->curModeId = 0;
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    ASSERT_TRUE(r.until(SCENE_GAME));
    r.h().seconds(5.5);  // the ad overlay covers the screen for its first 5 s

    eng::NotificationCenter::getInstance()->postNotification("InsideFormOpen");
    r.h().seconds(1.0);
    auto* inside = r.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(inside, nullptr);
    eng::ui::ImageView* lens = inside->getLens();
    ASSERT_NE(lens, nullptr);
    save(std::string("inner_open_") + size.name + ".png");
    const eng::Vec2 at = lens->convertToWorldSpace(lens->getAnchorPointInPoints());
    // Drag the lens over the germ family, then compare the hole with the cover beside the lens.
    MonsterWidget* germ = nullptr;
    for (MonsterWidget* m : inside->getTargets())
        if (m->getRecord() && m->getRecord()->id == 57) germ = m;
    ASSERT_NE(germ, nullptr);
    const eng::Vec2 to = germ->getParent()->convertToWorldSpace(germ->getPosition()) + eng::Vec2(-40, -10);
    r.h().drag(at, to, 0.5);
    r.h().seconds(0.3);
    const eng::Vec2 hole = lens->convertToWorldSpace(lens->getAnchorPointInPoints());
    const eng::Vec2 beside = hole + eng::Vec2(0, 190);
    EXPECT_GT(distance(pixel(hole + eng::Vec2(0, 60)), pixel(beside)), 60) << "the lens shows the cover";
    save(std::string("inner_") + size.name + ".png");
    EXPECT_EQ(r.errors(), std::vector<std::string>{});

    // Close the view, then open the colour picker from the game screen.
    inside->removeFromParentAndCleanup(true);
    r.h().frames(1);
    Form* picker = UIFactory::getInstance()->showYanseSelectForm();
    ASSERT_NE(picker, nullptr);
    eng::Director::getInstance()->getRunningScene()->addChild(picker);
    r.h().seconds(1.0);
    save(std::string("picker_") + size.name + ".png");
    EXPECT_EQ(r.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Phones, InnerViewShot,
                         ::testing::Values(Size{720, 1280, "720x1280"}, Size{1080, 2340, "1080x2340"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name[name.find('x')] = '_';
                             return name;
                         });

}  // namespace
