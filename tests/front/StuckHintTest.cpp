// The hint that grows while a child is stuck, on the running game's home scene with a planner of the
// test's own: when it shows, when it pulses, what it writes, and that progress, pausing and an empty
// plan take it away.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>

#include "GUI/Game/Shared/StuckHint.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "front/FrontTestSupport.h"

namespace {

using fronttest::FrontTest;

class StuckHintTest : public FrontTest {
protected:
    StuckHint* make() {
        bootHome();
        hint_ = StuckHint::create([this]() -> std::optional<HintStep> {
            ++plans_;
            return step_;
        });
        eng::Director::getInstance()->getRunningScene()->addChild(hint_, 100);
        return hint_;
    }
    // The hint's part of the state, parsed ({} while nothing shows).
    rapidjson::Document state() const {
        rapidjson::StringBuffer buf;
        StateJson w(buf);
        w.StartObject();
        hint_->writeState(w);
        w.EndObject();
        rapidjson::Document d;
        d.Parse(buf.GetString());
        return d;
    }
    void seconds(double s) { run_.h().seconds(s); }

    StuckHint* hint_ = nullptr;
    std::optional<HintStep> step_;
    int plans_ = 0;
};

TEST_F(StuckHintTest, GrowsWithTheWaitAndGoesWithProgress) {
    StuckHint* h = make();
    eng::Node* phone = eng::Node::create();
    eng::Director::getInstance()->getRunningScene()->addChild(phone);
    step_ = HintStep{HintStep::Kind::Tool, 4, 17, "", eng::Vec2(100, 200), eng::Vec2(300, 600), phone};

    seconds(StuckHint::kShowAfter - 0.2);
    EXPECT_FALSE(h->shown());
    EXPECT_EQ(plans_, 0) << "nobody is asked before the child is stuck";
    EXPECT_TRUE(state().ObjectEmpty());
    seconds(0.4);
    ASSERT_TRUE(h->shown());
    EXPECT_FALSE(h->isPulsing());
    rapidjson::Document s = state();
    ASSERT_TRUE(s.HasMember("hint"));
    EXPECT_STREQ(s["hint"]["kind"].GetString(), "tool");
    EXPECT_EQ(s["hint"]["tool"].GetInt(), 4);
    EXPECT_EQ(s["hint"]["target"].GetInt(), 17);
    EXPECT_DOUBLE_EQ(s["hint"]["x"].GetDouble(), 300);
    EXPECT_DOUBLE_EQ(s["hint"]["y"].GetDouble(), 600);
    EXPECT_FALSE(s["hint"]["pulse"].GetBool());

    // The step is asked for again each cycle, and the second stage pulses and rocks the subject.
    seconds(StuckHint::kPulseAfter - StuckHint::kShowAfter);
    EXPECT_GE(plans_, 2);
    EXPECT_TRUE(h->isPulsing());
    EXPECT_TRUE(state()["hint"]["pulse"].GetBool());
    seconds(0.1);
    EXPECT_NE(phone->getRotation(), 0.0f) << "the subject rocks";

    // Progress takes it all away, puts the subject back and starts the wait again.
    h->progressed();
    EXPECT_FALSE(h->shown());
    EXPECT_EQ(phone->getRotation(), 0.0f);
    EXPECT_EQ(phone->getScale(), 1.0f);
    seconds(StuckHint::kShowAfter - 0.5);
    EXPECT_FALSE(h->shown());
}

TEST_F(StuckHintTest, APausedWaitDoesNotCountAndAnEmptyPlanShowsNothing) {
    step_ = HintStep{HintStep::Kind::Lens, 2, 5, "", eng::Vec2(0, 0), eng::Vec2(10, 10), nullptr};
    StuckHint* h = make();
    seconds(4);
    h->setPaused(true);
    seconds(10);
    EXPECT_FALSE(h->shown());
    EXPECT_NEAR(h->idleSeconds(), 4, 0.05);
    h->setPaused(false);
    seconds(2.2);
    ASSERT_TRUE(h->shown());
    EXPECT_STREQ(state()["hint"]["kind"].GetString(), "lens");
    // Pausing while shown hides it at once.
    h->setPaused(true);
    EXPECT_FALSE(h->shown());
    h->setPaused(false);

    // Nothing left to do: nothing shows, and the screen is asked again later.
    step_.reset();
    const int before = plans_;
    seconds(3);
    EXPECT_FALSE(h->shown());
    EXPECT_GT(plans_, before);
}

}  // namespace
