// A child who stops playing on a treatment screen: after a while the hand shows a tool that has work
// and carries it to a target it can treat, later that target pulses; doing what the hand shows, with a
// child's unsteady finger, moves the treatment on and the hint goes. Played through the runner's
// script commands and the dumped state alone, on the game screen of every treatment and in the inner
// tooth view.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Entity/SaveManage.h"
#include "GUI/Game/Shared/StuckHint.h"
#include "eng/Armature.h"
#include "support/Screens.h"
#include "support/Treatment.h"

namespace {

using testsupport::ScriptDriver;

eng::Vec2 point(const rapidjson::Value& v) { return {float(v[0].GetDouble()), float(v[1].GetDouble())}; }

// What the hint shows, read from the state.
struct Shown {
    std::string kind;
    int tool = -1, target = -1;
    eng::Vec2 from, to;
    bool pulse = false;
};

std::optional<Shown> hintOf(const rapidjson::Document& s) {
    if (!s.HasMember("hint")) return std::nullopt;
    const rapidjson::Value& h = s["hint"];
    return Shown{h["kind"].GetString(), h["tool"].GetInt(), h["target"].GetInt(), point(h["from"]),
                 {float(h["x"].GetDouble()), float(h["y"].GetDouble())}, h["pulse"].GetBool()};
}

// A target entry of a "targets" list by id, or null.
const rapidjson::Value* targetIn(const rapidjson::Value& targets, int id) {
    for (const auto& t : targets.GetArray())
        if (t["id"].GetInt() == id) return &t;
    return nullptr;
}

// Whether the world point lies on the target's hit rectangle.
bool onTarget(const rapidjson::Value& t, eng::Vec2 p) {
    return std::fabs(p.x - t["x"].GetDouble()) <= t["w"].GetDouble() / 2 + 1 &&
           std::fabs(p.y - t["y"].GetDouble()) <= t["h"].GetDouble() / 2 + 1;
}

// A finger that shakes a little on the way and while it rests.
eng::Vec2 wobble(int i) { return {float((i * 7) % 5) - 2.0f, float((i * 3) % 5) - 2.0f}; }

// Presses at `from` and drags to `to` the way a child's finger goes, about half a second.
void dragLikeAChild(ScriptDriver& drive, eng::Vec2 from, eng::Vec2 to) {
    drive.down(from);
    for (int i = 1; i <= 30; ++i) drive.move(from + (to - from) * (float(i) / 30.0f) + wobble(i));
}

// Checks that the hint names a tool of the screen with work, and a target that tool can treat now,
// under the hint's point; the pulse once the wait is long.
void expectSound(const rapidjson::Document& s, const Shown& hint, const char* screen, const char* kind) {
    EXPECT_EQ(hint.kind, kind);
    const rapidjson::Value* target = targetIn(s[screen]["targets"], hint.target);
    ASSERT_NE(target, nullptr) << "target " << hint.target;
    EXPECT_TRUE((*target)["valid"].GetBool());
    EXPECT_TRUE((*target)["visible"].GetBool());
    EXPECT_GT((*target)["remaining"].GetInt(), 0);
    EXPECT_TRUE(onTarget(*target, hint.to)) << hint.to.x << "," << hint.to.y;
    if (hint.kind != "tool") return;
    const int type = (*target)["type"].GetInt();
    // The spray guns also dress the teeth, the suction drinks what the sprayer leaves.
    EXPECT_TRUE(type == hint.tool || (type == ITEM_PENSHUIQI && hint.tool == ITEM_XISHUIQI) ||
                (type == ITEM_PENQIANG_YANSE && hint.tool == ITEM_PENQIANG_TUAN))
        << "tool " << hint.tool << " on a target of type " << type;
    bool bound = false;
    for (const auto& t : s[screen]["tools"].GetArray()) {
        if (t["type"].GetInt() != hint.tool) continue;
        bound = true;
        const rapidjson::Value& d = t["drawn"];
        const eng::Rect drawn(float(d[0].GetDouble()), float(d[1].GetDouble()), float(d[2].GetDouble()), float(d[3].GetDouble()));
        EXPECT_TRUE(drawn.containsPoint(hint.from)) << "the hand starts off the tool";
        EXPECT_TRUE(t["visible"].GetBool());
    }
    EXPECT_TRUE(bound) << "tool " << hint.tool;
}

// Follows a tool hint: drags the tool from where the hand takes it to where the hand goes and holds
// it there until the target moves on (a hit taken, docked on or carried off) or 4 s pass; no hint may
// show meanwhile. True when the target moved on.
bool followTool(ScriptDriver& drive, const Shown& hint, const char* screen) {
    const rapidjson::Value* before = targetIn(drive.dump()[screen]["targets"], hint.target);
    const int remaining = before ? (*before)["remaining"].GetInt() : 0;
    dragLikeAChild(drive, hint.from, hint.to);
    bool moved = false;
    for (int i = 0; i < 240 && !moved; ++i) {
        drive.move(hint.to + wobble(i));
        if (i % 20 != 19) continue;
        const rapidjson::Document& s = drive.dump();
        EXPECT_FALSE(s.HasMember("hint")) << "a hint while the child works";
        const rapidjson::Value* t = targetIn(s[screen]["targets"], hint.target);
        moved = !t || (*t)["remaining"].GetInt() < remaining;
        for (const auto& tool : s[screen]["tools"].GetArray()) {
            const int state = tool["state"].GetInt();
            if (tool["type"].GetInt() == hint.tool && (state == ITEM_STATE_DOCKED || state == ITEM_STATE_HIT_OVER)) moved = true;
        }
    }
    drive.up(hint.to);
    return moved;
}

class StuckChild : public testsupport::GameScreenTest {
protected:
    // The game screen of a treatment for a player who has played before (a new player's first-use
    // fingers come first), with the lamp switched on and the mouth in view.
    GameForm* enterAsReturningPlayer(int mode, bool newPlayer = false) {
        testsupport::Game& g = boot(1);
        drive_ = std::make_unique<ScriptDriver>(g.h());
        ScriptDriver& drive = *drive_;
        EXPECT_TRUE(g.until(SCENE_HOME));
        SaveManage::getInstance()->setBoolSave(IS_NEW, newPlayer);
        EntityMgr::getInstance()->player->curModeId = mode;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(g.until(SCENE_GAME));
        g.h().frames(1);
        form_ = g.form<GameForm>(WINDOW_GAME);
        EXPECT_TRUE(drive.tap(std::string("Image_light_off")));
        drive.wait(4);
        return form_;
    }

