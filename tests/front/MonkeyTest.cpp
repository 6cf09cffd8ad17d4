// A seeded monkey over the front-end flow: random taps (mostly on the screens' own buttons and
// patients), drags, back keys and shakes. After every frame the window registry must hold exactly the
// forms of the running scene (and of the scene about to replace it); no error line may appear that a
// scripted tour of the same screens does not also give (missing pictures while the art is incomplete);
// the run must end in a known scene. On the game screen it plays with the lamp, the tools and the menu
// and leaves now and then. The sanitizers of the dev build catch the rest.
#include <cinttypes>
#include <random>

#include "FrontTestSupport.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/HomeForm.h"
#include "support/ModeTable.h"
#include "eng/ui/ImageView.h"
#include "eng/Skeleton.h"

namespace {

using fronttest::FrontTest;
using fronttest::Game;

const char* const kTargets[] = {
    "Button_share",  "Button_rate",    "Button_parents", "Button_music_on", "Button_music_off", "Button_back",
    "Button_left",   "Button_right",   "Image_current",  "Image_left",      "Image_right",      "Image_UnlockBack",
    "Button_start",  "Button_next",    "Image_zhuanpan", "Button_yes",      "Button_no",        "Image_1",
    // The game screen: the lamp, the tools of every mode, the tray and the menu.
    "Image_light_off", "Button_deng_on", "Image_penshuiqi", "Image_xishuiqi", "Image_neikuijing",
    "Image_penqiang_yanse", "Image_penqiang_tuan", "Button_yanse", "Button_tuan", "Button_forward",
    "Image_penwu", "Image_yashua", "Image_xishua", "Image_yashua2", "Image_chouzhi", "Image_xishua2",
    "Image_gouzi", "Image_xuanzhuanshoubing", "Image_penguan", "Image_luosizuan", "Image_qianzi",
    "Image_lanyaogao", "Image_chuifengji", "Image_luosizuan2", "Image_niezi", "Image_huangyaogao",
    "Image_zhentou", "Image_bingdai", "Image_jiazi", "Image_yatao", "Image_kouqiang",
    "Button_open", "Button_close", "Button_home", "Button_music", "Button_camera", "Button_more",
};

void collectForms(eng::Node* node, std::set<Form*>& out) {
    if (!node) return;
    if (auto* f = dynamic_cast<Form*>(node)) out.insert(f);
    for (eng::Node* child : node->getChildren()) collectForms(child, out);
}

// Empty when the registry matches the scenes; otherwise what differs.
std::string registryMismatch() {
    std::set<Form*> live;
    auto* director = eng::Director::getInstance();
    collectForms(director->getRunningScene(), live);
    collectForms(director->getNextScene(), live);
    std::set<Form*> registered;
    for (int id = 0; id < WINDOW_COUNT; ++id)
        if (Form* f = UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(id))) registered.insert(f);
    if (live == registered) return "";
    std::string out = "registered:";
    for (Form* f : registered) out += " " + f->getFormName();
    out += " / in the scenes:";
    for (Form* f : live) out += " " + f->getFormName();
    return out;
}

// The middle of the start sign's hit area, when the home screen shows it.
std::optional<eng::Vec2> startSign() {
    auto* home = dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WINDOW_HOME));
    return home ? home->startSignCentre() : std::nullopt;
}

std::set<std::string> errorSet(const Game& g) {
    auto e = g.errors();
    return {e.begin(), e.end()};
}

class MonkeyTest : public FrontTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    static OrbJniDesktop::Answers hostFor(uint64_t seed) {
        return {{"isNativeLoaded", seed % 2 == 0}, {"canShowOptAD", seed % 3 == 0}};
    }

    // The front end walked through on purpose, every screen and button once: the error lines it gives
    // are the ones the monkey may give too.
    std::set<std::string> tour(uint64_t seed) {
        Game& g = boot(seed, hostFor(seed), "", [] { return false; });
        EXPECT_TRUE(g.until(SCENE_HOME));
        auto tapIf = [&](const char* name) {
            if (auto p = g.h().findNode(name)) g.h().tap(*p);
            g.h().seconds(0.4);
        };
        g.h().seconds(1.0);
        for (const char* b : {"Button_share", "Button_rate", "Button_parents", "Button_music_on", "Button_music_off"}) tapIf(b);
        g.h().backKey();
        if (auto p = startSign()) g.h().tap(*p);
        g.until(SCENE_SELECT, 600);
        g.h().seconds(0.5);
        tapIf("Button_right");
        tapIf("Button_left");
        g.h().backKey();
        g.until(SCENE_HOME);
        SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, 1);
        EntityMgr::getInstance()->player->newRoleUnlocked = true;
        Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
        g.until(SCENE_SELECT);
        g.h().seconds(0.5);
        tapIf("Image_UnlockBack");
        g.h().seconds(1.0);
        tapIf("Image_current");
        g.until(SCENE_MODE_SELECT, 200);
        g.h().seconds(1.0);
        for (int spin = 0; spin < 2; ++spin) {
            tapIf("Button_start");
            g.h().seconds(7.5);
        }
        g.h().backKey();
        tapIf("Button_next");
        g.until(SCENE_GAME, 60);
        g.h().seconds(6.0);
        g.h().backKey();
        tapIf("Button_no");
        // Every mode's game screen: the lamp, each bound tool dragged onto the mouth, the menu.
        for (int mode : testsupport::modeIds()) {
            EntityMgr::getInstance()->player->curModeId = mode;
            Chomper::getInstance()->onStatusChanged(SCENE_GAME);
            g.until(SCENE_GAME, 60);
            g.h().seconds(1.0);
            tapIf("Image_light_off");
            g.h().seconds(3.0);
            auto* game = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
            for (int t = 0; game && t < ITEM_TYPE_COUNT; ++t) {
                eng::ui::ImageView* picture = game->items[t].getPicture();
                if (!picture || !game->kouqiang) continue;
                const eng::Size size = picture->getContentSize();
                const eng::Vec2 from = picture->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
                g.h().drag(from, game->kouqiang->convertToWorldSpace(game->kouqiang->getAnchorPointInPoints()), 1.5);
                g.h().seconds(0.8);
            }
            for (const char* b : {"Button_open", "Button_camera", "Button_music", "Button_music_off", "Button_close"}) {
                tapIf(b);
                g.h().seconds(0.5);
            }
        }
        g.h().backKey();
        g.h().seconds(0.8);
        tapIf("Button_yes");
        g.h().seconds(1.0);
        Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
        g.until(SCENE_MODE_SELECT);
        tapIf("Button_back");
        g.h().seconds(1.0);
        auto errors = errorSet(g);
        run_.harness.reset();
        return errors;
    }
};

