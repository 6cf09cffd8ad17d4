#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "eng/Armature.h"
#include "eng/NullRenderer.h"
#include "eng/Sprite.h"

using namespace eng;

namespace {

constexpr const char* kSample = "Ani/Sample/Sample.ExportJson";

class ArmatureTest : public engtest::AnimFixture {
protected:
    Armature* makeSample() {
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kSample));
        Armature* a = Armature::create("Sample");
        EXPECT_NE(a, nullptr);
        return a;
    }
    // Events as text, in the order they arrive.
    void record(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType t, const std::string& id) {
            const char* k = t == MovementEventType::START ? "START" : t == MovementEventType::COMPLETE ? "COMPLETE" : "LOOP";
            events.push_back(std::string(k) + ":" + id);
        });
        a->getAnimation()->setFrameEventCallFunc(
            [this](Bone* b, const std::string& ev, int, int) { events.push_back(b->getBoneName() + "." + ev); });
    }
    std::vector<std::string> events;
};

TEST_F(ArmatureTest, RegistersOnceAndCreatesByName) {
    engtest::LogCapture log;
    Armature* a = makeSample();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kSample));  // second time: no-op
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
    EXPECT_EQ(a->getAnimation()->getMovementDuration("move"), 31);
    EXPECT_NE(a->getBone("eye"), nullptr);
    EXPECT_EQ(a->getBone("arm")->getParentBone(), a->getBone("body"));
    EXPECT_EQ(a->getBone("nope"), nullptr);
    EXPECT_EQ(log.errors(), 0) << log.all();

    EXPECT_EQ(Armature::create("NoSuchArmature"), nullptr);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("NoSuchArmature"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Ani/Missing.ExportJson"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Ani/Missing.ExportJson"));
    EXPECT_EQ(log.errors(), 2);  // a missing file is reported once
}

// Key-frame tweening: linear, held ("tween": false) and eased (quadIn) spans, clamped at the end.
TEST_F(ArmatureTest, KeyFrameInterpolation) {
    Armature* a = makeSample();
    struct Case { int frame; float x, rotation, scaleX; int opacity, green; };
    const Case cases[] = {
        {0, 0, 0, 1, 255, 255},      {5, 50, 45, 1.5f, 155, 128},   {10, 100, 90, 2, 55, 0},
        {15, 100, 90, 2, 55, 0},     {20, 50, 90, 2, 55, 0},        {25, 75, 67.5f, 1.75f, 105, 64},
        {30, 150, 0, 1, 255, 255},   {99, 150, 0, 1, 255, 255},
    };
    a->getAnimation()->play("move", 0, 0);
    Bone* body = a->getBone("body");
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        a->getAnimation()->gotoAndPause(c.frame);
        a->updateBoneTransforms();
        EXPECT_NEAR(body->getAnimatedPosition().x, c.x, 1e-3);
        EXPECT_NEAR(body->getAnimatedRotation(), c.rotation, 1e-3);
        EXPECT_NEAR(body->getArmatureTransform().tx, c.x, 1e-3);
        Node* shown = body->getDisplayRenderNode();
        ASSERT_NE(shown, nullptr);
        EXPECT_NEAR(shown->getDisplayedOpacity(), c.opacity, 1);
        EXPECT_NEAR(shown->getDisplayedColor().g, c.green, 1);
        EXPECT_EQ(shown->getDisplayedColor().r, 255);
        // The scale shows in the length of the bone's x axis.
        const AffineTransform& m = body->getArmatureTransform();
        EXPECT_NEAR(std::sqrt(m.a * m.a + m.b * m.b), c.scaleX, 1e-3);
    }
    // Children follow: arm rests at (40, 20) in body space; body at frame 10 is x 100, 90 degrees
    // clockwise, x scale 2, so the arm's origin lands at (120, -80).
    a->getAnimation()->gotoAndPause(10);
    a->updateBoneTransforms();
    Vec2 arm = a->getBone("arm")->getArmatureTransform().apply(Vec2());
    EXPECT_NEAR(arm.x, 120, 1e-3);
    EXPECT_NEAR(arm.y, -80, 1e-3);
}

