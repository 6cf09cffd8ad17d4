// The football treatment's shake wait on a host without a motion sensor (the headless runner): the
// phone in the mouth is shaken by hand, taps or a drag on it as drawn, and a child who does nothing
// is shown how; the treatment then goes on as after a sensor shake.
#include <rapidjson/document.h>

#include <functional>
#include <optional>

#include "Entity/Item.h"
#include "support/Treatment.h"

namespace {

using testsupport::findTarget;
using testsupport::findTool;
using testsupport::ScriptDriver;

constexpr int kFootball = 5;
constexpr int kFrontPliers = 501;  // the pliers' target on tooth 2: the shake comes as they dock
constexpr int kGapAfter = 511;     // the gap the clip fills, shown once that tooth is out

// A child's tap: the finger lands, slides a little and lifts.
void childTap(ScriptDriver& d, eng::Vec2 at) {
    d.down(at);
    d.move(at + eng::Vec2(4, -3));
    d.up(at + eng::Vec2(5, -4));
}

class ShakeWaitTest : public testsupport::GameScreenTest {
protected:
    // The football treatment on the game's own configuration, the lamp on, the pliers docked on
    // the front tooth and the finger lifted: the phone shows and the screen waits. Null when it did
    // not get there.
    GameForm* startWait(OrbJniDesktop::Answers host = {}) {
        GameForm* f = enter(kFootball, "", std::move(host));
        if (!f) return nullptr;
        drive_.emplace(h());
        const bool waiting = testsupport::bringThePhone(*drive_, f);
        page_ = EntityMgr::getInstance()->player->getCurrPage();
        return waiting ? f : nullptr;
    }
    ScriptDriver& drive() { return *drive_; }
    // Where the phone stands: in the middle of what the window shows.
    static eng::Vec2 phone() {
        const eng::Size vis = eng::Director::getInstance()->getVisibleSize();
        return {0.5f * vis.width, 0.5f * vis.height};
    }
    // The treatment goes on after the shake: the pliers pull the tooth and hand back the screen,
    // and the gap the clip fills comes into play.
    void expectTheTreatmentGoesOn(GameForm* f) {
        // The pulled tooth leaves once its animation has played.
        auto pulling = [&] { return f->getTargetState() != TARGET_NORMAL || findTarget(drive().dump(), page_, kFrontPliers); };
        for (int i = 0; i < 40 && pulling(); ++i) drive().wait(0.25);
        const rapidjson::Document& s = drive().dump();
        EXPECT_EQ(s["game"]["targetState"].GetInt(), TARGET_NORMAL);
        EXPECT_EQ(findTarget(s, page_, kFrontPliers), nullptr) << "the front tooth is still there";
        const rapidjson::Value* gap = findTarget(s, page_, kGapAfter);
        ASSERT_NE(gap, nullptr);
        EXPECT_TRUE((*gap)["valid"].GetBool());
        EXPECT_TRUE((*gap)["visible"].GetBool());
    }

