/*
 * Checks skeletons built from a JSON description and an atlas: loading, hit testing, track
 * playback, bone and slot timelines, drawing and malformed input. Most tests create the sample
 * skeleton, set an animation on track 0 and step time by hand with update(seconds), then read the
 * bones, slots, track entry or recorded events. Since setAnimation is followed by update before a
 * pose is read, expected positions depend on the exact sum of the steps. Error counts come from a
 * LogCapture, which sees the lines logged while it is in scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "eng/NullRenderer.h"
#include "eng/Skeleton.h"

using namespace eng;

namespace {

class SkeletonTest : public engtest::AnimFixture {
protected:
    // The null check here does not stop the test: a failed load is reported, but the null pointer
    // is still returned. Callers that go on without an ASSERT rely on the sample files being
    // present.
    Skeleton* makeSample() {
        Skeleton* s = Skeleton::createWithFile("spine/sample.json", "spine/sample.atlas");
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Puts the three kinds of event into one list, so a test can compare the order between kinds
    // as well as the count. The listeners capture the fixture, so the skeleton must not be updated
    // after the fixture is gone.
    void record(Skeleton* s) {
        s->setStartListener([this](TrackEntry* e) { events.push_back("start:" + e->getAnimationName()); });
        s->setCompleteListener([this](TrackEntry* e) { events.push_back("complete:" + e->getAnimationName()); });
        s->setEndListener([this](TrackEntry* e) { events.push_back("end:" + e->getAnimationName()); });
    }
    std::vector<std::string> events;
};

TEST_F(SkeletonTest, LoadsSampleWithoutErrors) {
    engtest::LogCapture log;
    Skeleton* s = makeSample();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.errors(), 0) << log.all();
    EXPECT_EQ(s->getSlots().size(), 3u);
    ASSERT_NE(s->findSlot("collision"), nullptr);
    EXPECT_EQ(s->findSlot("collision")->getAttachment()->kind, SkeletonAttachmentData::Kind::BoundingBox);
    EXPECT_EQ(s->findSlot("nope"), nullptr);
    // Read without any update call, so world transforms must already be computed for the setup
    // pose when creation returns.
    EXPECT_NEAR(s->findBone("star")->world.tx, 60, 1e-4);
    EXPECT_NEAR(s->findBone("star")->world.ty, 100, 1e-4);

    EXPECT_EQ(Skeleton::createWithFile("spine/none.json", "spine/sample.atlas"), nullptr);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("spine/none.json"));
}

// The start sign's hit area: the "collision" polygon as posed by the first frame of "chuxian" (the
// sign at half scale, so the triangle is (-30,85) (30,85) (0,115) in the node's space).
TEST_F(SkeletonTest, PointInBoundingBoxPolygon) {
    Skeleton* s = makeSample();
    s->setPosition(200, 300);
    s->setAnimation(0, "chuxian", false);
    // A zero step applies the first key frame without moving time, which gives the half-scale pose
    // that the points below are chosen for.
    s->update(0);
    // Above the base at y 85, a point is inside when |x| < 115 - y. For (25,86) the limit is 29,
    // so it is inside; for (-29,90) the limit is 25, so it is outside although it lies within the
    // triangle's bounding rectangle.
    struct Case { Vec2 local; bool inside; };
    const Case cases[] = {
        {{0, 95}, true},   {{25, 86}, true},   {{-24, 88}, true}, {{0, 120}, false},
        {{-29, 90}, false}, {{0, 80}, false},  {{31, 86}, false}, {{0, 114}, true},
    };
    SkeletonBounds bounds;
    bounds.update(*s, true);
    const std::vector<Vec2>* poly = bounds.getPolygon("collision", "collision");
    ASSERT_NE(poly, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local.x) + "," + std::to_string(c.local.y));
        EXPECT_EQ(Skeleton::polygonContainsPoint(*poly, c.local), c.inside);
        // The skeleton's own test takes a point in its parent's space, hence the added node
        // position (200,300). The polygon and the bounds work in the node's space and take the
        // local point as it is.
        EXPECT_EQ(s->containsPoint("collision", c.local + Vec2(200, 300)), c.inside);
        EXPECT_EQ(bounds.containsPoint(c.local) != nullptr, c.inside);
    }
    EXPECT_FALSE(s->containsPoint("sign", Vec2(200, 395)));  // a region attachment has no polygon
    EXPECT_FALSE(s->containsPoint("nope", Vec2(200, 395)));

    // The bounds taken once do not follow the sign as it grows to full size.
    s->update(0.5f);
    // Local y is 425 - 300 = 125, above the half-scale tip at 115, so this point can hit only when
    // the current, grown pose is used. The next check asks the older bounds about the same local
    // point and must miss.
    EXPECT_TRUE(s->containsPoint("collision", Vec2(200, 425)));
    EXPECT_EQ(bounds.containsPoint(Vec2(0, 125)), nullptr);
}

// set + add on one track: the queued loop starts when the first entry reaches its end, and the
// complete listener runs once per completion, also for several loops in one update.
TEST_F(SkeletonTest, TrackCompletionAndQueue) {
    Skeleton* s = makeSample();
    record(s);
    s->setAnimation(0, "chuxian", false);
    s->addAnimation(0, "xunhuan", true, 0);
    s->update(0);
    s->update(0.6f);
    s->update(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start:chuxian", "complete:chuxian", "end:chuxian", "start:xunhuan",
                                                "complete:xunhuan", "complete:xunhuan"}));
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "xunhuan");
    // The steps add up to 2.6 s and the first entry uses 0.5 s of them, so the overshoot is
    // carried into the queued entry instead of being dropped. The track time also keeps growing
    // across loops: it reads 2.1 after two completions and is not wrapped to the loop length.
    EXPECT_NEAR(s->getCurrent(0)->getTrackTime(), 2.1f, 1e-4);
}

// The home screen's flow: a one-shot "start" set over the idle loop; its completion is seen once,
// with "start" still the current entry, and the listener may replace the animation.
TEST_F(SkeletonTest, OneShotCompletesOnceAndListenerMaySetAnimation) {
    Skeleton* s = makeSample();
    s->setAnimation(0, "xunhuan", true);
    s->update(0.2f);
    int startDone = 0;
    s->setCompleteListener([&](TrackEntry* e) {
        // The idle loop reports its completions to this same listener, so the name check keeps
        // them out of the count. It also proves that the finished entry is still current while the
        // listener runs.
        if (e->getTrackIndex() == 0 && s->getCurrent(0)->getAnimationName() == "start") {
            ++startDone;
            // Replaces the current entry from inside its own callback, so update must cope with
            // the track changing under it.
            s->setAnimation(0, "xunhuan", true);
        }
    });
    s->setAnimation(0, "start", false);
    for (int i = 0; i < 60; ++i) s->update(1.f / 60.f);
    EXPECT_EQ(startDone, 1);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "xunhuan");

    engtest::LogCapture log;
    // An unknown name gives null and one logged error per call, and the track keeps playing what
    // it had.
    EXPECT_EQ(s->setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(s->addAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(log.errors(), 2);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "xunhuan");
}

TEST_F(SkeletonTest, BoneAndSlotTimelines) {
    Skeleton* s = makeSample();
    s->setAnimation(0, "start", false);
    struct Case { float time; float signY; bool starShown; };
    // Times are absolute from the start of the animation, while update takes a step, so the loop
    // passes the difference from the previous case: 0.1, then 0.2, then 0.3. The cases must stay
    // in rising order.
    const Case cases[] = {{0.1f, 116, true}, {0.3f, 140, false}, {0.6f, 100, false}};
    float now = 0;
    s->update(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        s->update(c.time - now);
        now = c.time;
        EXPECT_NEAR(s->findBone("sign")->world.ty, c.signY, 1e-3);
        EXPECT_EQ(s->findSlot("star")->getAttachment() != nullptr, c.starShown);
    }
    // Colour keys: the star fades out over "xunhuan".
    s->setAttachment("star", "star");
    s->setAnimation(0, "xunhuan", true);
    s->update(0.5f);
    // Half a second into the loop the alpha is half of 255, with a tolerance of 1 for rounding.
    EXPECT_NEAR(s->findSlot("star")->color.a, 128, 1);
}

TEST_F(SkeletonTest, DrawsSlotsInOrderBatchedByTextureAndBlend) {
    Skeleton* s = makeSample();
    s->update(0);
    NullRenderer r;
    r.beginFrame();
    s->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    // Three slots give two quads, one for the sign and one for the star.
    EXPECT_EQ(r.getStats().quads, 2u);      // the polygon draws nothing
    EXPECT_EQ(r.getStats().drawCalls, 2u);  // the star is additive: a blend change
    s->setAttachment("star", "");
    r.beginFrame();
    s->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    // The statistics cover one frame: a running total over both frames would be 3 here.
    EXPECT_EQ(r.getStats().quads, 1u);
}

// In every case the damage is local: data, skeleton and update still work, and the log gets one
// line with the path of the bad field.
TEST_F(SkeletonTest, BadDataIsReportedAndSurvived) {
    struct Case { const char* what; const char* json; const char* atlas; const char* field; };
    const Case cases[] = {
        {"slot on unknown bone", R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"ghost"}]})", "", "slots[0].bone"},
        {"unknown slot in animation",
         R"({"bones":[{"name":"r"}],"animations":{"a":{"slots":{"ghost":{}}}}})", "", "animations.a.slots.ghost"},
        {"keys out of order",
         R"({"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{"rotate":[{"time":1},{"time":0}]}}}}})", "",
         "animations.a.bones.r.rotate"},
        {"polygon too short",
         R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r"}],"attachments":{"s":{"b":{"type":"boundingbox","vertices":[0,0,1,1]}}}})",
         "", "attachments.s.b.vertices"},
        {"region not in atlas",
         R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r","attachment":"p"}],"attachments":{"s":{"p":{"region":"ghost"}}}})",
         "", "attachments.s.p.region"},
        {"atlas frame missing", R"({"bones":[{"name":"r"}]})", "frame a ghost.png", "ghost.png"},
        {"atlas nonsense", R"({"bones":[{"name":"r"}]})", "region a -1 0 x", "region"},
        {"parent unknown", R"({"bones":[{"name":"r","parent":"ghost"}]})", "", "bones[0].parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engtest::LogCapture log;
        auto data = readSkeletonData(c.json, c.atlas, "bad.json", "bad.atlas", 1);
        ASSERT_NE(data, nullptr);
        Skeleton* s = Skeleton::createWithData(data);
        ASSERT_NE(s, nullptr);
        // Several cases define no animation, and indexing the empty list would be undefined. Where
        // there is one, it is played so that the timelines left after the bad part are really
        // applied.
        if (!data->animations.empty()) s->setAnimation(0, data->animations[0].name, true);
        s->update(0.5f);
        // The count covers reading, creation and the update together, so a fault reported at load
        // must not be reported again during playback.
        EXPECT_EQ(log.errors(), 1) << log.all();
        EXPECT_TRUE(log.contains(c.field)) << log.all();
    }
    engtest::LogCapture log;
    // Some input leaves nothing to build on: a skeleton without bones and text that is not JSON
    // both give null, with one error each.
    EXPECT_EQ(readSkeletonData("{\"bones\":[]}", "", "empty.json", "", 1), nullptr);
    EXPECT_EQ(readSkeletonData("nonsense", "", "junk.json", "", 1), nullptr);
    EXPECT_EQ(log.errors(), 2);
}

}  // namespace