    std::unique_ptr<ScriptDriver> drive_;
};

class StuckOnTheGameScreen : public StuckChild, public ::testing::WithParamInterface<int> {};

TEST_P(StuckOnTheGameScreen, TheHandShowsAToolWithWorkAndFollowingItMovesTheTreatmentOn) {
    ASSERT_NE(enterAsReturningPlayer(GetParam()), nullptr);
    ScriptDriver& drive = *drive_;
    drive.wait(StuckHint::kShowAfter - 0.5);
    EXPECT_FALSE(drive.dump().HasMember("hint")) << "too early";

    // Stuck at the start, then again after a first treated target.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        drive.wait(round == 0 ? 15 - (StuckHint::kShowAfter - 0.5) : 15);
        const rapidjson::Document& s = drive.dump();
        const std::optional<Shown> hint = hintOf(s);
        ASSERT_TRUE(hint.has_value()) << "no hint after 15 s";
        ASSERT_NO_FATAL_FAILURE(expectSound(s, *hint, "game", "tool"));
        EXPECT_TRUE(hint->pulse);
        EXPECT_TRUE(followTool(drive, *hint, "game")) << "tool " << hint->tool << ", target " << hint->target;
        EXPECT_FALSE(drive.dump().HasMember("hint")) << "the hint stays after progress";
        drive.wait(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Treatments, StuckOnTheGameScreen, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) { return "mode" + std::to_string(i.param); });

TEST_F(StuckChild, ANewPlayersFirstUseFingerAndTheOpenMenuKeepTheHintAway) {
    // One hand at a time: a new player's sprayer finger is the hint.
    ASSERT_NE(enterAsReturningPlayer(0, true), nullptr);
    drive_->wait(15);
    const rapidjson::Document& s = drive_->dump();
    ASSERT_TRUE(s["game"].HasMember("hint"));
    EXPECT_STREQ(s["game"]["hint"]["on"].GetString(), "Image_penshuiqi");
    EXPECT_FALSE(s.HasMember("hint"));

    // The open menu: the wait does not count while it is open.
    ASSERT_NE(enterAsReturningPlayer(0), nullptr);
    ScriptDriver& drive = *drive_;
    drive.wait(3);
    ASSERT_TRUE(drive.tap(std::string("Button_open")));
    drive.wait(15);
    ASSERT_TRUE(drive.dump()["menu"]["open"].GetBool());
    EXPECT_FALSE(drive.dump().HasMember("hint"));
    ASSERT_TRUE(drive.tap(std::string("Button_close")));
    drive.wait(2);
    EXPECT_FALSE(drive.dump().HasMember("hint")) << "the time with the menu open counted";
    drive.wait(3);
    EXPECT_TRUE(drive.dump().HasMember("hint"));
}

TEST_F(StuckChild, TheCrownIsNeverShownWhileThePliersOrTheClipHaveWorkAndABlinkedToolComesFirst) {
    ASSERT_NE(enterAsReturningPlayer(5), nullptr);
    GameForm* f = form_;
    f->blinkTool(ITEM_QIANZI, true);
    std::optional<HintStep> step = f->nextToolStep();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->tool, ITEM_QIANZI) << "the blinked tool before the sprayer left of it";
    f->blinkTool(ITEM_QIANZI, false);
    // Every target but the crown's used up: the crown still waits for the pliers' and the clip's.
    for (ItemWidget& tool : f->tools()) {
        for (MonsterWidget* m : tool.getTargets())
            if (m->getRecord() && m->getRecord()->type != ITEM_YATAO) m->setRemaining(0);
    }
    step = f->nextToolStep();
    EXPECT_FALSE(step.has_value()) << "tool " << step->tool;
}

