// A seeded monkey over the front-end flow: random taps (mostly on the screens' own buttons and
// patients), drags, back keys and shakes. After every frame the window registry must hold exactly the
// forms of the running scene (and of the scene about to replace it); no error line may appear that a
// scripted tour of the same screens does not also give (missing pictures while the art is incomplete);
// the run must end in a known scene. On the game screen it plays with the lamp, the tools and the menu
// and leaves now and then. The sanitizers of the dev build catch the rest.
#include <cinttypes>

#include "GUI/Game/Treatment/GameForm.h"
#include "eng/Skeleton.h"
#include "eng/ui/ImageView.h"
#include "support/ModeTable.h"
#include "support/Monkey.h"

namespace {

using testsupport::FrontTest;
using testsupport::Game;
using testsupport::errorSet;
using testsupport::startSign;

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
    // The grown-up gate.
    "Button_gate_0", "Button_gate_1", "Button_gate_2", "Button_gate_3", "Button_gate_4", "Button_gate_5",
    "Button_gate_6", "Button_gate_7", "Button_gate_8", "Button_gate_9", "Button_gate_ok", "Button_gate_close",
};

class MonkeyTest : public FrontTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    static OrbJniDesktop::Answers hostFor(uint64_t seed) { return testsupport::monkeyHost(seed, false); }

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
                eng::ui::ImageView* picture = game->tools()[t].getPicture();
                if (!picture || !game->getMouth()) continue;
                const eng::Size size = picture->getContentSize();
                const eng::Vec2 from = picture->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
                g.h().drag(from, game->getMouth()->convertToWorldSpace(game->getMouth()->getAnchorPointInPoints()), 1.5);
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
        return testsupport::endTour(g);
    }
};

TEST_P(MonkeyTest, RandomInputKeepsTheFrontEndSound) {
    const std::optional<uint64_t> given = testsupport::monkeySeed(GetParam(), 11);
    if (!given) GTEST_SKIP() << "one seed given: the first entry runs it";
    const uint64_t seed = *given;
    const int events = testsupport::monkeyEvents(12500);
    std::printf("monkey seed %" PRIu64 ", %d events\n", seed, events);
    std::fflush(stdout);

    const std::set<std::string> allowed = tour(seed);
    clearData();

    Game& g = boot(seed, hostFor(seed), "", [] { return false; });
    testsupport::Monkey m(g, seed, 1);
    auto target = [&]() -> eng::Vec2 {
        if (m.chance(0.1))
            if (auto s = startSign()) return *s;
        const char* name = kTargets[m.below(std::size(kTargets))];
        if (auto p = g.h().findNode(name)) return *p + eng::Vec2(m.uniform(-20, 20), m.uniform(-20, 20));
        return m.anywhere();
    };

    int gameFrames = 0;
    m.check = [&]() {
        gameFrames += g.scene() == SCENE_GAME;
        if (std::string mismatch = testsupport::registryMismatch(); !mismatch.empty()) m.fail(mismatch);
    };

    for (m.event = 0; m.event < events && !m.failed() && !g.h().ended(); ++m.event) {
        const double kind = m.uniform(0, 1);
        if (g.scene() == SCENE_GAME && m.chance(0.008)) {
            // Leave the game screen the way a player does, so the monkey keeps to the front end.
            m.back();
            g.h().frames(50);
            m.checked();
            if (auto yes = g.h().findNode("Button_yes")) {
                g.h().tap(*yes);
                m.checked();
            }
        } else if (kind < 0.50) {
            m.tap(kind < 0.40 ? target() : m.anywhere());
        } else if (kind < 0.68) {
            const eng::Vec2 a = m.chance(0.5) ? target() : m.anywhere();
            const eng::Vec2 b = m.chance(0.5) ? a + eng::Vec2(m.uniform(-450, 450), m.uniform(-60, 60)) : m.anywhere();
            m.drag(a, b, m.between(2, 40));
        } else if (kind < 0.73) {
            m.back();
        } else if (kind < 0.75) {
            m.shake();
        } else if (kind < 0.752 && g.scene() == SCENE_HOME && EntityMgr::getInstance()->player) {
            testsupport::unlockNextPatient();
        } else {
            m.idle(m.between(1, 20));
        }
    }

    m.expectSoundEnd(allowed);
    std::printf("monkey seed %" PRIu64 ": %" PRIu64 " frames (%d on the game screen), %zu scene changes, ends in scene %d\n",
                seed, g.h().frameNumber(), gameFrames, g.h().traceOf("scene").size(), g.scene());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(11, 22, 33, 44, 55, 66, 77, 88));

}  // namespace
