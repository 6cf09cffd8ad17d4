/*
 * Steps the director through frames and checks what they do to scenes, callbacks, counters and the
 * autorelease pool, then checks how a GLView maps window pixels to design units. In the scene
 * tests, logging scenes append their lifecycle steps to a vector owned by the running fixture,
 * which they reach through one global pointer. Comparing the whole list checks order as well as
 * occurrence. The GLView tests use no fixture: they build views of a given window size and compare
 * scales, viewports and visible areas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Must stay set for as long as a LoggingScene or a Counted node exists, since their destructors
// write through it.
std::vector<std::string>* g_events = nullptr;

class LoggingScene : public Scene {
public:
    // The new scene starts with one reference, which autorelease() leaves to the pool, so a scene
    // that nothing retains dies at the next drain.
    static LoggingScene* create(const std::string& name) {
        auto* s = new LoggingScene();
        s->init();
        s->setName(name);
        s->autorelease();
        return s;
    }
    // getName() still works here because this destructor's body runs before the base class is
    // destroyed.
    ~LoggingScene() override { g_events->push_back(getName() + ".freed"); }
    void onEnter() override {
        // The base call comes first in each of the three overrides, so a logged entry means that
        // Scene's own step has finished.
        Scene::onEnter();
        g_events->push_back(getName() + ".enter");
    }
    void onExit() override {
        Scene::onExit();
        g_events->push_back(getName() + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        g_events->push_back(getName() + ".cleanup");
    }
};

class DirectorTest : public engtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The base teardown runs while the pointer is still set, so a scene freed during it can
        // still log.
        EngineFixture::TearDown();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(DirectorTest, SceneReplacementWaitsForNextFrameAndFreesOldScene) {
    Director* d = Director::getInstance();
    d->runWithScene(LoggingScene::create("a"));
    // runWithScene() only queues the scene; the next frame makes it the running one.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    frame();
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "a");

    d->replaceScene(LoggingScene::create("b"));
    EXPECT_EQ(d->getRunningScene()->getName(), "a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter"}));
    frame();
    EXPECT_EQ(d->getRunningScene()->getName(), "b");
    // The old scene is gone before the new one enters. The drain in the first frame took a's pool
    // reference, so letting go of it during the swap frees it at once.
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup", "a.freed", "b.enter"}));

    // Two requests in one frame: the later wins, the earlier is freed unseen.
    events.clear();
    d->replaceScene(LoggingScene::create("c"));
    d->replaceScene(LoggingScene::create("e"));
    frame();
    EXPECT_EQ(d->getRunningScene()->getName(), "e");
    // c never entered, so it gets a cleanup but no enter or exit. It is freed last because it was
    // created after the previous drain: the pool still holds a reference until this frame drains
    // it, whereas b lost its pool reference a frame earlier.
    EXPECT_EQ(events, (std::vector<std::string>{"c.cleanup", "b.exit", "b.cleanup", "b.freed", "e.enter", "c.freed"}));
}

// A scene replaced before it ran takes its whole tree with it, even nodes with actions started
// while it waited (they are held paused by the action manager until cleaned up).
TEST_F(DirectorTest, ASceneReplacedBeforeItRanFreesNodesWithActions) {
    Director* d = Director::getInstance();
    d->runWithScene(LoggingScene::create("a"));
    frame();
    // A local class cannot capture variables of the function, so the destructor logs through the
    // global pointer.
    struct Counted : Node {
        ~Counted() override { g_events->push_back("child.freed"); }
    };
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "scheduled callback" : "action");
        // The second pass starts with the first pass's c running, so events left from before must
        // not satisfy the searches below.
        events.clear();
        auto* unseen = LoggingScene::create("b");
        auto* child = new Counted();
        child->autorelease();
        unseen->addChild(child);
        if (withCallback) child->schedule([](float) {}, "tick");
        else child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        d->replaceScene(unseen);
        d->replaceScene(LoggingScene::create("c"));
        frame();
        frame();
        EXPECT_EQ(d->getRunningScene()->getName(), "c");
        // Only presence is checked here, not the order in which the child and its scene die.
        EXPECT_NE(std::find(events.begin(), events.end(), "child.freed"), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), "b.freed"), events.end());
    }
}

TEST_F(DirectorTest, SceneContentIsTheDesignSize) {
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
    // The scene takes its size from the view when it is created, so the design size has to be set
    // first.
    Scene* s = Scene::create();
    EXPECT_EQ(s->getContentSize(), Size(640, 960));
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 960));
}

TEST_F(DirectorTest, StopAndRestartTheLoop) {
    Director* d = Director::getInstance();
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    frame();
    EXPECT_EQ(ticks, 1);
    uint64_t frames = d->getTotalFrames();

    d->stopAnimation();
    Node* orphan = Node::create();
    orphan->retain();
    // One reference belongs to the pool and one to the retain() above. The drain takes the first,
    // which leaves 1 for the release() below.
    EXPECT_EQ(orphan->getReferenceCount(), 2u);
    frame();
    frame();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(d->getTotalFrames(), frames);
    EXPECT_EQ(orphan->getReferenceCount(), 1u);  // the pool still drains
    orphan->release();

    d->startAnimation();
    // The delta must be this frame's 0.5 alone: the two frames passed while stopped add nothing to
    // it.
    frame(0.5f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(d->getTotalFrames(), frames + 1);
    EXPECT_NEAR(d->getDeltaTime(), 0.5f, 1e-6);
}

TEST_F(DirectorTest, FrameRunsActionsCallbacksDrawThenHook) {
    Director* d = Director::getInstance();
    NullRenderer renderer;
    d->setRenderer(&renderer);
    Scene* scene = runScene();
    LayerColor* layer = LayerColor::create(Color4B{255, 0, 0, 255});
    scene->addChild(layer);
    std::vector<std::string> order;
    layer->runAction(CallFunc::create([&] { order.push_back("action"); }));
    layer->schedule([&](float) { order.push_back("callback"); }, "cb");
    // Recording the draw call count inside the hook shows that drawing was over when the hook ran:
    // "hook:1" means the layer's single quad had already been issued.
    d->setAfterDrawHook([&] { order.push_back("hook:" + std::to_string(renderer.getStats().drawCalls)); });
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "callback", "hook:1"}));
    EXPECT_EQ(renderer.getStats().quads, 1u);
}

TEST_F(DirectorTest, CountersAndReset) {
    Director* d = Director::getInstance();
    runScene();
    frame(0.25f);
    // runScene() has already run one frame of 1/60 s, so this is the second, and the total time is
    // 1/60 + 0.25, about 0.2667 s.
    EXPECT_EQ(d->getTotalFrames(), 2u);
    EXPECT_NEAR(d->getTotalTime(), 1.0 / 60 + 0.25, 1e-6);
    d->reset();
    EXPECT_EQ(d->getTotalFrames(), 0u);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    // reset() drops the view too, so a view has to be set again before the director can be used
    // with one.
    EXPECT_EQ(d->getOpenGLView(), nullptr);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

// --- design resolution ---------------------------------------------------------------------------

TEST(GLViewTest, ShowAllLetterboxes) {
    struct Case {
        float fw, fh, dw, dh;
        float scale;
        Rect viewport;
    };
    // SHOW_ALL takes the smaller of the two window/design ratios and centres the result. For
    // 768x1024 with 640x1136 the ratios are 1.2 and 0.901408; the width becomes 640 * 0.901408 =
    // 576.901, and each side bar is (768 - 576.901) / 2 = 95.549.
    const Case cases[] = {
        {720, 1280, 720, 1280, 1.f, {0, 0, 720, 1280}},       // same size
        {1080, 1920, 720, 1280, 1.5f, {0, 0, 1080, 1920}},    // same aspect
        {768, 1024, 640, 1136, 0.901408f, {95.549f, 0, 576.901f, 1024}},  // wider window: bars left/right
        {720, 1600, 720, 1280, 1.f, {0, 160, 720, 1280}},     // taller window: bars top/bottom
        {1280, 720, 720, 1280, 0.5625f, {437.5f, 0, 405, 720}},  // landscape window, portrait design
    };
    for (const Case& c : cases) {
        GLView* v = GLView::createPlain(c.fw, c.fh);
        v->setDesignResolutionSize(c.dw, c.dh, ResolutionPolicy::SHOW_ALL);
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " design " << c.dw << "x" << c.dh);
        EXPECT_NEAR(v->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(v->getScaleY(), c.scale, 1e-4);
        const Rect& vp = v->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-2);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-2);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-2);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-2);
        EXPECT_EQ(v->getVisibleSize(), Size(c.dw, c.dh));
        EXPECT_EQ(v->getVisibleOrigin(), Vec2());
        // Window pixels (top-left origin) to design units: the viewport's corners are the design corners.
        Vec2 topLeft = v->screenToDesign(Vec2(vp.origin.x, c.fh - vp.getMaxY()));
        // The viewport has its origin at the bottom left while screenToDesign() takes pixels from
        // the top left, hence the subtraction from the window height. For 720x1600 the viewport
        // spans y 160 to 1440, so its bottom edge is window row 1600 - 160 = 1440, which maps to
        // design y 0.
        Vec2 bottomRight = v->screenToDesign(Vec2(vp.getMaxX(), c.fh - vp.origin.y));
        Vec2 centre = v->screenToDesign(Vec2(c.fw / 2, c.fh / 2));
        EXPECT_NEAR(topLeft.x, 0, 1e-2);
        EXPECT_NEAR(topLeft.y, c.dh, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.dw, 1e-2);
        EXPECT_NEAR(bottomRight.y, 0, 1e-2);
        EXPECT_NEAR(centre.x, c.dw / 2, 1e-2);
        EXPECT_NEAR(centre.y, c.dh / 2, 1e-2);
    }
}

TEST(GLViewTest, OtherPolicies) {
    GLView* v = GLView::createPlain(720, 1600);
    // NO_BORDER takes the larger ratio, here 1600 / 1280 = 1.25 over 720 / 720 = 1. The visible
    // width is then 720 / 1.25 = 576, and the crop is split evenly: (720 - 576) / 2 = 72 on the
    // left.
    v->setDesignResolutionSize(720, 1280, ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(v->getScaleX(), 1.25f, 1e-5);  // fills the height, crops the width
    EXPECT_NEAR(v->getVisibleSize().width, 576, 1e-3);
    EXPECT_NEAR(v->getVisibleSize().height, 1280, 1e-3);
    EXPECT_NEAR(v->getVisibleOrigin().x, 72, 1e-3);

    // The width ratio of 1 sets the scale and the design height is recomputed as 1600 / 1 = 1600,
    // so the viewport fills the window without bars.
    v->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(720, 1600));
    EXPECT_EQ(v->getViewPortRect(), Rect(0, 0, 720, 1600));

    // Each axis gets its own ratio, 720 / 720 and 1600 / 1280, so the content is stretched.
    v->setDesignResolutionSize(720, 1280, ResolutionPolicy::EXACT_FIT);
    EXPECT_NEAR(v->getScaleY(), 1.25f, 1e-5);
    EXPECT_NEAR(v->getScaleX(), 1.f, 1e-5);

    // A resize keeps the policy.
    v->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    // The scale is worked out again from the stored design size: 360 / 720 and 640 / 1280 are both
    // 0.5.
    v->setFrameSize(360, 640);
    EXPECT_NEAR(v->getScaleX(), 0.5f, 1e-5);

    // Declared just before the refused call, so the count below covers that call alone.
    engtest::LogCapture log;
    v->setDesignResolutionSize(0, 1280, ResolutionPolicy::SHOW_ALL);  // refused, kept
    EXPECT_EQ(v->getDesignResolutionSize(), Size(720, 1280));
    EXPECT_EQ(log.errors(), 1);
    AutoreleasePool::getInstance().clear();
}

TEST(GLViewTest, FactoryMakesTheView) {
    int made = 0;
    // Doubling the requested size shows that the view came from this factory: 100x200 can only
    // turn into 200x400 here.
    GLView::setFactory([&](const std::string&, const Rect& r, float) {
        ++made;
        return GLView::createPlain(r.size.width * 2, r.size.height * 2);
    });
    GLView* v = GLView::createWithRect("x", Rect(0, 0, 100, 200), 1.f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(v->getFrameSize(), Size(200, 400));
    // The factory is static and the lambda refers to the local counter, so it must be removed
    // before the test returns. Without a factory, the requested size is used as it is.
    GLView::setFactory(nullptr);
    GLView* plain = GLView::createWithRect("plain", Rect(0, 0, 100, 200), 1.f);
    EXPECT_EQ(plain->getFrameSize(), Size(100, 200));
    EXPECT_EQ(plain->getTitle(), "plain");
    AutoreleasePool::getInstance().clear();
}
