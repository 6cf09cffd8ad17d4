/*
 * Queues touches, keys and accelerometer readings on the director's event dispatcher, runs frames
 * to deliver them, and compares the callbacks that fired with an expected order. Listeners and the
 * key layer append short strings to one log in the fixture, so a single vector comparison checks
 * who was called, in what order, and who stayed silent. Queued input reaches the listeners when
 * frame() runs, so the tests build the scene first, then queue, run a frame and read the log.
 * Tests that loop over a table rebuild the engine after each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/Layer.h"
#include "eng/Scene.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// A log entry is the listener's bare name for began and the name plus a suffix for later phases,
// so "A", "A.end" is one tap claimed by A.
class InputTest : public engtest::EngineFixture {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A 100x100 node at `pos` whose listener records its began (when hit), moves, ends and cancels.
    EventListenerTouchOneByOne* listen(Node* n, const std::string& name, bool swallow = true, bool claims = true) {
        // Only began uses the raw pointer n, so n must be alive when a touch starts; the other
        // callbacks need just the name and still work once the node has gone.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, n, name, claims](Touch* t, Event* e) {
            // The hit test runs in the node's own space, so it also holds for nested boxes: a
            // child at (0,0) in a parent at (100,100) sees a tap at (150,150) as (50,50).
            Vec2 p = n->convertToNodeSpace(t->getLocation());
            if (!Rect(Vec2(), n->getContentSize()).containsPoint(p)) return false;
            EXPECT_EQ(e->getCurrentTarget(), n);
            // Logged before the claim is answered, so a listener that is hit but declines still
            // shows that it was asked.
            log.push_back(name);
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".move"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".end"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancel"); };
        // The listener's turn follows n's place in the scene graph. The node may still be outside
        // any scene, as in the NotAdded case below.
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    static Node* box(Vec2 pos = Vec2(100, 100)) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 100));
        n->setPosition(pos);
        return n;
    }
    // Began and ended go out in separate frames under the same id, which is what ties the end to
    // the listeners that claimed the start.
    void tap(Vec2 p, int id = 0) {
        dispatcher()->queueTouch(EventTouch::EventCode::BEGAN, id, p);
        frame();
        dispatcher()->queueTouch(EventTouch::EventCode::ENDED, id, p);
        frame();
    }
    // SetUp does not know this member, so entries survive the engine rebuild between table cases
    // and must be cleared by the test itself.
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, TopMostNodeIsAskedFirst) {
    struct Spec {
        const char* name;
        int parent;  // index of an earlier spec, or -1 for the scene
        int z;
        bool swallow, claims;
        Vec2 pos;
    };
    struct Case {
        const char* what;
        std::vector<Spec> nodes;
        Log expected;  // began (hit only) then ended, for a tap at (150,150)
    };
    // Boxes at `on` span 100 to 200 on both axes and contain the tap at (150,150); boxes at `off`
    // start at 400 and miss it.
    const Vec2 on(100, 100), off(400, 400);
    // Child specs use position (0,0), so they cover the same area as their parent and only the
    // order decides. In the subtree case C has z -5 but is still asked before S at z 0, because
    // its z ranks it inside P, and P at z 1 lies above S.
    const Case cases[] = {
        {"higher z swallows", {{"A", -1, 0, true, true, on}, {"B", -1, 1, true, true, on}}, {"B", "B.end"}},
        {"without swallowing both claim", {{"A", -1, 0, false, true, on}, {"B", -1, 1, false, true, on}},
         {"B", "A", "B.end", "A.end"}},
        {"equal z: the later one is on top", {{"A", -1, 0, true, true, on}, {"B", -1, 0, true, true, on}}, {"B", "B.end"}},
        {"z added later still counts", {{"A", -1, 2, true, true, on}, {"B", -1, 1, true, true, on}}, {"A", "A.end"}},
        {"a child with z<0 is drawn below its parent",
         {{"P", -1, 0, false, true, on}, {"C", 0, -1, false, true, Vec2()}},
         {"P", "C", "P.end", "C.end"}},
        {"a child with z>=0 is drawn above its parent",
         {{"P", -1, 0, false, true, on}, {"C", 0, 0, false, true, Vec2()}},
         {"C", "P", "C.end", "P.end"}},
        {"the parent's z ranks its whole subtree",
         {{"P", -1, 1, false, true, on}, {"C", 0, -5, false, true, Vec2()}, {"S", -1, 0, false, true, on}},
         {"P", "C", "S", "P.end", "C.end", "S.end"}},
        {"a top node that does not claim lets the touch through",
         {{"A", -1, 0, true, true, on}, {"B", -1, 1, true, false, on}}, {"B", "A", "A.end"}},
        {"a top node not hit lets the touch through", {{"A", -1, 0, true, true, on}, {"B", -1, 1, true, true, off}},
         {"A", "A.end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = runScene();
        std::vector<Node*> nodes;
        // Nodes are built in table order, so a parent must come before its children for its index
        // to be valid here.
        for (const Spec& s : c.nodes) {
            Node* n = box(s.pos);
            (s.parent < 0 ? static_cast<Node*>(scene) : nodes[size_t(s.parent)])->addChild(n, s.z);
            listen(n, s.name, s.swallow, s.claims);
            nodes.push_back(n);
        }
        log.clear();
        tap(Vec2(150, 150));
        EXPECT_EQ(log, c.expected);
        // Googletest calls SetUp once per test, not per loop pass, so each case tears the scene
        // down and sets the engine up again. This also runs after the last case, leaving a set-up
        // engine for the fixture's teardown.
        Director::getInstance()->reset();
        SetUp();
    }
}

// T lies on top and swallows, so U appears in the log only if T was passed over. Each expected
// {"U", "U.end"} thus proves both that T stayed silent and that it did not block the touch.
TEST_F(InputTest, HiddenRemovedAndPausedNodesNeverFire) {
    enum class Change { None, Hide, HideParent, Remove, Pause, Disable, NotAdded };
    struct Case {
        Change change;
        Log expected;
    };
    const Case cases[] = {
        {Change::None, {"T", "T.end"}},    {Change::Hide, {"U", "U.end"}},   {Change::HideParent, {"U", "U.end"}},
        {Change::Remove, {"U", "U.end"}},  {Change::Pause, {"U", "U.end"}},  {Change::Disable, {"U", "U.end"}},
        {Change::NotAdded, {"U", "U.end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.change));
        Scene* scene = runScene();
        Node* under = box();
        scene->addChild(under, 0);
        listen(under, "U");
        Node* holder = Node::create();
        scene->addChild(holder, 1);
        Node* top = box();
        // Keeps top alive when no parent holds it (NotAdded) or its parent lets go (Remove), so
        // those cases test a live node outside the scene and not a freed one. Balanced by the
        // release at the end of the loop.
        top->retain();
        if (c.change != Change::NotAdded) holder->addChild(top);
        auto* l = listen(top, "T");
        switch (c.change) {
            case Change::Hide: top->setVisible(false); break;
            case Change::HideParent: holder->setVisible(false); break;
            case Change::Remove: top->removeFromParentAndCleanup(false); break;
            case Change::Pause: top->pause(); break;
            case Change::Disable: l->setEnabled(false); break;
            default: break;
        }
        log.clear();
        tap(Vec2(150, 150));
        EXPECT_EQ(log, c.expected);
        top->release();
        Director::getInstance()->reset();
        SetUp();
    }
}

// The order is kept between touches: each change of the graph or the listeners after a first touch
// must show in the next one.
TEST_F(InputTest, OrderFollowsChangesBetweenTouches) {
    enum class Change { Hide, Reorder, Remove, AddOnTop, AddListener, RemoveListener };
    struct Case {
        Change change;
        Log expected;
    };
    const Case cases[] = {
        {Change::Hide, {"U", "U.end"}},        {Change::Reorder, {"U", "U.end"}},
        {Change::Remove, {"U", "U.end"}},      {Change::AddOnTop, {"N", "N.end"}},
        {Change::AddListener, {"T2", "T2.end"}}, {Change::RemoveListener, {"U", "U.end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.change));
        Scene* scene = runScene();
        Node* under = box();
        scene->addChild(under, 0);
        listen(under, "U");
        Node* top = box();
        scene->addChild(top, 1);
        // In the AddListener case T declines the touch, so the first tap passes through to U and
        // logs T, U, U.end; in the other cases T claims and swallows it.
        auto* l = listen(top, "T", true, c.change != Change::AddListener);
        log.clear();
        tap(Vec2(150, 150));
        EXPECT_EQ(log, (c.change == Change::AddListener ? Log{"T", "U", "U.end"} : Log{"T", "T.end"}));
        switch (c.change) {
            case Change::Hide: top->setVisible(false); break;
            // Drops top below `under`, which has z 0. U then swallows the touch first, so T is not
            // even asked.
            case Change::Reorder: top->setLocalZOrder(-1); break;
            // The test holds no reference of its own here, so neither top nor its listener may be
            // used after this.
            case Change::Remove: top->removeFromParent(); break;
            case Change::AddOnTop: {
                Node* n = box();
                scene->addChild(n, 2);
                listen(n, "N");
                break;
            }
            case Change::AddListener: {
                // At (0,0) inside top the child covers the same area. T2 claims and swallows, so
                // neither T nor U is reached on the second tap.
                Node* child = box(Vec2(0, 0));
                top->addChild(child, 1);
                listen(child, "T2");
                break;
            }
            case Change::RemoveListener: dispatcher()->removeEventListener(l); break;
        }
        log.clear();
        tap(Vec2(150, 150));
        EXPECT_EQ(log, c.expected);
        Director::getInstance()->reset();
        SetUp();
    }
}

// Negative priorities run before the scene graph and positive ones after it, in ascending order
// whatever the order of registration. The graph listener must not swallow, or 1 and 5 would never
// be asked.
TEST_F(InputTest, FixedPrioritiesSurroundTheSceneGraph) {
    Scene* scene = runScene();
    Node* n = box();
    scene->addChild(n);
    listen(n, "graph", false);
    auto fixed = [&](int prio) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, prio](Touch*, Event* e) {
            // A fixed-priority listener has no node, so the event carries no current target.
            EXPECT_EQ(e->getCurrentTarget(), nullptr);
            log.push_back(std::to_string(prio));
            // Declining keeps these listeners out of the end phase, which is why only "graph.end"
            // follows.
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, prio);
    };
    for (int p : {5, -1, 1, -7}) fixed(p);
    tap(Vec2(150, 150));
    EXPECT_EQ(log, (Log{"-7", "-1", "graph", "1", "5", "graph.end"}));

    engtest::LogCapture capture;
    fixed(0);  // reserved for the scene graph: refused
    EXPECT_EQ(capture.errors(), 1);
}

TEST_F(InputTest, OnlyClaimersGetMovesAndEnds) {
    Scene* scene = runScene();
    Node* a = box();
    Node* b = box(Vec2(300, 100));
    scene->addChild(a);
    scene->addChild(b);
    listen(a, "A");
    listen(b, "B");
    // All four events are delivered in order within one frame. The claim made at began decides who
    // gets the rest for that finger, not the node under it later.
    dispatcher()->queueTouch(EventTouch::EventCode::BEGAN, 1, Vec2(150, 150));
    dispatcher()->queueTouch(EventTouch::EventCode::MOVED, 1, Vec2(350, 150));  // moves over B: still A's
    dispatcher()->queueTouch(EventTouch::EventCode::MOVED, 9, Vec2(350, 150));  // an unknown finger
    dispatcher()->queueTouch(EventTouch::EventCode::ENDED, 1, Vec2(350, 150));
    frame();
    EXPECT_EQ(log, (Log{"A", "A.move", "A.end"}));

    log.clear();
    dispatcher()->queueTouch(EventTouch::EventCode::BEGAN, 2, Vec2(350, 150));
    // The began needs its own frame so that B already holds the claim when the touches are
    // cancelled.
    frame();
    dispatcher()->cancelAllTouches();
    dispatcher()->queueTouch(EventTouch::EventCode::ENDED, 2, Vec2(350, 150));  // already over
    frame();
    EXPECT_EQ(log, (Log{"B", "B.cancel"}));
}

TEST_F(InputTest, TouchLocationsFollowTheFinger) {
    Scene* scene = runScene();
    Node* n = box();
    scene->addChild(n);
    // Holds the start location first and then one delta per move.
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        EXPECT_EQ(t->getStartLocation(), Vec2(110, 120));
        seen.push_back(t->getDelta());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->queueTouch(EventTouch::EventCode::BEGAN, 0, Vec2(110, 120));
    dispatcher()->queueTouch(EventTouch::EventCode::MOVED, 0, Vec2(115, 110));
    dispatcher()->queueTouch(EventTouch::EventCode::MOVED, 0, Vec2(125, 110));
    frame();
    // Deltas are steps from the previous position, not from the start: (110,120) to (115,110)
    // gives (5,-10), then to (125,110) gives (10,0). Two moves in one frame are not merged.
    EXPECT_EQ(seen, (std::vector<Vec2>{{110, 120}, {5, -10}, {10, 0}}));
}

TEST_F(InputTest, ListenersChangedDuringDispatch) {
    Scene* scene = runScene();
    Node* top = box();
    Node* mid = box();
    Node* low = box();
    scene->addChild(low, 0);
    scene->addChild(mid, 1);
    scene->addChild(top, 2);
    // None of the listeners made here swallow, so a missing entry means the listener was not
    // called, not that the touch was blocked above it.
    listen(low, "low", false);
    auto* midListener = listen(mid, "mid", false);
    // The test removes this listener from the dispatcher yet still passes it in and queries it
    // later, so it needs its own reference.
    midListener->retain();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top");
        dispatcher()->removeEventListener(midListener);  // not called after this
        // The log is empty before each tap, so this holds both times. The second tap adds another
        // "late", which must also wait, and that is why the name shows up only once in the second
        // log.
        if (log.size() == 1) listen(top, "late", false);  // waits for the next touch
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    tap(Vec2(150, 150));
    EXPECT_EQ(log, (Log{"top", "low", "low.end"}));
    log.clear();
    tap(Vec2(150, 150));
    EXPECT_EQ(log, (Log{"top", "late", "low", "late.end", "low.end"}));
    EXPECT_FALSE(midListener->isRegistered());
    midListener->release();
}

TEST_F(InputTest, NodeFreedDuringItsOwnCallback) {
    Scene* scene = runScene();
    Node* n = box();
    scene->addChild(n);
    Node* below = box();
    scene->addChild(below, -1);
    listen(below, "below", false);
    auto* l = EventListenerTouchOneByOne::create();
    // Lets the test inspect the listener, and keeps the running lambda alive, after the node that
    // it was registered with is gone.
    l->retain();
    l->onTouchBegan = [&](Touch*, Event*) {
        n->removeFromParent();  // frees the node and unregisters its listener
        // The claim comes from a listener that is no longer registered, so it earns no end
        // callback: "freed.end" must stay out of the log, while the node below still gets its
        // touch.
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("freed.end"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    EXPECT_EQ(l->getSceneGraphNode(), n);
    tap(Vec2(150, 150));
    EXPECT_EQ(log, (Log{"below", "below.end"}));
    EXPECT_EQ(l->getSceneGraphNode(), nullptr);
    EXPECT_FALSE(l->isRegistered());
    l->release();
}

TEST_F(InputTest, SceneChangeCancelsClaimedTouches) {
    Scene* scene = runScene();
    Node* n = box();
    scene->addChild(n);
    listen(n, "A");
    dispatcher()->queueTouch(EventTouch::EventCode::BEGAN, 0, Vec2(150, 150));
    // Delivers the began so that A holds the claim before its scene is replaced; the cancel then
    // arrives without any ended event being queued.
    frame();
    Director::getInstance()->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(log, (Log{"A", "A.cancel"}));
}

namespace {
// Writes its callbacks into a vector owned by the caller, which must outlive the layer. The
// pointer is set in create() before the layer can receive input.
class KeyLayer : public Layer {
public:
    static KeyLayer* create(std::vector<std::string>* log) {
        auto* l = new KeyLayer();
        l->init();
        l->log_ = log;
        l->autorelease();
        return l;
    }
    // Logs the key's numeric value, so the expected "down 6" also pins the value of KEY_BACK.
    void onKeyPressed(EventKeyboard::KeyCode c, Event*) override { log_->push_back("down " + std::to_string(int(c))); }
    void onKeyReleased(EventKeyboard::KeyCode c, Event*) override { log_->push_back("up " + std::to_string(int(c))); }
    void onAcceleration(Acceleration* a, Event*) override { log_->push_back("acc " + std::to_string(int(a->x))); }
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

TEST_F(InputTest, LayersTakeKeysAndAccelerometer) {
    Scene* scene = runScene();
    KeyLayer* layer = KeyLayer::create(&log);
    scene->addChild(layer);
    layer->setKeyboardEnabled(true);
    layer->setAccelerometerEnabled(true);
    dispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher()->queueAcceleration(Acceleration{3, 0, 0, 0});
    EXPECT_TRUE(log.empty());  // delivered at the next frame start
    frame();
    EXPECT_EQ(log, (Log{"down 6", "up 6", "acc 3"}));

    log.clear();
    layer->setVisible(false);
    dispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, true);
    // The key must be delivered while the layer is still hidden. Without this frame it would wait
    // in the queue until the layer is visible again, and hiding would go untested.
    frame();
    layer->setVisible(true);
    // Now the layer is visible and only the keyboard switch can hold the key back, so each of the
    // two conditions is tested alone.
    layer->setKeyboardEnabled(false);
    dispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, true);
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(layer->isKeyboardEnabled());
}
