// What visit hands the renderer: each sprite's quad in world coordinates, checked against the
// node-to-world conversion after changes to a parent only, to a child only, and to the frame shown,
// including a transform read (and so cached) between two frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "eng/NullRenderer.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Keeps a copy of every quad drawn in the frame.
class QuadRecorder : public NullRenderer {
public:
    void beginFrame() override {
        quads.clear();
        NullRenderer::beginFrame();
    }
    void drawQuads(const Quad* q, size_t count, const RenderState& state) override {
        quads.insert(quads.end(), q, q + count);
        NullRenderer::drawQuads(q, count, state);
    }
    std::vector<Quad> quads;
};

Texture2D* makeTexture() {
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    auto* t = new Texture2D();
    EXPECT_TRUE(t->initWithData(px.data(), 16, 16, true));
    t->autorelease();
    return t;
}

void expectDrawnAt(const Quad& drawn, const Sprite* s) {
    const Quad& local = s->getQuad();
    const V2F_C4B_T2F* d[4] = {&drawn.bl, &drawn.br, &drawn.tl, &drawn.tr};
    const V2F_C4B_T2F* l[4] = {&local.bl, &local.br, &local.tl, &local.tr};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Vec2 want = s->convertToWorldSpace(l[i]->pos);
        EXPECT_NEAR(d[i]->pos.x, want.x, 1e-3f);
        EXPECT_NEAR(d[i]->pos.y, want.y, 1e-3f);
        EXPECT_EQ(d[i]->color, l[i]->color);
        EXPECT_EQ(d[i]->u, l[i]->u);
        EXPECT_EQ(d[i]->v, l[i]->v);
    }
}

class DrawnQuadTest : public engtest::EngineFixture {};

}  // namespace

TEST_F(DrawnQuadTest, QuadsFollowEveryChangeOfTheNodeOrItsAncestors) {
    Texture2D* tex = makeTexture();
    Node* root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Sprite* child = Sprite::createWithTexture(tex);
    child->setPosition(10, 0);
    Sprite* grandchild = Sprite::createWithTexture(tex);
    grandchild->setPosition(-4, 6);
    Sprite* sibling = Sprite::createWithTexture(tex);
    sibling->setPosition(300, 300);
    root->addChild(parent);
    root->addChild(sibling);
    parent->addChild(child);
    child->addChild(grandchild);

    // Applied one after the other, a frame drawn after each.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool knownChild = false;  // the child's bottom-left corner is at `childBL` (worked out by hand)
        Vec2 childBL;
    };
    const Step steps[] = {
        // The sprites are 8x8 (16 pixels at content scale 2) with the anchor in the middle.
        {"first frame", [] {}, true, {106, 96}},
        {"nothing changed", [] {}, true, {106, 96}},
        {"only the parent moved", [&] { parent->setPosition(130, 90); }, true, {136, 86}},
        {"only the parent scaled", [&] { parent->setScale(2.f, 0.5f); }, true, {142, 88}},
        {"only the parent rotated", [&] { parent->setRotation(45.f); }, false, {}},
        {"parent back to no rotation", [&] { parent->setRotation(0.f); }, true, {142, 88}},
        {"only the middle child rotated", [&] { child->setRotation(30.f); }, false, {}},
        {"child moved, its transform read before the frame",
         [&] {
             child->setPosition(20, 20);
             (void)child->getBoundingBox();
             (void)child->getNodeToParentTransform();
         }, false, {}},
        {"anchor and ignore-anchor", [&] {
             grandchild->setAnchorPoint(Vec2(0.f, 1.f));
             child->setIgnoreAnchorPointForPosition(true);
         }, false, {}},
        {"a smaller frame of the texture", [&] { grandchild->setTextureRect(Rect(0, 0, 4, 4)); }, false, {}},
        {"flipped and half transparent", [&] {
             grandchild->setFlippedX(true);
             parent->setOpacity(128);
         }, false, {}},
        {"the parent hidden", [&] { parent->setVisible(false); }, false, {}},
        {"the parent shown again", [&] { parent->setVisible(true); }, false, {}},
    };
    QuadRecorder r;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        r.beginFrame();
        root->visit(r, AffineTransform::identity(), false);
        r.endFrame();
        if (!parent->isVisible()) {
            ASSERT_EQ(r.quads.size(), 1u);
            expectDrawnAt(r.quads[0], sibling);
            continue;
        }
        // Parent first (it draws nothing), then child, grandchild, sibling.
        ASSERT_EQ(r.quads.size(), 3u);
        expectDrawnAt(r.quads[0], child);
        if (step.knownChild) {
            EXPECT_NEAR(r.quads[0].bl.pos.x, step.childBL.x, 1e-4f);
            EXPECT_NEAR(r.quads[0].bl.pos.y, step.childBL.y, 1e-4f);
        }
        expectDrawnAt(r.quads[1], grandchild);
        expectDrawnAt(r.quads[2], sibling);
        EXPECT_EQ(r.getStats().drawCalls, 1u);  // one texture, one program, one blend
    }

    // The smaller frame: 4x4 design units are 8x8 of the 16x16 pixels, flipped left to right, and
    // the colour premultiplied by the opacity cascaded from the parent.
    const Quad& q = grandchild->getQuad();
    EXPECT_FLOAT_EQ(q.br.pos.x - q.bl.pos.x, 4.f);
    EXPECT_FLOAT_EQ(q.bl.u, 0.5f);
    EXPECT_FLOAT_EQ(q.br.u, 0.f);
    EXPECT_FLOAT_EQ(q.tl.v, 0.f);
    EXPECT_FLOAT_EQ(q.bl.v, 0.5f);
    EXPECT_EQ(q.bl.color, (Color4B{128, 128, 128, 128}));
}