    std::optional<ScriptDriver> drive_;
    int page_ = -1;
};

// Gestures on the phone while it waits: which end the wait. Taps land around the phone as a child's
// do; the drag goes across it and back, staying on the picture.
TEST_F(ShakeWaitTest, TapsOrARubOnThePhoneEndTheWaitAndOthersDoNot) {
    struct Case {
        const char* what;
        std::function<void(ScriptDriver&, eng::Vec2)> play;
        bool ends;
    };
    const Case cases[] = {
        {"three taps with a wobble",
         [](ScriptDriver& d, eng::Vec2 p) {
             for (eng::Vec2 off : {eng::Vec2(-12, 8), eng::Vec2(10, -15), eng::Vec2(4, 20)}) {
                 childTap(d, p + off);
                 d.wait(0.4);
             }
         },
         true},
        {"three taps at the phone's edge, a finger's width out",
         [](ScriptDriver& d, eng::Vec2 p) {
             for (int i = 0; i < 3; ++i) {
                 childTap(d, p + eng::Vec2(85, -100));
                 d.wait(0.3);
             }
         },
         true},
        {"a drag back and forth across it",
         [](ScriptDriver& d, eng::Vec2 p) {
             d.down(p);
             float x = 0;
             for (float to : {60.0f, -60.0f, 60.0f, -60.0f, 0.0f}) {
                 while (x != to) {
                     x += to > x ? 10.0f : -10.0f;
                     d.move(p + eng::Vec2(x, 0.3f * x));
                 }
             }
             d.up(p);
         },
         true},
        {"three taps too slow",
         [](ScriptDriver& d, eng::Vec2 p) {
             for (int i = 0; i < 3; ++i) {
                 childTap(d, p);
                 d.wait(2.0);
             }
         },
         false},
        {"three quick taps beside the mouth",
         [](ScriptDriver& d, eng::Vec2 p) {
             for (int i = 0; i < 3; ++i) {
                 childTap(d, p + eng::Vec2(230, -60));
                 d.wait(0.3);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameForm* f = startWait();
        ASSERT_NE(f, nullptr) << "the pliers never brought the phone";
        c.play(drive(), phone());
        drive().wait(0.2);
        EXPECT_EQ(f->isWaitingForShake(), !c.ends) << drive().script();
        if (c.ends) {
            expectTheTreatmentGoesOn(f);
        } else {
            EXPECT_EQ(drive().dump()["game"]["targetState"].GetInt(), TARGET_SHAKE);
            drive().shake();  // the runner's shake still ends it
            EXPECT_FALSE(f->isWaitingForShake());
        }
    }
}

// A child who does nothing while the phone waits: after a while a hand taps the phone, later the
// phone rocks and its ring pulses; the state says where. Doing what the hand shows ends the wait.
TEST_F(ShakeWaitTest, AStuckChildIsShownToTapThePhoneAndFollowingItEndsTheWait) {
    GameForm* f = startWait();
    ASSERT_NE(f, nullptr) << "the pliers never brought the phone";
    drive().wait(4);
    EXPECT_FALSE(drive().dump().HasMember("hint")) << "no hint in the first seconds";
    drive().wait(11);
    const rapidjson::Document& s = drive().dump();
    ASSERT_TRUE(s.HasMember("hint"));
    const rapidjson::Value& hint = s["hint"];
    EXPECT_STREQ(hint["kind"].GetString(), "shake");
    EXPECT_EQ(hint["tool"].GetInt(), ITEM_QIANZI);
    EXPECT_EQ(hint["target"].GetInt(), kFrontPliers);
    EXPECT_TRUE(hint["pulse"].GetBool());
    const eng::Vec2 at(hint["x"].GetDouble(), hint["y"].GetDouble());
    EXPECT_NEAR(at.x, phone().x, 2.0);
    EXPECT_NEAR(at.y, phone().y, 2.0);
    // The one hand on screen is the phone's: a new player's first-use finger on a tool that takes no
    // touch now is put away.
    EXPECT_FALSE(s["game"].HasMember("hint"));

    // A counted tap is progress: the hint goes. Two more where it was end the wait.
    childTap(drive(), at);
    EXPECT_FALSE(drive().dump().HasMember("hint"));
    EXPECT_TRUE(f->isWaitingForShake());
    for (int i = 0; i < 2; ++i) {
        drive().wait(0.4);
        childTap(drive(), at);
    }
    EXPECT_FALSE(f->isWaitingForShake());
    EXPECT_EQ(f->getShakeHint(), nullptr);
    expectTheTreatmentGoesOn(f);
}

// On a host with a motion sensor the device itself is shaken: taps on the phone do not count, the
// hint's hand rocks beside the phone instead of tapping it, and a shake ends the wait.
TEST_F(ShakeWaitTest, WithASensorTheHintShowsAShakeAndTapsDoNotCount) {
    GameForm* f = startWait({{"hasAccelerometer", true}});
    ASSERT_NE(f, nullptr) << "the pliers never brought the phone";
    drive().wait(15);
    ASSERT_NE(f->getShakeHint(), nullptr);
    ASSERT_TRUE(f->getShakeHint()->shown().has_value());
    EXPECT_FALSE(f->getShakeHint()->shown()->byTaps);
    for (int i = 0; i < 3; ++i) {
        childTap(drive(), phone());
        drive().wait(0.3);
    }
    EXPECT_TRUE(f->isWaitingForShake());
    drive().shake();
    EXPECT_FALSE(f->isWaitingForShake());
    expectTheTreatmentGoesOn(f);
}

}  // namespace
