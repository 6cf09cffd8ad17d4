// The grown-up gate before what leaves the game, the parents' page behind it, and the questions of
// leaving in the game's own dialog on the desktop host.
#include <random>

#include "FrontTestSupport.h"
#include "GUI/DialogBase.h"
#include "GUI/GrownUpGate.h"
#include "GUI/MessageText.h"
#include "GUI/ParentsForm.h"
#include "eng/ui/Button.h"
#include "eng/ui/Widget.h"
#include "headless/Script.h"
#include "eng/ui/Text.h"

namespace {

using fronttest::FrontTest;
using fronttest::Game;

GrownUpGate* gate() { return dynamic_cast<GrownUpGate*>(UIManager::getInstance()->findForm(WINDOW_GATE)); }
ParentsForm* parents() { return dynamic_cast<ParentsForm*>(UIManager::getInstance()->findForm(WINDOW_PARENTS)); }

// Host calls that take the player out of the game or to a parent's business.
size_t leavingCalls(const Game& g) {
    size_t n = 0;
    for (const char* call : {"More", "share", "comment", "showParentsMail", "sendEmail"})
        n += g.count("host", {std::string("\"call\":\"") + call + "\""});
    return n;
}

void tapNamed(Game& g, const std::string& name) {
    auto p = g.h().findNode(name);
    ASSERT_TRUE(p.has_value()) << name;
    g.h().tap(*p);
}

// Holds the gate's tick long enough to give the answer.
void holdTick(Game& g) {
    auto p = g.h().findNode("Button_gate_ok");
    ASSERT_TRUE(p.has_value());
    g.h().down(*p);
    g.h().seconds(GrownUpGate::kHoldSeconds + 0.2);
    g.h().up(*p);
}

void type(Game& g, int number) {
    for (char c : std::to_string(number)) tapNamed(g, GrownUpGate::keyName(c - '0'));
}

// A child at the gate: taps and short holds on the keys (most of them), the tick, the cross,
// anywhere on the screen and the back key, opening the gate again from the home screen's buttons each time it closes. None
// of it passes: no parents' page, no host call that leaves, however many answers are tried.
TEST_F(FrontTest, AChildsTapsNeverPassTheGate) {
    Game& g = bootHome(5, {{"hasStore", true}});
    g.h().seconds(0.6);
    std::mt19937_64 rng(2027);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const char* const openers[] = {"Button_parents", "Button_share", "Button_rate"};
    int opened = 0, ticks = 0, shutSeen = 0;
    for (int e = 0; e < 6000; ++e) {
        GrownUpGate* open = gate();
        if (!open) {
            tapNamed(g, openers[pick(3)]);
            ++opened;
            continue;
        }
        shutSeen += open->shut();
        const int kind = pick(100);
        std::optional<eng::Vec2> at;
        if (kind < 70) at = g.h().findNode(GrownUpGate::keyName(pick(10)));
        else if (kind < 88) at = g.h().findNode("Button_gate_ok"), ticks += at.has_value();
        else if (kind < 90) at = g.h().findNode("Button_gate_close");
        else if (kind < 92) g.h().backKey();
        else at = eng::Vec2(float(pick(int(win.width))), float(pick(int(win.height))));
        if (at) {
            const eng::Vec2 p = *at + eng::Vec2(float(pick(21) - 10), float(pick(21) - 10));
            g.h().down(p);
            g.h().frames(1 + pick(12));  // a tap, or a short press as a child's
            g.h().up(p);
        }
        if (pick(4) == 0) g.h().frames(pick(30));
        ASSERT_EQ(parents(), nullptr) << "event " << e;
        // A minute after being shut, the gate takes answers again.
        if (GrownUpGate::isShut() && pick(50) == 0) g.h().seconds(GrownUpGate::kShutSeconds);
    }
    EXPECT_GT(opened, 20);
    EXPECT_GT(ticks, 50);
    EXPECT_GT(shutSeen, 0);
    EXPECT_EQ(leavingCalls(g), 0u);
    EXPECT_EQ(g.scene(), SCENE_HOME);
}

// The right digits with a tap on the tick answer nothing: the tick is held. Wrong answers: each
// brings a new sum, a third digit counts as one, and the third in a row — over closing and opening
// the card again — shuts the gate (it opens only to show its padlock); a minute later a grown-up
// passes.
TEST_F(FrontTest, WrongAnswersShutTheGateForAMinute) {
    Game& g = bootHome(3);
    g.h().seconds(0.6);
    tapNamed(g, "Button_parents");
    g.h().seconds(1.0);
    ASSERT_NE(gate(), nullptr);
    const int answer = gate()->answer();
    EXPECT_GE(answer, 10);
    EXPECT_LE(answer, 18);
    type(g, answer);
    tapNamed(g, "Button_gate_ok");
    g.h().seconds(1.5);
    ASSERT_NE(gate(), nullptr) << "a tap on the tick is no answer";
    EXPECT_EQ(gate()->typed(), std::to_string(answer));
    EXPECT_EQ(GrownUpGate::wrongInARow(), 0);

    tapNamed(g, GrownUpGate::keyName(1));  // the third digit: a wrong answer
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->typed(), "");
    EXPECT_EQ(GrownUpGate::wrongInARow(), 1);
    const int next = gate()->answer();
    type(g, next == 10 ? 11 : 10);
    holdTick(g);  // wrong again
    EXPECT_EQ(GrownUpGate::wrongInARow(), 2);
    tapNamed(g, "Button_gate_close");
    g.h().seconds(1.0);
    EXPECT_EQ(gate(), nullptr);