TEST_P(MonkeyTest, RandomInputKeepsTheFrontEndSound) {
    const uint64_t seed = GetParam();
    int events = 12500;
    if (const char* n = std::getenv("MOLAROO_MONKEY_EVENTS"); n && *n) events = std::atoi(n);
    std::printf("monkey seed %" PRIu64 ", %d events\n", seed, events);
    std::fflush(stdout);
    SCOPED_TRACE("monkey seed " + std::to_string(seed));

    const std::set<std::string> allowed = tour(seed);
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);

    Game& g = boot(seed, hostFor(seed), "", [] { return false; });
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto anywhere = [&] { return eng::Vec2(uniform(0, win.width), uniform(0, win.height)); };
    auto target = [&]() -> eng::Vec2 {
        if (chance(0.1))
            if (auto s = startSign()) return *s;
        const char* name = kTargets[std::uniform_int_distribution<size_t>(0, std::size(kTargets) - 1)(rng)];
        if (auto p = g.h().findNode(name)) return *p + eng::Vec2(uniform(-20, 20), uniform(-20, 20));
        return anywhere();
    };

    int frame = 0;
    int gameFrames = 0;
    bool failed = false;
    auto check = [&]() {
        ++frame;
        gameFrames += g.scene() == SCENE_GAME;
        if (failed) return;
        std::string mismatch = registryMismatch();
        if (!mismatch.empty()) {
            ADD_FAILURE() << "frame " << frame << ": " << mismatch;
            failed = true;
        }
    };

    for (int e = 0; e < events && !failed && !g.h().ended(); ++e) {
        const double kind = uniform(0, 1);
        if (g.scene() == SCENE_GAME && chance(0.008)) {
            // Leave the game screen the way a player does, so the monkey keeps to the front end.
            g.h().backKey();
            check();
            g.h().frames(50);
            check();
            if (auto yes = g.h().findNode("Button_yes")) {
                g.h().tap(*yes);
                check();
            }
        } else if (kind < 0.50) {
            const eng::Vec2 p = kind < 0.40 ? target() : anywhere();
            g.h().down(p);
            check();
            g.h().up(p);
            check();
        } else if (kind < 0.68) {
            const eng::Vec2 a = chance(0.5) ? target() : anywhere();
            const eng::Vec2 b = chance(0.5) ? a + eng::Vec2(uniform(-450, 450), uniform(-60, 60)) : anywhere();
            const int steps = std::uniform_int_distribution<int>(2, 40)(rng);
            g.h().down(a);
            check();
            for (int i = 1; i <= steps; ++i) {
                g.h().move(a + (b - a) * (float(i) / float(steps)));
                check();
            }
            g.h().up(b);
            check();
        } else if (kind < 0.73) {
            g.h().backKey();
            check();
        } else if (kind < 0.75) {
            g.h().shake();
            check();
        } else if (kind < 0.752 && g.scene() == SCENE_HOME && EntityMgr::getInstance()->player) {
            fronttest::unlockNextPatient();
        } else {
            const int n = std::uniform_int_distribution<int>(1, 20)(rng);
            for (int i = 0; i < n && !failed; ++i) {
                g.h().frames(1);
                check();
            }
        }
    }

    EXPECT_FALSE(g.h().ended()) << "the host declines to quit, so the game must still run";
    EXPECT_GE(g.scene(), SCENE_LOGO);
    EXPECT_LE(g.scene(), SCENE_GAME);
    g.h().frames(2);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), Chomper::getInstance()->curScene);
    for (const auto& e : errorSet(g)) EXPECT_TRUE(allowed.count(e)) << "unexpected error line " << e;
    std::printf("monkey seed %" PRIu64 ": %d frames (%d on the game screen), %zu scene changes, ends in scene %d\n",
                seed, frame, gameFrames, g.h().traceOf("scene").size(), g.scene());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(11, 22, 33, 44, 55, 66, 77, 88));

}  // namespace
