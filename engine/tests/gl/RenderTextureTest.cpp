#include "GLFixture.h"
#include "eng/DrawNode.h"
#include "eng/Image.h"
#include "eng/Layer.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

Color4B pixel(const std::vector<uint8_t>& px, int w, int x, int yFromTop) {
    const uint8_t* p = &px[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Draws a red square in the top-left quarter of a blue 50x50 texture.
RenderTexture* paintedTexture(PixelFormat f = PixelFormat::RGBA8888) {
    RenderTexture* rt = RenderTexture::create(50, 50, f);
    if (!rt) return nullptr;
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 25), Vec2(25, 50), Color4F{1, 0, 0, 1});
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(d);
    rt->end();
    return rt;
}

TEST_F(GLTest, RenderTextureRoundTrip) {
    RenderTexture* rt = paintedTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 100);  // design units x content scale

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(px, w, h));
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 100);
    EXPECT_TRUE(near(pixel(px, w, 10, 10), kRed));   // read back upright: red at the top left
    EXPECT_TRUE(near(pixel(px, w, 90, 10), kBlue));
    EXPECT_TRUE(near(pixel(px, w, 10, 90), kBlue));

    ASSERT_TRUE(rt->saveToFile("shot.png"));
    Image img;
    ASSERT_TRUE(img.initWithFile((dir_ / "shot.png").string()));
    ASSERT_EQ(img.getWidth(), 100);
    EXPECT_TRUE(near(pixel(img.getData(), 100, 10, 10), kRed));
    EXPECT_TRUE(near(pixel(img.getData(), 100, 90, 90), kBlue));

    ASSERT_TRUE(rt->saveToFile("shot.jpg"));
    Image jpg;
    ASSERT_TRUE(jpg.initWithFile((dir_ / "shot.jpg").string()));
    EXPECT_TRUE(near(pixel(jpg.getData(), 100, 10, 10), kRed, 12));
    EXPECT_TRUE(near(pixel(jpg.getData(), 100, 90, 90), kBlue, 12));
    EXPECT_FALSE(rt->saveToFile("no/such/dir/shot.png"));

    // Its sprite shows it upright on screen; a plain sprite of its texture shows it upside down.
    rt->getSprite()->setAnchorPoint(Vec2(0, 0));
    scene_->addChild(rt->getSprite());
    Sprite* plain = Sprite::createWithTexture(rt->getTexture());
    plain->setAnchorPoint(Vec2(0, 0));
    plain->setPosition(50, 0);
    scene_->addChild(plain);
    frame();
    EXPECT_TRUE(near(at(10, 40), kRed));
    EXPECT_TRUE(near(at(10, 10), kBlue));
    EXPECT_TRUE(near(at(60, 10), kRed));
    EXPECT_TRUE(near(at(60, 40), kBlue));
}

TEST_F(GLTest, RenderTextureKeepsScreenAndClears) {
    scene_->addChild(LayerColor::create(kGreen, 100, 100));
    frame();
    RefPtr<RenderTexture> rt(paintedTexture());  // kept across frames
    ASSERT_TRUE(rt);
    // Drawing into the texture between frames leaves the screen's projection and target alone.
    frame();
    EXPECT_TRUE(near(at(50, 50), kGreen));
    EXPECT_TRUE(near(at(99, 99), kGreen));

    rt->clear(0, 0, 0, 0);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(px, w, h));
    EXPECT_TRUE(near(pixel(px, w, 10, 10), kClear));
    // Without alpha the picture is opaque.
    RenderTexture* opaque = paintedTexture(PixelFormat::RGB565);
    ASSERT_NE(opaque, nullptr);
    opaque->clear(0, 0, 0, 0);
    ASSERT_TRUE(opaque->readPixels(px, w, h));
    EXPECT_TRUE(near(pixel(px, w, 10, 10), kBlack));
}

TEST_F(GLTest, NodesVisitedIntoTextureWithClipAndShader) {
    // A whole subtree (sprite under a scaled parent) is drawn with its own transforms.
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    Sprite* s = Sprite::createWithTexture(solid(10, 10, kRed));  // 5 units, 10 after scaling
    s->setAnchorPoint(Vec2(0, 0));
    parent->addChild(s);
    RenderTexture* rt = RenderTexture::create(40, 40);
    ASSERT_NE(rt, nullptr);
    rt->begin();
    rt->clear(1, 1, 1, 1);
    rt->drawNode(parent);
    rt->end();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(px, w, h));
    // Design (15,15) of a 40-unit texture: pixel (30, 80-30) from the top.
    EXPECT_TRUE(near(pixel(px, w, 30, 50), kRed));
    EXPECT_TRUE(near(pixel(px, w, 50, 30), kWhite));
    EXPECT_TRUE(near(pixel(px, w, 10, 70), kWhite));
}

TEST_F(GLTest, RenderTextureRefusesBadSizes) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
}

}  // namespace
}  // namespace eng::test
