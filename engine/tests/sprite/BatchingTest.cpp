#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/GLProgram.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class FakeProgram : public GLProgram {
public:
    static FakeProgram* create() {
        auto* p = new FakeProgram();
        p->autorelease();
        return p;
    }
    void setUniformFloat(const std::string&, float) override {}
    void setUniformVec2(const std::string&, float, float) override {}
    void setUniformVec4(const std::string&, float, float, float, float) override {}
    void setUniformTexture(const std::string&, Texture2D*) override {}
};

Texture2D* makeTexture() {
    static const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    auto* t = new Texture2D();
    EXPECT_TRUE(t->initWithData(white, 2, 2, true));
    t->autorelease();
    return t;
}

uint32_t breaks(const RenderStats& s, BatchBreak b) { return s.breaks[size_t(b)]; }

class BatchingTest : public engtest::EngineFixture {};

}  // namespace

TEST_F(BatchingTest, SharedStateMakesOneDrawCall) {
    Texture2D* a = makeTexture();
    Texture2D* b = makeTexture();
    EXPECT_NE(a->getUniqueId(), b->getUniqueId());
    GLProgram* prog = FakeProgram::create();

    // Each character is one node drawn in order: a/b sprites of two textures, c a colour layer,
    // p a sprite of texture a with its own program, x a sprite of texture a with additive blending.
    struct Case {
        const char* nodes;
        uint32_t draws, texture, program, blend;
    };
    const Case cases[] = {
        {"aaaaaaaaaa", 1, 0, 0, 0},
        {"aaabbb", 2, 1, 0, 0},
        {"ababab", 6, 5, 0, 0},
        {"aacaa", 3, 2, 0, 0},
        {"cccc", 1, 0, 0, 0},
        {"aapaa", 3, 0, 2, 0},
        {"aaxxa", 3, 0, 0, 2},
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        Node* root = Node::create();
        for (const char* k = c.nodes; *k; ++k) {
            Node* n = nullptr;
            if (*k == 'c') {
                n = LayerColor::create(Color4B{10, 20, 30, 255}, 5, 5);
            } else {
                Sprite* s = Sprite::createWithTexture(*k == 'b' ? b : a);
                if (*k == 'p') s->setProgram(prog);
                if (*k == 'x') s->setBlendFunc(BlendFunc::ADDITIVE);
                n = s;
            }
            root->addChild(n);
        }
        NullRenderer r;
        r.beginFrame();
        root->visit(r, AffineTransform::identity(), true);
        r.endFrame();
        const RenderStats& st = r.getStats();
        EXPECT_EQ(st.drawCalls, c.draws);
        EXPECT_EQ(st.quads, uint32_t(std::string(c.nodes).size()));
        EXPECT_EQ(st.vertices, st.quads * 4);
        EXPECT_EQ(breaks(st, BatchBreak::Texture), c.texture);
        EXPECT_EQ(breaks(st, BatchBreak::Program), c.program);
        EXPECT_EQ(breaks(st, BatchBreak::Blend), c.blend);
    }
}

TEST_F(BatchingTest, FullBufferStencilAndTargetBreakBatches) {
    Texture2D* t = makeTexture();
    RenderState st;
    st.texture = t;
    const uint32_t perBatch = Renderer::kMaxBatchVertices / 4;
    std::vector<Quad> quads(perBatch + 1);
    NullRenderer r;
    PixelFormat format = PixelFormat::RGBA8888;
    TargetHandle target = r.createTarget(*makeTexture(), 4, 4, format, Rect(0, 0, 4, 4));
    r.beginFrame();
    r.drawQuads(quads.data(), quads.size(), st);  // one more than a batch holds
    r.drawQuads(quads.data(), 1, st);
    r.beginClipMask(false, 0.f);
    r.drawQuads(quads.data(), 1, st);
    r.beginClipContent();
    r.drawQuads(quads.data(), 1, st);
    r.endClip();
    r.pushTarget(target);  // no batch open: nothing to break
    r.drawQuads(quads.data(), 1, st);
    r.popTarget();
    r.drawQuads(quads.data(), 1, st);
    r.endFrame();
    const RenderStats& s = r.getStats();
    EXPECT_EQ(breaks(s, BatchBreak::BufferFull), 1u);
    EXPECT_EQ(breaks(s, BatchBreak::Stencil), 3u);
    EXPECT_EQ(breaks(s, BatchBreak::Target), 1u);
    EXPECT_EQ(s.drawCalls, 6u);
    EXPECT_EQ(s.quads, perBatch + 6);

    // Statistics are per frame: the next frame starts from zero and publishes at its end.
    r.beginFrame();
    EXPECT_EQ(r.getCurrentStats().drawCalls, 0u);
    EXPECT_EQ(r.getStats().drawCalls, 6u);
    r.endFrame();
    EXPECT_EQ(r.getStats().drawCalls, 0u);
}

// Target handles are checked by id and generation: a released, reused or other renderer's handle is
// refused. Without a GPU a target reads back the colour of its last clear and holds no pixels.
TEST_F(BatchingTest, TargetHandlesAreCheckedAndReadBackTheirClear) {
    NullRenderer r, other;
    PixelFormat format = PixelFormat::RGB565;
    Texture2D* canvas = makeTexture();
    TargetHandle a = r.createTarget(*canvas, 3, 2, format, Rect(0, 0, 3, 2));
    ASSERT_TRUE(a);
    EXPECT_TRUE(r.isTarget(a));
    EXPECT_FALSE(other.isTarget(a));

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r.readTarget(a, px, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px[3], 255);  // a new opaque target is black, not transparent
    r.clearTarget(a, Color4F{1, 0.5f, 0, 0.25f});
    ASSERT_TRUE(r.readTarget(a, px, w, h));
    EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(px.size(), 3u * 2u * 4u);
    for (size_t i = 0; i < px.size(); i += 4) EXPECT_EQ(px[i + 1], 128) << i;
    EXPECT_TRUE(canvas->getData().empty());
    EXPECT_EQ(canvas->getPixelsWide(), 3);
    EXPECT_EQ(canvas->getPixelsHigh(), 2);
    EXPECT_EQ(r.getTextureMemory().bytes, 3u * 2u * 4u);  // counted all the same

    r.releaseTarget(a);
    EXPECT_FALSE(r.isTarget(a));
    EXPECT_FALSE(r.readTarget(a, px, w, h));
    TargetHandle b = r.createTarget(*makeTexture(), 1, 1, format, Rect(0, 0, 1, 1));
    EXPECT_EQ(b.id, a.id);  // the slot is reused under a new generation
    EXPECT_FALSE(r.isTarget(a));
    EXPECT_TRUE(r.isTarget(b));
    r.pushTarget(a);  // stale: ignored, nothing to pop
    r.beginFrame();
    r.drawQuads(std::vector<Quad>(1).data(), 1, RenderState{});
    r.popTarget();
    r.endFrame();
    EXPECT_EQ(breaks(r.getStats(), BatchBreak::Target), 0u);
    EXPECT_FALSE(r.createTarget(*makeTexture(), 0, 4, format, Rect()));
}

