// The manager under the Director's frame loop: actions that remove themselves, other actions or
// their own node while being stepped, actions added meanwhile, tags and pausing.
#include <gtest/gtest.h>

#include "eng/ActionManager.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "action/SceneFixture.h"
#include "support/Watched.h"

using namespace eng;

namespace {

using engtest::Watched;

class ActionManagerTest : public engtest::RunningSceneTest {
protected:
    static void frame(float dt = 1.f / 60.f) { step(dt); }
};

TEST_F(ActionManagerTest, AnActionMayRemoveItsOwnNode) {
    int deaths = 0;
    int after = 0;
    Watched* n = Watched::make(&deaths);
    scene_->addChild(n);
    // The node goes in the middle of its own sequence; what follows must not run on a freed node.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1.f, Vec2(5, 5)),
                                  CallFunc::create([&] { ++after; })));
    n->runAction(RotateBy::create(1.f, 90.f));  // a second action of the same node
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovingActionsDuringAStepStopsExactlyThose) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    int aTicks = 0, bTicks = 0, selfStops = 0;
    // b's ticker is stopped from inside a's callback in the same frame; it must not run again.
    b->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.f), CallFunc::create([&] { ++bTicks; }))));
    a->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
        if (++aTicks == 2) b->stopAllActions();
    }))));
    // An action that stops every action of its own node, itself included.
    Node* c = Node::create();
    scene_->addChild(c);
    c->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
        ++selfStops;
        c->stopAllActions();
    }), CallFunc::create([&] { ++selfStops; })));
    c->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    for (int i = 0; i < 30; ++i) frame();
    int bAtStop = bTicks;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(bTicks, bAtStop);
    EXPECT_GT(aTicks, 5);
    EXPECT_EQ(selfStops, 1);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_LT(c->getPositionX(), 10.f);  // the move stopped with the rest
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepStartNextFrame) {
    Node* n = Node::create();
    scene_->addChild(n);
    int started = 0;
    n->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] {
        n->runAction(Sequence::create(CallFunc::create([&] { ++started; }), MoveBy::create(0.1f, Vec2(10, 0))));
        EXPECT_EQ(started, 0);
    })));
    for (int i = 0; i < 5 && started == 0; ++i) frame();
    EXPECT_EQ(started, 1);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(n->getPositionX(), 10.f);
    EXPECT_EQ(started, 1);
}

TEST_F(ActionManagerTest, TagsCountsAndPausing) {
    Node* n = Node::create();
    scene_->addChild(n);
    auto tagged = [](Action* a, int tag) { a->setTag(tag); return a; };
    n->runAction(tagged(MoveBy::create(1.f, Vec2(60, 0)), 7));
    n->runAction(tagged(RotateBy::create(1.f, 60.f), 7));
    n->runAction(tagged(ScaleTo::create(1.f, 2.f), 9));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_NE(n->getActionByTag(9), nullptr);
    EXPECT_EQ(n->getActionByTag(42), nullptr);
    n->stopActionByTag(7);  // the first with the tag only
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    n->stopAllActionsByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    n->pause();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(n->getScaleX(), 1.f);
    n->resume();
    for (int i = 0; i < 70; ++i) frame();
    EXPECT_EQ(n->getScaleX(), 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // A node that is not running keeps its actions waiting until it enters.
    Node* off = Node::create();
    off->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
    frame();
    frame();
    EXPECT_EQ(off->getPositionX(), 0.f);
    scene_->addChild(off);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(off->getPositionX(), 1.f);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneNodeAtATime) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    RefPtr<MoveBy> keep = MoveBy::create(0.1f, Vec2(10, 0));
    MoveBy* move = keep.get();
    a->runAction(move);
    a->runAction(move);  // twice on the same node: once
    b->runAction(move);  // on another node while running: refused
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(a->getPositionX(), 10.f);
    EXPECT_EQ(b->getPositionX(), 0.f);
    b->runAction(move);  // finished: it may start again elsewhere
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(b->getPositionX(), 10.f);
}

TEST_F(ActionManagerTest, ANodeKeptOnlyByItsActionsIsFreedWhenTheyEnd) {
    int deaths = 0;
    Watched* n = Watched::make(&deaths);
    scene_->addChild(n);
    n->runAction(MoveBy::create(0.05f, Vec2(1, 0)));
    n->removeFromParentAndCleanup(false);  // detached, actions not stopped
    frame();
    EXPECT_EQ(deaths, 0);
    n->stopAllActions();
    frame();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
