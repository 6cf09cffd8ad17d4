/*
 * Loads particle configurations, steps the systems made from them by known amounts of time and
 * checks particle counts, lifetimes, draw calls and drawn positions. The fixture sets the asset
 * root, then loads the sprite sheet the sample refers to and seeds the engine's random generator,
 * so each test starts from the same state. Some tests run whole scene frames; others call update()
 * directly and then visit the node with a NullRenderer, subclassed where quad positions have to be
 * read back. Faulty property lists pass through readParticleConfig and then createWithConfig while
 * the log is captured, so errors from both steps are counted together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/NullRenderer.h"
#include "eng/ParticleSystem.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ParticleTest : public engtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The runtime tree of the build: the sample file, and the sheet holding its frame.
        const char* dir = std::getenv("MOLAROO_ASSETS");
        // An empty variable counts as unset. The fallback climbs three directories from this
        // source file, so engine/tests/particle leads to build/dev/assets beside engine; if
        // __FILE__ is a relative path, the result depends on the working directory.
        FileUtils::getInstance()->setAssetRoot(
            dir && *dir ? std::string(dir)
                        : (std::filesystem::path(__FILE__).parent_path() / "../../../build/dev/assets").lexically_normal().string());
        // Needs the asset root set above, since the name is relative to it.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/Sample.plist"));
        // A fixed seed keeps the particle counts and frame numbers checked below the same on every
        // run.
        eng::random().seed(7);
    }
    void TearDown() override {
        // The cache is reached through getInstance(), so frames left in it could be found by later
        // tests.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }
    // Wraps a fragment in a document with a dict at its root, so a case spells out just the key it
    // is about.
    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    }
};

TEST_F(ParticleTest, ReadsTheSampleFile) {
    engtest::LogCapture log;
    ParticleSystem* p = ParticleSystem::create("Particles/sample.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(log.errors(), 0) << log.all();
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.gravity.y, -300);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.9f);
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Free);
    EXPECT_EQ(c.textureFrame, "sample_star.png");

    // The same capture has counted no errors so far, so the 1 below belongs to the missing file
    // alone.
    EXPECT_EQ(ParticleSystem::create("Particles/none.plist"), nullptr);
    EXPECT_EQ(log.errors(), 1);
}

// Emits for its duration, lives out its particles, then leaves the scene by itself.
TEST_F(ParticleTest, RemovesItselfWhenFinished) {
    Scene* scene = runScene();
    ParticleSystem* p = ParticleSystem::create("Particles/sample.plist");
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    size_t peak = 0;
    int frames = 0;
    // The limit of 600 turns a system that never leaves into a failed check instead of an endless
    // loop.
    while (scene->getChildrenCount() == 1 && frames < 600) {
        frame();
        ++frames;
        // frame() may just have removed p, and the test holds no reference of its own, so the
        // count is read only while p is still a child.
        if (scene->getChildrenCount() == 1) peak = std::max(peak, p->getParticleCount());
        if (frames == 40) { EXPECT_FALSE(p->isActive()); }  // 0.5 s of emission are over
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_GT(peak, 30u);
    // Emission ends at 0.5 s; the last particle lives at most 1.0 s more.
    EXPECT_GE(frames, 60);
    // At 60 frames a second 1.5 s is 90 frames; the bound leaves five to spare.
    EXPECT_LE(frames, 95);

    // Without auto-removal it stays, empty.
    ParticleSystem* q = ParticleSystem::create("Particles/sample.plist");
    scene->addChild(q);
    // 120 frames are 2 s at that rate, well past the 1.5 s in which the last particle must die.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(q->getParent(), scene);
    EXPECT_EQ(q->getParticleCount(), 0u);
}

TEST_F(ParticleTest, StopAndReset) {
    ParticleConfig c;
    c.maxParticles = 100;
    c.emissionRate = 60;
    c.life = 10;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    // A rate of 60 over 1/60 s is one particle per step, so 30 after 30 steps. With a life of 10 s
    // none of them dies during the test's small steps.
    for (int i = 0; i < 30; ++i) p->update(1.f / 60.f);
    EXPECT_EQ(p->getParticleCount(), 30u);
    // Stopping ends emission but leaves living particles alone; resetSystem() below both empties
    // the system and starts it again.
    p->stopSystem();
    for (int i = 0; i < 30; ++i) p->update(1.f / 60.f);
    EXPECT_EQ(p->getParticleCount(), 30u);
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_TRUE(p->isActive());
    // One step of 0.5 s must emit as many as 30 small ones: 60 * 0.5 = 30.
    p->update(0.5f);
    EXPECT_EQ(p->getParticleCount(), 30u);
    p->update(10.f);  // one huge step: no more than the limit, and every old particle dies
    // 10 s at 60 a second would make 600 particles due; maxParticles holds them to 100.
    EXPECT_LE(p->getParticleCount(), 100u);
}

// All particles in one draw call; the same seed gives the same picture.
TEST_F(ParticleTest, OneDrawCallAndDeterministicUnderSeed) {
    auto run = [](std::vector<Vec2>& corners, RenderStats& stats) {
        // Seeding inside the run and before create() makes both runs draw the same random numbers
        // from the very start.
        eng::random().seed(42);
        ParticleSystem* p = ParticleSystem::create("Particles/sample.plist");
        for (int i = 0; i < 20; ++i) p->update(1.f / 60.f);
        NullRenderer r;
        r.beginFrame();
        p->visit(r, AffineTransform::identity(), true);
        r.endFrame();
        stats = r.getStats();
        // Read the positions back through a second draw into a recording renderer.
        struct Rec : NullRenderer {
            std::vector<Vec2>* out;
            // Records one corner of each quad, then forwards to the base class so that its own
            // handling of the draw still takes place.
            void drawQuads(const Quad* q, size_t n, const RenderState& s) override {
                for (size_t i = 0; i < n; ++i) out->push_back(q[i].bl.pos);
                NullRenderer::drawQuads(q, n, s);
            }
        } rec;
        rec.out = &corners;
        rec.beginFrame();
        p->visit(rec, AffineTransform::identity(), true);
        rec.endFrame();
        return p->getParticleCount();
    };
    std::vector<Vec2> a, b;
    RenderStats sa, sb;
    size_t na = run(a, sa), nb = run(b, sb);
    EXPECT_EQ(na, nb);
    EXPECT_GT(na, 10u);
    EXPECT_EQ(sa.drawCalls, 1u);
    // One quad per particle, all within the single draw call.
    EXPECT_EQ(sa.quads, na);
    // Compared exactly and in drawing order, so a particle emitted in another order would also
    // fail.
    EXPECT_EQ(a, b);
}

// Emitted at (100, 100); then the emitter moves to (300, 100) inside its parent and the parent moves up
// by 50. Free particles stay in the world, relative ones follow the parent, grouped ones the emitter.
TEST_F(ParticleTest, PositionTypes) {
    using PT = ParticleConfig::PositionType;
    struct Case { PT type; Vec2 want; };
    // Free ignores both moves. Relative takes the parent's 50 but not the emitter's move, giving
    // 100 + 50 = 150 in y. Grouped takes both, giving (300, 150).
    const Case cases[] = {{PT::Free, {100, 100}}, {PT::Relative, {100, 150}}, {PT::Grouped, {300, 150}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleConfig cfg;
        // At 1000 a second the first 0.01 s step would owe 10 particles, but the limit keeps one.
        // Zero speed leaves it where it was born, and a life of 10 s carries it through both
        // steps.
        cfg.maxParticles = 1;
        cfg.emissionRate = 1000;
        cfg.life = 10;
        cfg.speed = 0;
        cfg.startSize = 2;
        cfg.positionType = c.type;
        ParticleSystem* p = ParticleSystem::createWithConfig(cfg);
        parent->addChild(p);
        p->setPosition(100, 100);
        // The particle is born here, so the emitter's first position must be set before and the
        // moves must come after. The second update cannot add another, as the only place is taken.
        p->update(0.01f);
        p->setPosition(300, 100);
        parent->setPosition(0, 50);
        p->update(0.01f);
        struct Rec : NullRenderer {
            Vec2 centre;
            void drawQuads(const Quad* q, size_t n, const RenderState& s) override {
                // The midpoint of two opposite corners is the particle's centre whatever the
                // quad's size or rotation.
                if (n) centre = (q[0].bl.pos + q[0].tr.pos) * 0.5f;
                NullRenderer::drawQuads(q, n, s);
            }
        } rec;
        rec.beginFrame();
        // Visits from the scene rather than from p, so that the parent's offset is part of the
        // drawn position.
        scene->visit(rec, AffineTransform::identity(), true);
        rec.endFrame();
        EXPECT_NEAR(rec.centre.x, c.want.x, 1e-3);
        EXPECT_NEAR(rec.centre.y, c.want.y, 1e-3);
    }
}

TEST_F(ParticleTest, BadValuesKeepDefaults) {
    struct Case { const char* what; std::string body; const char* key; };
    const Case cases[] = {
        {"string for a number", "<key>life</key><string>long</string>", "life"},
        {"huge count", "<key>maxParticles</key><integer>999999999</integer>", "maxParticles"},
        {"negative count", "<key>maxParticles</key><integer>-5</integer>", "maxParticles"},
        {"short colour", "<key>startColor</key><array><real>1</real></array>", "startColor"},
        {"unknown blend", "<key>blend</key><string>glow</string>", "blend"},
        {"unknown position type", "<key>positionType</key><string>orbit</string>", "positionType"},
        {"missing frame", "<key>textureFrame</key><string>ghost.png</string>", "textureFrame"},
        {"missing picture", "<key>textureFile</key><string>ghost.png</string>", "textureFile"},
    };
    const ParticleConfig defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engtest::LogCapture log;
        // A fresh config per case, so a value that is refused leaves the default behind and not
        // something from the case before.
        ParticleConfig cfg;
        // A bad value is not a failed read: the result is still true. Only a document that is not
        // XML or has no dict at its root gives false, as the two checks at the end show.
        ASSERT_TRUE(readParticleConfig(plist(c.body), "bad.plist", cfg));
        ParticleSystem* p = ParticleSystem::createWithConfig(cfg, "bad.plist");
        ASSERT_NE(p, nullptr);
        p->update(0.1f);  // still runs (untextured when the texture is missing)
        // Covers reading, creating and one update, so a fault must be reported once and not again
        // by a later step.
        EXPECT_EQ(log.errors(), 1) << log.all();
        EXPECT_TRUE(log.contains(std::string("bad.plist: ") + c.key)) << log.all();
        EXPECT_EQ(cfg.maxParticles, defaults.maxParticles);
        EXPECT_EQ(cfg.life, defaults.life);
    }
    engtest::LogCapture log;
    ParticleConfig cfg;
    // Well-formed XML, but its root holds an array; together with the unparsable text below that
    // makes two errors, one for each.
    EXPECT_FALSE(readParticleConfig("<plist><array/></plist>", "list.plist", cfg));
    EXPECT_FALSE(readParticleConfig("not xml at all <", "junk.plist", cfg));
    EXPECT_EQ(log.errors(), 2);
}

}  // namespace