    tapNamed(g, "Button_parents");
    g.h().seconds(1.0);
    ASSERT_NE(gate(), nullptr);
    holdTick(g);  // nothing typed: the third wrong answer in a row
    g.h().seconds(1.0);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(GrownUpGate::isShut());

    tapNamed(g, "Button_parents");
    g.h().seconds(0.5);
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(gate()->shut());
    EXPECT_FALSE(g.h().findNode("Button_gate_1").has_value());
    std::string error;
    EXPECT_FALSE(g.h().answerGrownUpGate(error));
    g.h().seconds(3.0);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(parents(), nullptr);

    g.h().seconds(GrownUpGate::kShutSeconds);
    EXPECT_EQ(GrownUpGate::wrongInARow(), 0);
    tapNamed(g, "Button_parents");
    ASSERT_TRUE(g.h().answerGrownUpGate(error)) << error;
    g.h().seconds(1.0);
    EXPECT_NE(parents(), nullptr);
    EXPECT_EQ(leavingCalls(g), 0u);
}

// The runner's `grownup` command answers the gate as a grown-up: the parents' page opens; on this
// computer it shows no store buttons and says where the photos go; the cross closes it.
TEST_F(FrontTest, TheScriptedGrownUpOpensTheParentsPage) {
    Game& g = bootHome(7);
    g.h().seconds(0.6);
    auto* home = g.form<Form>(WINDOW_HOME);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(g.h().findNode("Button_share").has_value()) << "no store here: nothing to share in";
    EXPECT_FALSE(g.h().findNode("Button_rate").has_value());
    tapNamed(g, "Button_parents");
    EXPECT_EQ(g.count("sound", {"\"id\":" + std::to_string(SOUND_BUTTON)}), 1u);
    runner::ScriptError se;
    auto script = runner::parseScript("grownup\nwait 1\n", se);
    ASSERT_TRUE(script) << se.text();
    ASSERT_TRUE(runner::runScript(g.h(), *script, se)) << se.text();
    ParentsForm* page = parents();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->storeShown());
    for (const char* b : {"Button_parents_rate", "Button_parents_share", "Button_parents_more"})
        EXPECT_FALSE(g.h().findNode(b).has_value()) << b;
    EXPECT_EQ(page->photoFolder(), eng::FileUtils::getInstance()->getWritablePath() + "photos");
    auto* photos = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(
        dynamic_cast<eng::ui::Widget*>(page->getChildren().front()), "Label_parents_photos"));
    ASSERT_NE(photos, nullptr);
    EXPECT_NE(photos->getString().find(page->photoFolder()), std::string::npos);
    for (const char* b : {"Image_parents_how_1", "Image_parents_how_2", "Image_parents_how_3"})
        EXPECT_TRUE(g.h().findNode(b).has_value()) << b;

    // The page's sound switch is the game's: home shows the same state after the page closes.
    tapNamed(g, "Button_parents_sound_on");
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    tapNamed(g, "Button_parents_close");
    g.h().frames(2);
    EXPECT_EQ(parents(), nullptr);
    EXPECT_TRUE(g.h().findNode("Button_music_off").has_value());
    EXPECT_EQ(leavingCalls(g), 0u);

    // Without a gate open the command is a script error.
    auto again = runner::parseScript("grownup\n", se);
    ASSERT_TRUE(again);
    EXPECT_FALSE(runner::runScript(g.h(), *again, se));
    EXPECT_EQ(se.text(), "script:1: grownup: no grown-up gate is open");
}

// On a host with a store the page offers rating, sharing and more games, each a host call.
TEST_F(FrontTest, WithAStoreTheParentsPageReachesTheHost) {
    Game& g = bootHome(7, {{"hasStore", true}});
    g.h().seconds(0.6);
    tapNamed(g, "Button_parents");
    std::string error;
    ASSERT_TRUE(g.h().answerGrownUpGate(error)) << error;
    g.h().seconds(1.0);
    ASSERT_NE(parents(), nullptr);
    EXPECT_TRUE(parents()->storeShown());
    const struct {
        const char* button;
        const char* call;
    } cases[] = {{"Button_parents_rate", "comment"}, {"Button_parents_share", "share"}, {"Button_parents_more", "More"}};
    for (const auto& c : cases) {
        tapNamed(g, c.button);
        EXPECT_EQ(g.count("host", {std::string("\"call\":\"") + c.call + "\""}), 1u) << c.button;
    }
}

