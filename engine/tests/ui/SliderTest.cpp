/*
 * Drives one slider by touches and by direct sets, then compares the percents and events that come
 * out. The fixture's listener fills two logs: events takes the kind of each event, seen the
 * percent read during a change event. Touch tests check those logs, the test of code sets also
 * asks the slider itself, and the last test measures the drawn quads.
 */
#include "UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class SliderTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The frames must be in the sheet cache before the PLIST loads below look them up by name.
        addFrame("bar.png", 200, 20, {90, 90, 90, 255});
        addFrame("fill.png", 200, 20, {250, 200, 0, 255});
        addFrame("ball.png", 30, 30, {255, 255, 255, 255});
        slider = Slider::create();
        ASSERT_TRUE(slider->loadBarTexture("bar.png", TextureResType::PLIST));
        ASSERT_TRUE(slider->loadProgressBarTexture("fill.png", TextureResType::PLIST));
        ASSERT_TRUE(slider->loadSlidBallTextures("ball.png", "", "", TextureResType::PLIST));
        slider->setPosition(320, 480);  // bar from x 220 to 420
        scene->addChild(slider);
        slider->addEventListener([this](Ref*, Slider::EventType t) {
            events.push_back(t);
            // Read inside the callback, so seen also proves that the new percent is in place
            // before listeners run.
            if (t == Slider::EventType::ON_PERCENTAGE_CHANGED) seen.push_back(slider->getPercent());
        });
    }
    Slider* slider = nullptr;
    std::vector<Slider::EventType> events;
    std::vector<int> seen;
};

// A press maps x to (x - 220) / 200 and rounds: 271 gives 25.5, reported as 26.
TEST_F(SliderTest, APressSetsThePercentUnderTheFinger) {
    struct Case {
        float x;
        int percent;
    } cases[] = {{220, 0}, {320, 50}, {370, 75}, {420, 100}, {210, 0}, {430, 100}, {271, 26}};
    for (const Case& c : cases) {
        seen.clear();
        tap({c.x, 485});
        ASSERT_EQ(seen.size(), 1u) << c.x;
        EXPECT_EQ(seen[0], c.percent) << c.x;
    }
    seen.clear();
    tap({320, 520});  // above the ball: not the slider's
    EXPECT_TRUE(seen.empty());
}

TEST_F(SliderTest, ADragReportsEachChangeAndTheRelease) {
    down({220, 480});
    move({270, 480});
    move({270, 490});  // no horizontal change: no event
    move({520, 480});  // past the end: clamped
    up({520, 480});
    using E = Slider::EventType;
    // x 270 is 50 of 200 units, hence 25. The release at 520 finds the percent already at 100 and
    // adds no change event.
    const std::vector<E> want = {E::ON_SLIDEBALL_DOWN, E::ON_PERCENTAGE_CHANGED, E::ON_PERCENTAGE_CHANGED,
                                 E::ON_PERCENTAGE_CHANGED, E::ON_SLIDEBALL_UP};
    EXPECT_EQ(events, want);
    EXPECT_EQ(seen, (std::vector<int>{0, 25, 100}));
}

TEST_F(SliderTest, CodeSetsArePlainAndClamped) {
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
    // The percent counts up to the maximum and is not rescaled: 7 of 10 reads back as 7.
    slider->setMaxPercent(10);
    slider->setPercent(7);
    EXPECT_EQ(slider->getPercent(), 7);
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, TurnedAQuarterItRunsFromTopToBottom) {
    slider->setRotation(90);  // clockwise: the left end is now at the top (y 580)
    struct Case {
        float y;
        int percent;
    } cases[] = {{580, 0}, {530, 25}, {480, 50}, {380, 100}};
    for (const Case& c : cases) {
        seen.clear();
        tap({322, c.y});
        ASSERT_EQ(seen.size(), 1u) << c.y;
        EXPECT_EQ(seen[0], c.percent) << c.y;
    }
}

TEST_F(SliderTest, TheProgressBarIsCutAtThePercent) {
    uitest::RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    slider->setPercent(30);
    frame();
    ASSERT_EQ(rec.draws.size(), 3u);  // bar, progress, ball
    const Quad& fill = rec.draws[1].quad;
    EXPECT_NEAR(fill.bl.pos.x, 220, 1e-3);
    EXPECT_NEAR(fill.br.pos.x, 280, 1e-3);
    // The fill is cut, not squeezed: it ends at 220 + 0.3 * 200 = 280, and its texture span
    // shrinks by the same factor.
    EXPECT_NEAR(fill.br.u - fill.bl.u, 0.3f * (rec.draws[0].quad.br.u - rec.draws[0].quad.bl.u), 1e-4);
    const Quad& ball = rec.draws[2].quad;
    EXPECT_NEAR((ball.bl.pos.x + ball.br.pos.x) / 2, 280, 1e-3);
    Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