TEST_F(StuckChild, InsideTheToothTheLensDriftsToAHiddenGermThenItsToolComesAndTheDoneViewShowsNothing) {
    ASSERT_NE(enterAsReturningPlayer(0), nullptr);
    ScriptDriver& drive = *drive_;
    post("InsideFormOpen");
    drive.wait(0.5);
    auto* inside = run_.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(inside, nullptr);

    bool lensShown = false, toolFollowed = false;
    for (int round = 0; round < 4 && !toolFollowed; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        drive.wait(15);
        const rapidjson::Document& s = drive.dump();
        const std::optional<Shown> hint = hintOf(s);
        ASSERT_TRUE(hint.has_value()) << "no hint after 15 s";
        EXPECT_TRUE(hint->pulse);
        const rapidjson::Value* target = targetIn(s["inside"]["targets"], hint->target);
        ASSERT_NE(target, nullptr);
        if (hint->kind == "lens") {
            ASSERT_NO_FATAL_FAILURE(expectSound(s, *hint, "inside", "lens"));
            EXPECT_FALSE((*target)["underLens"].GetBool()) << "the lens goes to a germ it does not show yet";
            EXPECT_FALSE(inside->getLensHint() && inside->getLensHint()->isVisible()) << "two hands";
            lensShown = true;
            dragLikeAChild(drive, hint->from, hint->to);
            drive.up(hint->to);
            const rapidjson::Document& after = drive.dump();
            EXPECT_FALSE(after.HasMember("hint")) << "uncovering the germ is progress";
            const rapidjson::Value* now = targetIn(after["inside"]["targets"], hint->target);
            ASSERT_NE(now, nullptr);
            EXPECT_TRUE((*now)["underLens"].GetBool()) << "the hand led the lens off the germ";
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(expectSound(s, *hint, "inside", "tool"));
        EXPECT_TRUE((*target)["underLens"].GetBool()) << "a tool for a germ the lens hides";
        EXPECT_TRUE(followTool(drive, *hint, "inside")) << "tool " << hint->tool << ", target " << hint->target;
        EXPECT_FALSE(drive.dump().HasMember("hint"));
        toolFollowed = true;
    }
    EXPECT_TRUE(lensShown && toolFollowed);

    // Once every germ is gone the back button shows and nothing is hinted.
    testsupport::treatInnerPage(h(), inside);
    ASSERT_TRUE(inside->getBackButton()->isVisible());
    drive.wait(15);
    EXPECT_FALSE(drive.dump().HasMember("hint"));
}

}  // namespace
