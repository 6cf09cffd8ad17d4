#include "GLFixture.h"
#include "eng/ClippingNode.h"
#include "eng/DrawNode.h"
#include "eng/Layer.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

DrawNode* rectStencil(float x0, float y0, float x1, float y1) {
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(x0, y0), Vec2(x1, y1), Color4F{1, 1, 0, 1});
    return d;
}

// A clip over the whole design area whose content is a red layer.
ClippingNode* redClip(Node* stencil, bool inverted) {
    ClippingNode* c = ClippingNode::create(stencil);
    c->setInverted(inverted);
    c->addChild(LayerColor::create(kRed, 100, 100));
    return c;
}

struct ClipCase {
    bool inverted;
    float x, y;
    bool red;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << (c.inverted ? "inverted " : "normal ") << c.x << "," << c.y;
}

class ClipTest : public GLTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, ContentOnlyWhereTheStencilSays) {
    const ClipCase& c = GetParam();
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    scene_->addChild(redClip(rectStencil(30, 30, 70, 70), c.inverted));
    frame();
    EXPECT_TRUE(near(at(c.x, c.y), c.red ? kRed : kBlue));
    // The stencil itself is never visible.
    EXPECT_FALSE(near(at(c.x, c.y), Color4B{255, 255, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Points, ClipTest,
                         ::testing::Values(ClipCase{false, 50, 50, true}, ClipCase{false, 31, 69, true},
                                           ClipCase{false, 20, 50, false}, ClipCase{false, 50, 80, false},
                                           ClipCase{true, 50, 50, false}, ClipCase{true, 31, 69, false},
                                           ClipCase{true, 20, 50, true}, ClipCase{true, 50, 80, true}),
                         [](const auto& info) {
                             const ClipCase& c = info.param;
                             return std::string(c.inverted ? "Inverted" : "Normal") + "_" +
                                    std::to_string(int(c.x)) + "_" + std::to_string(int(c.y));
                         });

TEST_F(GLTest, NestedClipsIntersect) {
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    ClippingNode* outer = ClippingNode::create(rectStencil(0, 0, 60, 100));
    ClippingNode* inner = redClip(rectStencil(40, 0, 100, 100), false);
    outer->addChild(inner);
    // Drawn after the inner clip ends, inside the outer one only.
    LayerColor* after = LayerColor::create(kGreen, 100, 20);
    outer->addChild(after, 1);
    scene_->addChild(outer);
    // Drawn after both clips: not clipped at all.
    LayerColor* top = LayerColor::create(kWhite, 100, 10);
    top->setPosition(0, 90);
    scene_->addChild(top, 1);
    frame();
    EXPECT_TRUE(near(at(50, 50), kRed));     // in both
    EXPECT_TRUE(near(at(30, 50), kBlue));    // outer only
    EXPECT_TRUE(near(at(70, 50), kBlue));    // inner only
    EXPECT_TRUE(near(at(10, 10), kGreen));   // outer, after the inner clip
    EXPECT_TRUE(near(at(80, 10), kBlue));    // outside the outer clip
    EXPECT_TRUE(near(at(80, 95), kWhite));   // after every clip
}

TEST_F(GLTest, InvertedInsideNormalClip) {
    // A lens: the cover is drawn outside an ellipse, all within a panel clip.
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    ClippingNode* panel = ClippingNode::create(rectStencil(10, 10, 90, 90));
    DrawNode* hole = DrawNode::create();
    std::vector<Vec2> pts;
    for (int k = 0; k < 200; ++k) {
        float t = float(k) * 0.03141593f;
        pts.push_back(Vec2(20 * std::cos(t), 10 * std::sin(t)));
    }
    hole->drawPolygon(pts.data(), int(pts.size()), Color4F{1, 1, 0, 1}, 0, Color4F{1, 1, 0, 1});
    hole->setPosition(50, 50);
    panel->addChild(redClip(hole, true));
    scene_->addChild(panel);
    frame();
    EXPECT_TRUE(near(at(50, 50), kBlue));   // in the hole
    EXPECT_TRUE(near(at(68, 50), kBlue));   // near the end of the wide axis
    EXPECT_TRUE(near(at(50, 62), kRed));    // beyond the short axis
    EXPECT_TRUE(near(at(15, 15), kRed));    // in the panel
    EXPECT_TRUE(near(at(5, 5), kBlue));     // outside the panel
}

TEST_F(GLTest, AlphaThresholdIgnoresTransparentStencilPixels) {
    // Stencil sprite: left half transparent, right half opaque.
    std::vector<uint8_t> px(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) {
            uint8_t* p = &px[size_t(y * 40 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    RefPtr<Texture2D> tex(new Texture2D());
    tex->release();  // the RefPtr holds the one reference across frames
    tex->initWithData(px.data(), 40, 40, true);
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    for (float threshold : {0.5f, 1.f}) {
        Sprite* shape = Sprite::createWithTexture(tex.get());
        shape->setAnchorPoint(Vec2(0, 0));
        shape->setPosition(30, 30);  // 20x20 units
        ClippingNode* c = redClip(shape, false);
        c->setAlphaThreshold(threshold);
        c->setTag(7);
        scene_->addChild(c);
        frame();
        EXPECT_TRUE(near(at(45, 40), kRed)) << threshold;
        // Below the threshold the transparent half does not clip; at 1 the whole quad does.
        EXPECT_TRUE(near(at(35, 40), threshold < 1 ? kBlue : kRed)) << threshold;
        EXPECT_TRUE(near(at(20, 40), kBlue)) << threshold;
        scene_->removeChildByTag(7);
    }
}

TEST_F(GLTest, ClipWithoutStencil) {
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    ClippingNode* normal = redClip(nullptr, false);
    scene_->addChild(normal);
    frame();
    EXPECT_TRUE(near(at(50, 50), kBlue)) << "nothing is inside an empty stencil";
    normal->setInverted(true);
    frame();
    EXPECT_TRUE(near(at(50, 50), kRed)) << "everything is outside an empty stencil";
}

}  // namespace
}  // namespace eng::test
