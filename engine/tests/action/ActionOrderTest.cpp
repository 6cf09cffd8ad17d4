// Several actions on one node: they step in the order they were added while the node's list grows
// during a step, loses entries from outside and from inside the loop, and is reused by another node.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "eng/Action.h"
#include "eng/ActionManager.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "action/SceneFixture.h"

using namespace eng;

namespace {

// Logs its id at every step; done after `limit` steps (never when limit is 0). The first one to
// step may start more of them on its node.
class Logger : public Action {
public:
    static Logger* make(std::vector<int>* log, int id, int limit = 0) {
        auto* a = new Logger();
        a->log_ = log;
        a->id_ = id;
        a->limit_ = limit;
        a->autorelease();
        return a;
    }
    Logger* clone() const override { return make(log_, id_, limit_); }
    void step(float) override {
        log_->push_back(id_);
        ++steps_;
        if (onFirstStep_) {
            auto fn = std::move(onFirstStep_);
            onFirstStep_ = nullptr;
            fn();
        }
    }
    bool isDone() const override { return limit_ > 0 && steps_ >= limit_; }
    std::function<void()> onFirstStep_;

private:
    std::vector<int>* log_ = nullptr;
    int id_ = 0, limit_ = 0, steps_ = 0;
};

class ActionOrderTest : public engtest::RunningSceneTest {
protected:
    // One frame; the ids logged during it.
    std::vector<int> frame() {
        log_.clear();
        step();
        return log_;
    }
    std::vector<int> log_;
};

}  // namespace

TEST_F(ActionOrderTest, ActionsOfOneNodeStepInOrderAsTheListGrowsAndShrinks) {
    Node* n = Node::create();
    scene_->addChild(n);
    n->runAction(Logger::make(&log_, 0));
    Logger* one = Logger::make(&log_, 1);
    // Three more join from inside a step; the third of them ends after its second step.
    one->onFirstStep_ = [&] {
        n->runAction(Logger::make(&log_, 2));
        n->runAction(Logger::make(&log_, 3, 2));
        n->runAction(Logger::make(&log_, 4));
    };
    n->runAction(one);
    EXPECT_EQ(frame(), (std::vector<int>{0, 1}));  // the newcomers start with the next frame
    EXPECT_EQ(n->getNumberOfRunningActions(), 5u);
    EXPECT_EQ(frame(), (std::vector<int>{0, 1, 2, 3, 4}));
    n->stopAction(one);  // from outside the loop
    EXPECT_EQ(frame(), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(frame(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);

    // Once the node has no actions left, another node takes its place in the manager.
    n->stopAllActions();
    EXPECT_EQ(frame(), std::vector<int>{});
    Node* m = Node::create();
    scene_->addChild(m);
    m->runAction(Logger::make(&log_, 7));
    m->runAction(Logger::make(&log_, 8, 1));
    m->runAction(Logger::make(&log_, 9));
    EXPECT_EQ(frame(), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(frame(), (std::vector<int>{7, 9}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 2u);
}
