// Object lifetime: reference counts, the autorelease pool and RefPtr, with a small Ref subclass and
// with nodes in a running scene.
#include <gtest/gtest.h>

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "support/Watched.h"

using namespace eng;

namespace {

class Probe : public Ref {
public:
    static int alive;
    static Probe* create() {
        auto* p = new Probe();
        p->autorelease();
        return p;
    }
    Probe() { ++alive; }
    ~Probe() override {
        --alive;
        if (onDeath) onDeath();
    }
    std::function<void()> onDeath;
};
int Probe::alive = 0;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        AutoreleasePool::getInstance().clear();
        Probe::alive = 0;
    }
    void TearDown() override {
        AutoreleasePool::getInstance().clear();
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Probe::alive, 0);
    }
};

TEST_F(RefTest, AutoreleasedObjectsLiveUntilTheDrainUnlessRetained) {
    Probe* dropped = Probe::create();
    Probe* kept = Probe::create();
    kept->retain();
    EXPECT_EQ(dropped->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(dropped));
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 2u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    Probe* first = Probe::create();
    first->onDeath = [] { Probe::create(); };
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 1);  // the one made by the destructor
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefTest, AnObjectAutoreleasedTwiceNeedsTwoReferences) {
    Probe* p = Probe::create();
    p->retain();
    p->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefTest, RefPtrOwnsOneReference) {
    Probe* raw = Probe::create();
    {
        RefPtr<Probe> a = raw;
        RefPtr<Probe> b = a;             // copy: +1
        RefPtr<Probe> c = std::move(b);  // move: no change
        EXPECT_FALSE(b);
        EXPECT_EQ(raw->getReferenceCount(), 3u);
        c = RefPtr<Probe>();             // reset: -1
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
}

using engtest::Watched;

TEST_F(RefTest, NodesLiveAsLongAsTheirParentHoldsThem) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(1.f / 60.f);
    int deaths = 0;
    Watched* unused = Watched::make(&deaths);  // never added: gone at the end of the frame
    Watched* child = Watched::make(&deaths);
    Watched* grandchild = Watched::make(&deaths);
    (void)unused;
    scene->addChild(child);
    child->addChild(grandchild);
    d->mainLoop(1.f / 60.f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // A child removed inside its frame stays usable until the frame ends when someone retains it.
    child->retain();
    child->autorelease();
    scene->removeChild(child);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(child->getChildrenCount(), 1u);
    d->mainLoop(1.f / 60.f);
    EXPECT_EQ(deaths, 3);  // the child and, with it, the grandchild
    d->reset();
}

}  // namespace