// One update that spans several loops delivers every frame event and loop completion once, in order.
TEST_F(ArmatureTest, EventsAreDeliveredOnceAcrossLargeSteps) {
    Armature* a = makeSample();
    record(a);
    a->getAnimation()->play("wave");
    a->update(95.f / 60.f);  // 3 whole loops of 30 frames, then 5 frames
    const std::vector<std::string> loop = {"arm.start", "arm.up", "arm.down", "LOOP:wave"};
    std::vector<std::string> want = {"START:wave"};
    for (int i = 0; i < 3; ++i) want.insert(want.end(), loop.begin(), loop.end());
    want.push_back("arm.start");
    EXPECT_EQ(events, want);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 5);

    // A one-shot movement stepped far past its end: its last-frame event and COMPLETE come once.
    events.clear();
    a->getAnimation()->play("blink");
    a->update(10.f);
    a->update(10.f);
    EXPECT_EQ(events, (std::vector<std::string>{"START:blink", "eye.opened", "COMPLETE:blink"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 9);
}

TEST_F(ArmatureTest, LoopSettings) {
    struct Case { const char* movement; int loop; int completes, loopCompletes; };
    const Case cases[] = {
        {"wave", -1, 0, 3},   // the movement's own setting: loops
        {"wave", 0, 1, 0},    // once
        {"move", -1, 1, 0},   // its own setting: once
        {"move", 1, 0, 3},    // any positive count loops for ever
        {"move", 7, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        Armature* a = makeSample();
        int completes = 0, loops = 0;
        a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
            completes += t == MovementEventType::COMPLETE;
            loops += t == MovementEventType::LOOP_COMPLETE;
        });
        a->getAnimation()->play(c.movement, 0, c.loop);
        int duration = a->getAnimation()->getMovementDuration(c.movement);
        for (int f = 0; f < duration * 3 + duration / 2; ++f) a->update(1.f / 60.f);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(loops, c.loopCompletes);
    }
}

// A listener that plays another movement ends the old step: nothing more of the old one arrives.
TEST_F(ArmatureTest, ListenerMayPlayAnotherMovement) {
    Armature* a = makeSample();
    record(a);
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, MovementEventType t, const std::string& id) {
        events.push_back((t == MovementEventType::COMPLETE ? "COMPLETE:" : t == MovementEventType::START ? "START:" : "LOOP:") + id);
        if (t == MovementEventType::LOOP_COMPLETE) arm->getAnimation()->play("blink");
    });
    a->getAnimation()->play("wave");
    a->update(65.f / 60.f);
    a->update(1.f / 60.f);
    EXPECT_EQ(events, (std::vector<std::string>{"START:wave", "arm.start", "arm.up", "arm.down", "LOOP:wave",
                                                "START:blink"}));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "blink");
}

