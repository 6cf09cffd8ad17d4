/*
 * Checks keyframe timelines at three levels: sampling a single track at a time, driving a playing
 * action by hand, and playing through the manager frame by frame. A timeline finds its targets by
 * widget name below a root, and the manager finds root and timelines by the layout's file name, so
 * a layout has to be registered before anything in it can be played by name. The fixture supplies
 * the root and one widget, lamp, at (300,300), whose properties the playing tests read back.
 */
#include <cmath>

#include "UiFixture.h"
#include "eng/Action.h"

using namespace eng;
using namespace eng::ui;
using tween::EaseType;

namespace {

// Builds one track. Values are pairs, and properties with a single number, such as opacity or
// rotation, use only x.
TimelineTrack track(const char* widget, TimelineProperty p, std::vector<TimelineKey> keys, bool relative = false) {
    TimelineTrack t;
    t.widget = widget;
    t.property = p;
    t.keys = std::move(keys);
    t.relative = relative;
    return t;
}

TEST(TimelineSample, KeyFramesAreHeldOutsideAndEasedBetween) {
    // The ease belongs to the key that starts a segment, so SineOut shapes the whole way from 0.5
    // to 1.5. Time 1.25 is (1.25 - 0.5) / 1 = 0.75 of that segment, and the last key's Linear has
    // nothing left to shape.
    const auto pos = track("w", TimelineProperty::POSITION,
                           {{0.5f, {0, 0}, EaseType::SineOut}, {1.5f, {100, -50}, EaseType::Linear}});
    // Visibility steps instead of blending: at 0.99 it is still 0, where a blend would give 0.99.
    const auto vis = track("w", TimelineProperty::VISIBLE, {{0, {0, 0}}, {1, {1, 0}}, {2, {0, 0}}});
    struct Case {
        const TimelineTrack* t;
        float time;
        Vec2 want;
    } cases[] = {
        {&pos, 0.f, {0, 0}},          // before the first key
        {&pos, 0.5f, {0, 0}},
        {&pos, 1.0f, Vec2(100, -50) * tween::sineOut(0.5f)},
        {&pos, 1.25f, Vec2(100, -50) * tween::sineOut(0.75f)},
        {&pos, 1.5f, {100, -50}},
        {&pos, 9.f, {100, -50}},      // after the last
        {&vis, 0.99f, {0, 0}},        // visibility holds until the next key
        {&vis, 1.f, {1, 0}},
        {&vis, 1.99f, {1, 0}},
        {&vis, 2.f, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 v = Timeline::sample(*c.t, c.time);
        EXPECT_NEAR(v.x, c.want.x, 1e-4) << c.time;
        EXPECT_NEAR(v.y, c.want.y, 1e-4) << c.time;
    }
}

class TimelineTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = Layout::create();
        root->setName("root");
        scene->addChild(root);
        lamp = Widget::create();
        lamp->setName("lamp");
        lamp->setPosition(300, 300);
        root->addChild(lamp);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    Layout* root = nullptr;
    Widget* lamp = nullptr;
};

TEST_F(TimelineTest, PlaysKeyFramesOnTheNamedWidgets) {
    // The tracks differ in length. The longest sets the duration of 1 s, and the scale track, done
    // at 0.5 s, holds (2,3) until then. The track for the unknown widget must neither stop the
    // others nor keep the timeline from finishing.
    std::vector<TimelineTrack> tracks = {
        track("lamp", TimelineProperty::OPACITY, {{0, {0, 0}, EaseType::QuadIn}, {1, {255, 0}}}),
        track("lamp", TimelineProperty::SCALE, {{0, {1, 1}, EaseType::BackOut}, {0.5f, {2, 3}}}),
        track("lamp", TimelineProperty::ROTATION, {{0, {0, 0}}, {1, {90, 0}}}),
        track("ghost", TimelineProperty::ROTATION, {{0, {0, 0}}, {1, {90, 0}}}),  // no such widget
    };
    Timeline* tl = Timeline::create("fade", tracks);
    TimelineManager::getInstance()->registerLayout("UI_T.json", root, {tl});
    int finished = 0;
    ASSERT_NE(TimelineManager::getInstance()->playActionByName("UI_T.json", "fade", [&] { ++finished; }), nullptr);
    frames(45);  // three quarters of a second
    // QuadIn at 0.75 gives about 0.56 of 255, roughly 143. The loose bounds only ask that the fade
    // is under way.
    EXPECT_GT(lamp->getOpacity(), 0);
    EXPECT_LT(lamp->getOpacity(), 255);
    EXPECT_EQ(finished, 0);
    frames(30);  // past 1 s
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(lamp->getOpacity(), 255);
    EXPECT_FLOAT_EQ(lamp->getScaleX(), 2);
    EXPECT_FLOAT_EQ(lamp->getScaleY(), 3);
    EXPECT_FLOAT_EQ(lamp->getRotation(), 90);
    frames(60);
    EXPECT_EQ(finished, 1);  // once
}

TEST_F(TimelineTest, ValuesAtChosenTimes) {
    Timeline* tl = Timeline::create(
        "t", {track("lamp", TimelineProperty::POSITION, {{0, {0, 0}, EaseType::QuadOut}, {1, {60, 120}}}),
              track("lamp", TimelineProperty::OPACITY, {{0, {255, 0}}, {1, {55, 0}}})});
    Action* a = tl->play(root);
    ASSERT_NE(a, nullptr);
    // No frames run here: the test sets the progress itself, so the values do not depend on frame
    // timing. At 0.5, quadOut is 0.75, which puts the lamp at (45,90), and the opacity, without an
    // ease of its own, runs evenly to 155.
    auto* body = static_cast<ActionInterval*>(a);
    for (float t : {0.25f, 0.5f, 0.9f}) {
        body->update(t);  // the timeline's progress, 0..1 of its second
        EXPECT_NEAR(lamp->getPositionX(), 60 * tween::quadOut(t), 1e-3) << t;
        EXPECT_NEAR(lamp->getPositionY(), 120 * tween::quadOut(t), 1e-3) << t;
        EXPECT_EQ(lamp->getOpacity(), uint8_t(std::lround(255 - 200 * t))) << t;
    }
}

TEST_F(TimelineTest, RelativePositionsMoveFromWhereTheWidgetIsAndLoopsNeverFinish) {
    Timeline* tl = Timeline::create(
        "slide", {track("lamp", TimelineProperty::POSITION, {{0, {0, 0}}, {0.5f, {50, 0}}}, true)}, true);
    TimelineManager::getInstance()->registerLayout("UI_T.json", root, {tl});
    int finished = 0;
    ASSERT_NE(TimelineManager::getInstance()->playActionByName("UI_T.json", "slide", [&] { ++finished; }), nullptr);
    float maxX = 0;
    // A pass takes 30 frames, so 100 frames cover three passes and a third. If offsets piled up,
    // the third pass would reach 450 instead of 350.
    for (int i = 0; i < 100; ++i) {  // three passes and more
        frame();
        maxX = std::max(maxX, lamp->getPositionX());
        EXPECT_GE(lamp->getPositionX(), 300);
    }
    EXPECT_LE(maxX, 350.001f);  // each pass starts from the first base, offsets do not pile up
    // Frames sample the path about 1.7 units apart, so the peak may fall short of 350 but must
    // come close.
    EXPECT_GT(maxX, 340.f);
    EXPECT_EQ(finished, 0);
    TimelineManager::getInstance()->stopActionByName("UI_T.json", "slide");
    const float x = lamp->getPositionX();
    frames(10);
    // Stopping leaves the lamp where it was; it does not return to its base.
    EXPECT_EQ(lamp->getPositionX(), x);
}

TEST_F(TimelineTest, UnknownNamesFailAndGoneRootsAreForgotten) {
    Timeline* tl = Timeline::create("a", {track("lamp", TimelineProperty::VISIBLE, {{0, {0, 0}}})});
    TimelineManager::getInstance()->registerLayout("UI_T.json", root, {tl});
    {
        engtest::LogCapture logs;
        // Both lookups can fail on their own: first an unknown timeline in a known layout, then an
        // unknown layout. Each returns null and logs one error.
        EXPECT_EQ(TimelineManager::getInstance()->playActionByName("UI_T.json", "b"), nullptr);
        EXPECT_EQ(TimelineManager::getInstance()->playActionByName("UI_X.json", "a"), nullptr);
        EXPECT_EQ(logs.errors(), 2);
    }
    // A widget removed while its timeline plays stays alive until the timeline lets go.
    ASSERT_NE(TimelineManager::getInstance()->playActionByName("UI_T.json", "a"), nullptr);
    lamp->removeFromParent();
    frames(2);
    // Losing a child does not unregister the layout; only the root's own removal does, and its
    // timelines go with it.
    EXPECT_EQ(TimelineManager::getInstance()->getRoot("UI_T.json"), root);
    root->removeFromParent();
    frames(2);
    EXPECT_EQ(TimelineManager::getInstance()->getRoot("UI_T.json"), nullptr);
    EXPECT_EQ(TimelineManager::getInstance()->getTimeline("UI_T.json", "a"), nullptr);
}

}  // namespace