// Reset asks first; no keeps the won patients, yes locks them again and chooses the first.
TEST_F(FrontTest, ResettingProgressAsksItsOwnQuestion) {
    Game& g = bootHome(2);
    auto* save = SaveManage::getInstance();
    save->setBoolSave(IS_GIRL_LOCK, false);
    save->setBoolSave(IS_MAN_LOCK, false);
    save->setIntSave(CURR_ROLE, 2);
    save->setIntSave(SEL_ROLE, 2);
    save->setBoolSave(IS_NEW, false);
    EntityMgr::getInstance()->player->curRoleId = 2;
    g.h().seconds(0.6);
    tapNamed(g, "Button_parents");
    std::string error;
    ASSERT_TRUE(g.h().answerGrownUpGate(error)) << error;
    g.h().seconds(1.0);
    for (bool yes : {false, true}) {
        tapNamed(g, "Button_parents_reset");
        g.h().seconds(0.6);
        auto* box = g.form<DialogBase>(WINDOW_MESSAGE_BOX);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), getMessageStringID("Reset"));
        tapNamed(g, yes ? "Button_yes" : "Button_no");
        g.h().seconds(1.0);
        EXPECT_EQ(save->getBoolSave(IS_GIRL_LOCK, true), yes) << yes;
        EXPECT_EQ(save->getBoolSave(IS_MAN_LOCK, true), yes);
        EXPECT_EQ(save->getIntSave(SEL_ROLE, 0), yes ? 0 : 2);
        EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), yes ? 0 : 2);
        EXPECT_EQ(save->getBoolSave(IS_NEW, false), yes);
    }
    EXPECT_EQ(EntityMgr::getInstance()->player->curRoleId, 0);
    EXPECT_FALSE(save->getBoolSave(IS_BOY_LOCK, true));
    EXPECT_NE(g.form<DialogBase>(WINDOW_MESSAGE_BOX), nullptr) << "the reset is confirmed";
    EXPECT_NE(parents(), nullptr);
}

// The desktop window's quit question is the game's own dialog: the patient asks beside the way-out
// picture; the back key takes the question away, no stays, only yes ends the game.
TEST_F(FrontTest, TheDesktopQuitQuestionIsTheGamesOwnDialog) {
    quitAskedInGame_ = true;
    Game& g = bootHome(4);
    g.h().seconds(0.6);
    g.h().backKey();
    g.h().seconds(0.6);
    auto* box = g.form<DialogBase>(WINDOW_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), getMessageStringID("Quit"));
    EXPECT_EQ(box->getFace(), EntityMgr::getInstance()->player->curRoleId);
    for (const char* picture : {"Image_ask_face", "Image_ask_bubble", "Image_ask_destination", "Button_yes", "Button_no"})
        EXPECT_TRUE(g.h().findNode(picture).has_value()) << picture;
    EXPECT_EQ(g.count("host", {"\"call\":\"ExitAD\""}), 0u);
    g.h().backKey();
    g.h().frames(2);
    EXPECT_EQ(g.form<DialogBase>(WINDOW_MESSAGE_BOX), nullptr);
    for (bool yes : {false, true}) {
        g.h().backKey();
        g.h().seconds(0.8);
        tapNamed(g, yes ? "Button_yes" : "Button_no");
        g.h().seconds(1.0);
        EXPECT_EQ(g.h().ended(), yes);
        EXPECT_EQ(g.count("host", {"\"call\":\"ExitAD\""}), yes ? 1u : 0u);
    }
}

// Leaving a round asks one question in one wording, from the menu's home button and from the back
// key alike, with the patient asking beside the home picture.
TEST_F(FrontTest, BothWaysOfLeavingARoundAskTheSameQuestion) {
    quitAskedInGame_ = true;
    Game& g = bootHome(6);
    EntityMgr::getInstance()->player->curRoleId = 3;
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    ASSERT_TRUE(g.until(SCENE_GAME));
    g.h().seconds(2.0);
    std::vector<std::string> texts;
    for (bool menu : {false, true}) {
        if (menu) {
            tapNamed(g, "Button_open");
            g.h().seconds(1.0);
            tapNamed(g, "Button_home");
        } else {
            g.h().backKey();
        }
        g.h().seconds(0.8);
        auto* box = g.form<DialogBase>(WINDOW_MESSAGE_BOX);
        ASSERT_NE(box, nullptr) << menu;
        texts.push_back(box->getText());
        EXPECT_EQ(box->getFace(), 3);
        EXPECT_TRUE(g.h().findNode("Image_ask_face").has_value());
        tapNamed(g, "Button_no");
        g.h().seconds(1.0);
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0], getMessageStringID("Item2"));
    EXPECT_EQ(g.scene(), SCENE_GAME);
}

}  // namespace