TEST_F(ArmatureTest, PauseResumeStopAndSpeed) {
    Armature* a = makeSample();
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("move", 0, 0);
    a->update(0);  // START
    a->update(5.f / 60.f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
    anim->pause();
    a->update(1.f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
    anim->resume();
    anim->setSpeedScale(2);
    a->update(2.5f / 60.f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 10);
    anim->stop();
    a->update(1.f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 10);
    EXPECT_FALSE(anim->isPlaying());
}

// Blending from the current pose to the new movement over durationTo frames.
TEST_F(ArmatureTest, DurationToBlendsFromCurrentPose) {
    Armature* a = makeSample();
    a->getAnimation()->play("move", 0, 0);
    a->getAnimation()->gotoAndPause(10);  // body x 100
    a->getAnimation()->play("wave", 10);  // body has no key frames in "wave": its rest x is 0
    a->update(0);
    a->update(5.f / 60.f);
    EXPECT_NEAR(a->getBone("body")->getAnimatedPosition().x, 50, 0.5);
    a->update(6.f / 60.f);
    EXPECT_NEAR(a->getBone("body")->getAnimatedPosition().x, 0, 1e-3);
}

TEST_F(ArmatureTest, DisplayChanges) {
    engtest::LogCapture log;
    Armature* a = makeSample();
    Bone* eye = a->getBone("eye");
    ASSERT_EQ(eye->getDisplayCount(), 3);
    a->getAnimation()->play("blink");
    a->update(0);
    a->update(4.f / 60.f);
    EXPECT_EQ(eye->getDisplayIndex(), 1);  // key frame 4 switches to the shut eye

    // Forced: the animation's key frames no longer change it.
    eye->changeDisplayWithIndex(2, true);  // the empty display
    EXPECT_EQ(eye->getDisplayRenderNode(), nullptr);
    a->update(4.f / 60.f);
    EXPECT_EQ(eye->getDisplayIndex(), 2);

    // Replace, append and remove.
    Sprite* extra = Sprite::createWithSpriteFrameName("sample_star.png");
    eye->addDisplay(extra, 9);  // past the end: appended
    EXPECT_EQ(eye->getDisplayCount(), 4);
    EXPECT_EQ(eye->getDisplay(3), extra);
    eye->changeDisplayWithIndex(3, true);
    eye->removeDisplay(0);
    EXPECT_EQ(eye->getDisplayIndex(), 2);
    EXPECT_EQ(eye->getDisplayRenderNode(), extra);
    eye->addDisplay("sample_arm.png", 0);  // replaces the shut eye
    EXPECT_EQ(eye->getDisplayCount(), 3);
    EXPECT_EQ(log.errors(), 0) << log.all();

    eye->changeDisplayWithIndex(7, true);  // no such display: logged, nothing changes
    eye->removeDisplay(-1);
    eye->addDisplay(static_cast<Node*>(nullptr), 0);
    EXPECT_EQ(log.errors(), 3);
    EXPECT_EQ(eye->getDisplayRenderNode(), extra);

    // Tint and opacity of the bone reach the shown display, multiplied with the armature's.
    eye->setColor(Color3B{255, 0, 0});
    a->setOpacity(128);
    a->updateBoneTransforms();
    EXPECT_EQ(extra->getDisplayedColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(extra->getDisplayedOpacity(), 128);
}

// Offsets set from code add to the animated pose (eyes that follow the finger).
TEST_F(ArmatureTest, BoneOffsetsFromCode) {
    Armature* a = makeSample();
    a->getAnimation()->play("move", 0, 0);
    a->getAnimation()->gotoAndPause(0);
    Bone* eye = a->getBone("eye");
    eye->setPosition(Vec2(3, -2));
    a->updateBoneTransforms();
    Vec2 p = eye->getArmatureTransform().apply(Vec2());
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 28, 1e-4);
}

TEST_F(ArmatureTest, DrawsShownDisplaysInBoneOrder) {
    Armature* a = makeSample();
    NullRenderer r;
    r.beginFrame();
    a->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    EXPECT_EQ(r.getStats().quads, 3u);
    EXPECT_EQ(r.getStats().drawCalls, 1u);  // one texture: one batch
    a->getBone("eye")->setVisible(false);
    r.beginFrame();
    a->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    EXPECT_EQ(r.getStats().quads, 2u);
}

TEST_F(ArmatureTest, UnknownMovementLeavesPlayUnchanged) {
    Armature* a = makeSample();
    a->getAnimation()->play("wave");
    engtest::LogCapture log;
    a->getAnimation()->play("nope");
    a->getAnimation()->playWithIndex(3);
    a->getAnimation()->playWithIndex(-1);
    EXPECT_EQ(log.errors(), 3);
    EXPECT_TRUE(log.contains("Sample.ExportJson"));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "wave");
    a->getAnimation()->playWithIndex(2);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "blink");
}

