#include "support/Screens.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {

using testsupport::centre;
using testsupport::PhotoTest;

// Replay: the screens go (the photo screen too), every target of the mode and of the tooth layer
// is back, the tool states are cleared and a new game screen runs; the back key rests while the
// well-done screen is open and works again after it.
TEST_F(PhotoTest, ReplayRestoresTheTreatmentAndTheBackKeyRestsMeanwhile) {
    GameForm* game = enterWith({});
    ASSERT_NE(game, nullptr);
    const int full = targetCount();
    ASSERT_GT(full, 0);
    // Treat some targets and mark tools used.
    int removed = 0;
    for (int t = 0; t < ITEM_TYPE_COUNT && removed < 3; ++t) {
        if (!game->tools()[t].getTargets().empty()) {
            game->tools()[t].removeHitMonster(game->tools()[t].getTargets().front());
            ++removed;
        }
    }
    ASSERT_GT(removed, 0);
    h().frames(2);
    ASSERT_LT(targetCount(), full);
    Player* p = EntityMgr::getInstance()->player;
    p->setItemUse(0, ITEM_USE_DONE);
    p->setItemUse(5, ITEM_USE_DONE);
    ASSERT_NE(openPhoto(), nullptr);

    WellDoneForm* done = openWellDone();
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(p->backKeyEnabled);
    EXPECT_EQ(sounds(SOUND_MENU_COMPLETE), 1u);
    EXPECT_TRUE(done->glowImage() && done->glowImage()->isVisible());
    h().backKey();
    h().frames(2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);

    // The buttons have spun in: the card takes a choice, and once one is made it takes no other.
    const auto lastState = [this] {
        h().dump();
        return h().traceOf("state").back();
    };
    EXPECT_NE(lastState().find(R"("wellDone":{"ready":true})"), std::string::npos);
    const size_t gameOpens = run_.count("form", {"\"op\":\"open\"", "\"GameForm\""});
    h().tap(centre(done->resetButton()));
    EXPECT_NE(lastState().find(R"("wellDone":{"ready":false})"), std::string::npos);
    h().seconds(0.5);  // the panel pops out, then the treatment starts anew
    // The fresh game screen's menu is the one on top, though the old screens' menus have gone.
    EXPECT_NE(lastState().find(R"("menu":{"open":false,"ready":true)"), std::string::npos) << lastState();
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_WELL_DONE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), nullptr);
    EXPECT_EQ(run_.count("form", {"\"op\":\"open\"", "\"GameForm\""}), gameOpens + 1);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_GAME), nullptr);
    EXPECT_EQ(Chomper::getInstance()->curSceneId, SCENE_GAME);
    EXPECT_EQ(targetCount(), full);
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) EXPECT_EQ(p->getItemUse(t), 0) << "tool " << t;
    EXPECT_TRUE(p->backKeyEnabled);
    EXPECT_GE(hostCalls("hideNativeAd"), 2u);  // on restart and when the screen went

    h().backKey();
    h().frames(2);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);  // "Item2"
}

TEST_F(PhotoTest, NextGoesToThePatientSelection) {
    ASSERT_NE(enterWith({}), nullptr);
    WellDoneForm* done = openWellDone();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(UIFactory::getInstance()->showWellDoneForm(), nullptr);  // one at a time
    h().tap(centre(done->nextButton()));
    EXPECT_TRUE(run_.until(SCENE_SELECT));
    EXPECT_TRUE(EntityMgr::getInstance()->player->backKeyEnabled);
}

// Without a native ad the card keeps its layout place scaled to the screen and asks for no ad
// rectangle; with one shown in popups, the host gets the panel's rectangle 0.6 s after opening.
TEST_F(PhotoTest, TheNativeAdGetsItsPanelOnlyWhenThereIsOne) {
    const struct {
        bool ad;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad ? "native ad" : "no native ad");
        ASSERT_NE(enterWith({{"isNativeLoaded", c.ad}, {"isNativeWithPop", c.ad}}), nullptr);
        const size_t before = hostCalls("showNativeAdWithRect");
        WellDoneForm* done = openWellDone();
        ASSERT_NE(done, nullptr);
        EXPECT_GE(hostCalls("hideBannerAD"), 1u);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        if (c.ad) {
            EXPECT_FLOAT_EQ(done->bgImage()->getPositionY(), 0.7f * win.height);
            EXPECT_EQ(hostCalls("showNativeAdWithRect"), before + 1);
        } else {
            auto* layout = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_WellDone.json");
            ASSERT_NE(layout, nullptr);
            auto* bg = layout->getChildByName("Image_bg");
            ASSERT_NE(bg, nullptr);
            EXPECT_FLOAT_EQ(done->bgImage()->getPositionY(), bg->getPositionY() * SCALE_H);
            EXPECT_EQ(hostCalls("showNativeAdWithRect"), before);
        }
    }
}

}  // namespace
