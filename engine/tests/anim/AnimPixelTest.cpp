// Armatures, skeletons and particles drawn by the GL renderer, checked at chosen pixels. The sample
// sheet's tooth is white, the sign sunny yellow (#FFD43B).
#include "gl/GLFixture.h"

#include <cstdlib>
#include <string>

#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/ParticleSystem.h"
#include "eng/Skeleton.h"
#include "eng/SpriteFrameCache.h"

using namespace eng;

namespace {

constexpr Color4B kSunny{255, 212, 59, 255};

class AnimPixelTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        const char* dir = std::getenv("MOLAROO_ASSETS");
        ASSERT_TRUE(dir && *dir) << "needs MOLAROO_ASSETS (set by ctest)";
        FileUtils::getInstance()->setAssetRoot(dir);
        ArmatureDataManager::getInstance()->removeAll();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        ArmatureDataManager::getInstance()->removeAll();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        GLTest::TearDown();
    }
};

// The tooth body at half size centred on (30, 40): white inside, tinted through its bone.
TEST_F(AnimPixelTest, ArmatureDisplaysAndBoneTint) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Ani/Sample/Sample.ExportJson"));
    Armature* a = Armature::create("Sample");
    ASSERT_NE(a, nullptr);
    a->setPosition(30, 40);
    a->setScale(0.5f);
    a->getAnimation()->play("move", 0, 0);
    a->getAnimation()->gotoAndPause(0);
    scene_->addChild(a);
    frame();
    EXPECT_TRUE(test::near(at(30, 49), test::kWhite));  // upper middle of the tooth
    EXPECT_TRUE(test::near(at(5, 40), test::kBlack));   // left of it
    a->getBone("body")->setColor(Color3B{255, 0, 0});
    frame();
    EXPECT_TRUE(test::near(at(30, 49), test::kRed));
    // Frame 10 of "move" carries the body 100 units right (50 at this scale), off the old spot.
    a->getAnimation()->gotoAndPause(10);
    frame();
    EXPECT_TRUE(test::near(at(30, 49), test::kBlack));
}

// The sign of the sample skeleton at half size: its bone sits 100 up, so the board spans
// x 20..80, y 55..85 with the node at (50, 20).
TEST_F(AnimPixelTest, SkeletonRegionAttachment) {
    Skeleton* s = Skeleton::createWithFile("spine/sample.json", "spine/sample.atlas");
    ASSERT_NE(s, nullptr);
    s->setPosition(50, 20);
    s->setScale(0.5f);
    s->setAnimation(0, "xunhuan", true);
    s->update(0);
    scene_->addChild(s);
    frame();
    EXPECT_TRUE(test::near(at(65, 65), kSunny, 6));
    EXPECT_TRUE(test::near(at(50, 50), test::kBlack));
    EXPECT_TRUE(test::near(at(10, 70), test::kBlack));
}

// One untextured particle: a solid square of its colour at its emission point.
TEST_F(AnimPixelTest, ParticleSquare) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.emissionRate = 100;
    c.life = 10;
    c.speed = 0;
    c.startSize = 20;
    c.startColor = {0, 0, 1, 1};
    c.endColor = {0, 0, 1, 1};
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(50, 50);
    scene_->addChild(p);
    frame();
    frame();
    EXPECT_EQ(p->getParticleCount(), 1u);
    EXPECT_TRUE(test::near(at(50, 50), test::kBlue));
    EXPECT_TRUE(test::near(at(58, 58), test::kBlue));
    EXPECT_TRUE(test::near(at(62, 50), test::kBlack));
}

}  // namespace