// Broken files: each bad field gives one line naming the file and the field, the rest still plays.
TEST_F(ArmatureTest, BadDataIsReportedAndSurvived) {
    struct Case { const char* what; const char* bones; const char* movement; const char* field; };
    const Case cases[] = {
        {"unknown parent", R"([{"name":"a","parent":"ghost"}])", R"({"name":"m","duration":5})", "bones[0].parent"},
        {"unknown bone", R"([{"name":"a"}])", R"({"name":"m","duration":5,"bones":{"ghost":[{"frame":0}]}})",
         "bones.ghost"},
        {"frames out of order", R"([{"name":"a"}])",
         R"({"name":"m","duration":11,"bones":{"a":[{"frame":10,"x":10},{"frame":0,"x":0}]}})", "bones.a"},
        {"negative duration", R"([{"name":"a"}])", R"({"name":"m","duration":-4})", "duration"},
        {"huge frame", R"([{"name":"a"}])", R"({"name":"m","duration":5,"bones":{"a":[{"frame":99999999}]}})",
         "frame"},
        {"no such display", R"([{"name":"a","displays":[{"frame":"sample_arm.png"}]}])",
         R"({"name":"m","duration":5,"bones":{"a":[{"frame":0,"display":4}]}})", "display"},
        {"missing frame", R"([{"name":"a","displays":[{"frame":"ghost.png"}]}])", R"({"name":"m","duration":5})",
         "ghost.png"},
        {"bad easing", R"([{"name":"a"}])", R"({"name":"m","duration":5,"bones":{"a":[{"frame":0,"ease":"wobble"}]}})",
         "ease"},
        {"wrong type", R"([{"name":"a","x":"left"}])", R"({"name":"m","duration":5})", "bones[0].x"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = "bad" + std::to_string(n++) + ".ExportJson";
        std::string text = std::string(R"({"armatures":[{"name":"B)") + std::to_string(n) + R"(","bones":)" + c.bones +
                           R"(,"movements":[)" + c.movement + "]}]}";
        engtest::LogCapture log;
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileFromString(text, file));
        Armature* a = Armature::create("B" + std::to_string(n));
        ASSERT_NE(a, nullptr);
        a->getAnimation()->play("m");
        for (int i = 0; i < 20; ++i) a->update(1.f / 60.f);
        EXPECT_EQ(log.errors(), 1) << log.all();
        EXPECT_TRUE(log.contains(file)) << log.all();
        EXPECT_TRUE(log.contains(c.field)) << log.all();
    }
    // Sorted key frames tween in frame order.
    Armature* sorted = Armature::create("B3");
    sorted->getAnimation()->play("m", 0, 0);
    sorted->getAnimation()->gotoAndPause(5);
    EXPECT_NEAR(sorted->getBone("a")->getAnimatedPosition().x, 5, 1e-3);

    engtest::LogCapture log;
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileFromString("[1,2]", "list.ExportJson"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileFromString("{\"armatures\":", "cut.ExportJson"));
    EXPECT_EQ(log.errors(), 2);
}

// An armature removed from its scene by its own event listener is not used after it is freed.
TEST_F(ArmatureTest, RemovedByItsOwnListener) {
    Scene* scene = runScene();
    Armature* a = makeSample();
    scene->addChild(a);
    a->getAnimation()->setMovementEventCallFunc([](Armature* arm, MovementEventType t, const std::string&) {
        if (t == MovementEventType::COMPLETE) arm->removeFromParent();
    });
    a->getAnimation()->play("blink");
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

namespace {

// A node shown by a bone runs with its armature: an armature as a display keeps animating, and
// stops being updated once its armature leaves the scene.
TEST_F(ArmatureTest, DisplayNodesRunWithTheirArmature) {
    Scene* scene = runScene();
    Armature* outer = makeSample();
    Armature* inner = Armature::create("Sample");
    inner->getAnimation()->play("wave");
    outer->getBone("arm")->addDisplay(inner, 1);
    outer->getBone("arm")->changeDisplayWithIndex(1, true);
    scene->addChild(outer);
    EXPECT_TRUE(inner->isRunning());
    for (int i = 0; i < 10; ++i) frame();
    int f = inner->getAnimation()->getCurrentFrameIndex();
    EXPECT_GE(f, 8);
    outer->retain();
    outer->removeFromParent();
    EXPECT_FALSE(inner->isRunning());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(inner->getAnimation()->getCurrentFrameIndex(), f);
    outer->release();
}

}  // namespace
