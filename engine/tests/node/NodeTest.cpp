/*
 * Small node trees pin down who keeps a node alive, in what order siblings are stored and drawn,
 * how points map between a node and the world, and what a child takes from its parent. A created
 * node starts out held by the autorelease pool, addChild takes a further reference, and frame
 * drains the pool, so a test that wants the parent to be the last holder runs a frame before
 * removing anything. Probe turns destruction into a count, and Recorder turns the draw calls made
 * by visit into a list of names. Tests about callbacks, actions or entering start from runScene,
 * because those depend on the node running; the others use trees with no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/NullRenderer.h"
#include "eng/Node.h"
#include "eng/Ref.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Counts destructions so lifetimes can be observed.
class Probe : public Node {
public:
    // Shared by every Probe and not reset by create, so each test that reads it sets it to zero
    // first.
    static int destroyed;
    static Probe* create() {
        auto* p = new Probe();
        p->init();
        p->autorelease();
        return p;
    }
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

// Records the order nodes draw in.
class Recorder : public Node {
public:
    // The log is borrowed, not copied: the vector has to outlive every visit of this node. Several
    // recorders share one log, which is what makes their relative order visible.
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* r = new Recorder();
        r->init();
        r->log_ = log;
        r->setName(name);
        r->autorelease();
        return r;
    }
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(getName()); }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Compares each axis separately with non-fatal checks, so a failure shows both coordinates and the
// test goes on.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

class NodeTest : public engtest::EngineFixture {};

}  // namespace

TEST_F(NodeTest, AutoreleaseLifetime) {
    Probe::destroyed = 0;
    Scene* scene = runScene();
    Probe* kept = Probe::create();
    Probe* dropped = Probe::create();
    // The count is 1 here, held by the pool. addChild makes it 2, and the drain in frame takes it
    // back to 1 for kept but to 0 for dropped, whose pointer must not be used after that.
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(kept));
    scene->addChild(kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    frame();  // the drain frees what nobody took
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;

    kept->removeFromParent();  // the parent held the last reference
    EXPECT_EQ(Probe::destroyed, 2);

    // A retained object outlives the drain and its removal, until released.
    Probe* held = Probe::create();
    // The count runs 1 from create, 2 here, 3 with the scene, 2 after the drain, 1 after removal,
    // and 0 at the release below.
    held->retain();
    scene->addChild(held);
    frame();
    held->removeFromParent();
    EXPECT_EQ(Probe::destroyed, 2);
    held->release();
    EXPECT_EQ(Probe::destroyed, 3);
}

TEST_F(NodeTest, DestroyingParentReleasesChildren) {
    Probe::destroyed = 0;
    Node* parent = Node::create();
    parent->retain();
    Probe* a = Probe::create();
    Probe* b = Probe::create();
    parent->addChild(a);
    a->addChild(b);
    // Drains the pool, leaving one owner per node: the test for parent, parent for a, and a for b.
    // Without this the pool would still hold a and b, and releasing parent would destroy neither
    // at once.
    frame();
    EXPECT_EQ(Probe::destroyed, 0);
    parent->release();
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(NodeTest, ZOrderIsStableAndDrawsNegativeFirst) {
    struct Case {
        std::vector<int> zs;        // children added in this order, named c0, c1, ...
        std::vector<std::string> drawn;  // "P" is the parent itself
    };
    // Children with a negative z come before the parent and the rest after it, with ties kept in
    // the order of adding. In the third case c0 and c1 (-1) precede P, then come c3 (0) and the
    // tied c2 and c4 (2).
    const Case cases[] = {
        {{0, 0, 0}, {"P", "c0", "c1", "c2"}},
        {{1, 0, -1}, {"c2", "P", "c1", "c0"}},
        {{-1, -1, 2, 0, 2}, {"c0", "c1", "P", "c3", "c2", "c4"}},
        {{5, -5, 5, -5}, {"c1", "c3", "P", "c0", "c2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Node* parent = Recorder::create(&log, "P");
        for (size_t i = 0; i < c.zs.size(); ++i) parent->addChild(Recorder::create(&log, "c" + std::to_string(i)), c.zs[i]);
        NullRenderer r;
        parent->visit(r, AffineTransform::identity(), true);
        EXPECT_EQ(log, c.drawn);
    }
}

TEST_F(NodeTest, ReorderMovesBehindEqualZ) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 1);
    parent->addChild(c, 0);
    // getChildren is already sorted without a visit: c has z 0, and a and b share 1.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
    a->setLocalZOrder(0);  // arrives again: after c
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
    // Now a has 0 while b and c both have 1. c was set last, so it goes behind b although it was
    // in front of it before.
    c->setLocalZOrder(1);  // now after b
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{a, b, c}));
    parent->reorderChild(b, -3);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
}

TEST_F(NodeTest, LookupByTagAndName) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(b, 0, std::string("b"));
    a->addChild(deep, 0, std::string("deep"));
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("b"), b);
    // The lookup by name stops at direct children; deep sits under a, so only the descendant
    // search reaches it.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), deep);
    EXPECT_EQ(root->findDescendantByName("none"), nullptr);
    root->removeChildByTag(7);
    // No frame has run since a was created, so the pool still holds it and its parent can be read
    // after the removal. deep stays attached to a and is therefore out of root's reach.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), nullptr);
    root->removeChildByName("b");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddingAChildTwiceIsRefused) {
    engtest::LogCapture log;
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* child = Node::create();
    p1->addChild(child);
    p2->addChild(child);
    p1->addChild(nullptr);
    child->addChild(p1);  // an ancestor: would make a cycle
    child->addChild(child);
    EXPECT_EQ(child->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One error for each refused call: the second parent, the null child, the ancestor and the
    // node itself. The first addChild is the only one that succeeds.
    EXPECT_EQ(log.errors(), 4);
}

TEST_F(NodeTest, TransformKnownValues) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 50);
    expectNear(n->convertToWorldSpace(Vec2(20, 10)), Vec2(100, 50));  // the anchor sits on position
    n->setRotation(90);  // clockwise: the node's right side points down
    // The anchor is at local (20, 10), so this point lies 20 to its right. A clockwise quarter
    // turn takes an offset (x, y) to (y, -x), here (0, -20), giving (100, 30). The corner below
    // has offset (-20, -10), which becomes (-10, 20), giving (90, 70).
    expectNear(n->convertToWorldSpace(Vec2(40, 10)), Vec2(100, 30));
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 70));
    // The box encloses the turned corners, so the 40x20 size becomes 20x40.
    Rect bb = n->getBoundingBox();
    EXPECT_NEAR(bb.origin.x, 90, 1e-3);
    EXPECT_NEAR(bb.origin.y, 30, 1e-3);
    EXPECT_NEAR(bb.size.width, 20, 1e-3);
    EXPECT_NEAR(bb.size.height, 40, 1e-3);

    // Ignoring the anchor, position places the bottom-left corner; scale and rotation still pivot on it.
    Node* m = Node::create();
    m->setContentSize(Size(10, 10));
    m->setAnchorPoint(Vec2(0.5f, 0.5f));
    m->setIgnoreAnchorPointForPosition(true);
    m->setPosition(30, 40);
    expectNear(m->convertToWorldSpace(Vec2()), Vec2(30, 40));
    m->setScale(2);
    // The anchor point (5, 5) landed on (35, 45) before scaling and stays there. The corner's
    // offset of (-5, -5) doubles to (-10, -10), which moves it to (25, 35).
    expectNear(m->convertToWorldSpace(Vec2(5, 5)), Vec2(35, 45));
    expectNear(m->convertToWorldSpace(Vec2()), Vec2(25, 35));
}

TEST_F(NodeTest, ConversionsRoundTripThroughNestedTransforms) {
    struct Case {
        Vec2 anchor;
        float rotation, sx, sy;
        Vec2 pos;
        bool ignoreAnchor;
    };
    // Covers uneven scale, a mirrored x axis, anchors off the centre and the ignored anchor. No
    // scale is zero, since such a transform has no inverse to convert back with.
    const Case cases[] = {
        {{0, 0}, 0, 1, 1, {0, 0}, false},      {{0.5f, 0.5f}, 30, 1, 1, {10, 20}, false},
        {{1, 0}, -45, 2, 0.5f, {-5, 7}, false}, {{0.5f, 0.5f}, 180, -1, 1, {100, 100}, false},
        {{0.25f, 0.75f}, 270, 3, 3, {1, 2}, true},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setContentSize(Size(200, 100));
        parent->setAnchorPoint(Vec2(0.5f, 0.5f));
        parent->setPosition(300, 400);
        parent->setRotation(15);
        parent->setScale(1.5f);
        Node* child = Node::create();
        child->setContentSize(Size(50, 30));
        child->setAnchorPoint(c.anchor);
        child->setRotation(c.rotation);
        child->setScale(c.sx, c.sy);
        child->setPosition(c.pos);
        child->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        parent->addChild(child);
        for (Vec2 p : {Vec2(0, 0), Vec2(12.5f, -3), Vec2(640, 480)}) {
            // Each point is used both as a world and as a local position. The tolerance is wider
            // than the default because coordinates in the hundreds pass through two float
            // conversions.
            expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p, 2e-3f);
            expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p, 2e-3f);
            expectNear(child->convertToWorldSpaceAR(child->convertToNodeSpaceAR(p)), p, 2e-3f);
        }
        // The world transform is the parent's world transform after the child's own.
        Vec2 local(5, 6);
        expectNear(child->convertToWorldSpace(local),
                   parent->convertToWorldSpace(child->getNodeToParentTransform().apply(local)));
        // The AR variants measure from the anchor point, so the anchor's own world position
        // converts to zero.
        expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpace(child->getAnchorPointInPoints())), Vec2());
    }
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64 after rounding down. The grandchild's own opacity is 255, so it shows
    // the same 64, while getOpacity still returns the value that was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setColor(Color3B{255, 128, 0});
    grandchild->setColor(Color3B{128, 255, 255});
    // Multiplied per channel and divided by 255: 255 with 128 gives 128, 128 with 255 gives 128,
    // and 0 stays 0.
    EXPECT_EQ(grandchild->getDisplayedColor(), (Color3B{128, 128, 0}));

    // A child added later takes what its new parent shows.
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 128, 0}));
    child->removeChild(late, true);

    child->setCascadeOpacityEnabled(false);
    // Turning the cascade off affects what child passes down, not what it receives: it still shows
    // 64 from parent, and the grandchild falls back to its own 255.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedColor(), (Color3B{128, 255, 255}));
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // opacity cascade is separate
}

TEST_F(NodeTest, CleanupStopsActionsAndCallbacks) {
    Scene* scene = runScene();
    struct Case {
        bool cleanup;
        size_t actionsAfter;
        bool scheduledAfter;
    };
    for (Case c : {Case{true, 0, false}, Case{false, 1, true}}) {
        Node* n = Node::create();
        Node* kid = Node::create();
        n->addChild(kid);
        scene->addChild(n);
        int calls = 0;
        // The callback refers to a counter local to this loop pass, so the node is removed and
        // released before the pass ends.
        n->schedule([&](float) { ++calls; }, "tick");
        n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(60, 0))));
        kid->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
        frame();
        frame();  // an action shows its start state on its first step
        EXPECT_EQ(calls, 2);
        float x = n->getPositionX();
        EXPECT_GT(x, 0.f);

        // After the earlier drains the scene holds the only reference, so the removal would
        // otherwise destroy n, and kid with it, before the checks.
        n->retain();
        n->removeFromParentAndCleanup(c.cleanup);
        EXPECT_EQ(n->getNumberOfRunningActions(), c.actionsAfter);
        // Cleanup reaches the whole subtree: kid was not removed itself, yet its action goes or
        // stays together with n's.
        EXPECT_EQ(kid->getNumberOfRunningActions(), c.actionsAfter);
        EXPECT_EQ(n->isScheduled("tick"), c.scheduledAfter);
        frame();  // off the scene: paused either way
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(n->getPositionX(), x);

        scene->addChild(n);  // back on: what survived resumes
        frame();
        EXPECT_EQ(calls, c.cleanup ? 2 : 3);
        EXPECT_EQ(n->getPositionX() > x, !c.cleanup);
        n->removeFromParent();
        n->release();
    }
}

TEST_F(NodeTest, EnterAndExitPropagate) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Scheduled before entering: paused until the node runs.
    Node* c = Node::create();
    c->retain();  // outlives the drain before it is added
    int calls = 0;
    // A zero delay makes it due on the first step it gets, so the frame below without a call shows
    // that the node is paused. Two frames after entering still give one call, since it fires once.
    c->scheduleOnce([&](float) { ++calls; }, 0.f, "once");
    frame();
    EXPECT_EQ(calls, 0);
    b->addChild(c);
    c->release();
    frame();
    frame();
    EXPECT_EQ(calls, 1);
    a->retain();
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(c->isRunning());
    a->release();
}

TEST_F(NodeTest, RemoveAllChildrenReleasesEach) {
    Probe::destroyed = 0;
    Scene* scene = runScene();
    for (int i = 0; i < 3; ++i) scene->addChild(Probe::create());
    // Drops the pool's references, so the scene is the last holder and removal destroys all three
    // at once.
    frame();
    scene->removeAllChildren();
    EXPECT_EQ(Probe::destroyed, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, InvisibleSubtreeIsNotDrawn) {
    std::vector<std::string> log;
    Node* root = Recorder::create(&log, "root");
    Node* hidden = Recorder::create(&log, "hidden");
    hidden->addChild(Recorder::create(&log, "under"));
    root->addChild(hidden);
    root->addChild(Recorder::create(&log, "shown"));
    hidden->setVisible(false);
    NullRenderer r;
    root->visit(r, AffineTransform::identity(), true);
    // Hiding a node skips its children too: "under" is itself visible but is never reached, while
    // the sibling added later still draws.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "shown"}));
}
