#include "GLFixture.h"
#include "eng/DrawNode.h"
#include "eng/Layer.h"

namespace eng::test {
namespace {

constexpr Color4F kRedF{1, 0, 0, 1}, kGreenF{0, 1, 0, 1}, kWhiteF{1, 1, 1, 1};

TEST_F(GLTest, DrawNodeShapes) {
    DrawNode* d = DrawNode::create();
    d->drawDot(Vec2(15, 15), 8, kRedF);
    d->drawSegment(Vec2(40, 10), Vec2(80, 10), 4, kGreenF);  // rounded ends
    // A concave "L": the notch must stay empty.
    Vec2 ell[] = {{10, 40}, {40, 40}, {40, 50}, {20, 50}, {20, 70}, {10, 70}};
    d->drawPolygon(ell, 6, kWhiteF, 0, kWhiteF);
    // A filled square with a thick red border.
    Vec2 sq[] = {{60, 40}, {90, 40}, {90, 70}, {60, 70}};
    d->drawPolygon(sq, 4, Color4F{0, 0, 1, 1}, 4, kRedF);
    d->setLineWidth(2);
    d->drawRect(Vec2(5, 80), Vec2(45, 95), kGreenF);
    scene_->addChild(d);
    frame();
    // Samples sit close to the edges. The dot reaches x = 15 + 8 = 23, so 21 is red and 25 is
    // black; the segment's round end reaches 80 + 4 = 84, so 82 is green and 86 is black.
    struct { float x, y; Color4B want; const char* what; } cases[] = {
        {15, 15, kRed, "dot centre"},        {21, 15, kRed, "dot edge"},        {25, 15, kBlack, "beyond dot"},
        {60, 10, kGreen, "segment"},         {82, 10, kGreen, "rounded end"},   {86, 10, kBlack, "past the end"},
        {60, 15, kBlack, "above segment"},   {15, 60, kWhite, "L upright"},     {35, 45, kWhite, "L foot"},
        {30, 60, kBlack, "L notch"},         {75, 55, kBlue, "square fill"},    {90, 55, kRed, "border"},
        {75, 40, kRed, "border bottom"},     {95, 55, kBlack, "beyond border"}, {5, 88, kGreen, "outline left"},
        {25, 88, kBlack, "outline inside"},  {25, 95, kGreen, "outline top"},
    };
    for (auto& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.want, 4)) << c.what;
    // The whole node is one draw.
    EXPECT_EQ(stats().drawCalls, 1u);
}

// A feathered segment is full inside, fades across its edge (centred on the radius) and is clear
// beyond; one draw with its fill.
TEST_F(GLTest, DrawNodeFeatheredSegmentFadesAtItsEdge) {
    DrawNode* d = DrawNode::create();
    d->drawSegment(Vec2(20, 50), Vec2(80, 50), 10, kGreenF, 4);
    d->drawSegment(Vec2(50, 20), Vec2(50, 20), 6, kRedF, 2);  // a dot
    scene_->addChild(d);
    frame();
    EXPECT_TRUE(near(at(50, 50), kGreen, 2));
    EXPECT_TRUE(near(at(50, 57.5f), kGreen, 2));  // inside the fade
    const Color4B edge = at(50, 60);
    EXPECT_GT(edge.g, 60);
    EXPECT_LT(edge.g, 195);
    EXPECT_TRUE(near(at(50, 62.5f), kBlack, 2));
    EXPECT_GT(at(90, 50).g, 60);  // the rounded end fades too
    EXPECT_TRUE(near(at(92.5f, 50), kBlack, 2));
    EXPECT_TRUE(near(at(50, 20), kRed, 2));
    EXPECT_TRUE(near(at(50, 28), kBlack, 2));
    EXPECT_EQ(stats().drawCalls, 1u);
}

TEST_F(GLTest, DrawNodeFollowsItsTransformAndBlend) {
    scene_->addChild(LayerColor::create(kWhite, 100, 100));
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F{1, 0, 0, 0.5f});
    d->setPosition(50, 50);
    d->setScale(2);
    scene_->addChild(d);
    // An eraser-style blend removes what is under it whatever the colour.
    DrawNode* e = DrawNode::create();
    e->setBlendFunc(BlendFunc{0, 0x0303});  // ZERO, ONE_MINUS_SRC_ALPHA
    e->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F{0.3f, 0.3f, 0.3f, 1});
    scene_->addChild(e);
    frame();
    // Half-transparent red over white keeps red at 255 and halves green and blue to about 127.
    EXPECT_TRUE(near(at(60, 60), Color4B{255, 127, 127, 255}, 4));
    // The 10-unit square, scaled by 2 from x = 50, ends at 70, so 71 is untouched.
    EXPECT_TRUE(near(at(71, 60), kWhite));
    // With source alpha 1 the destination is multiplied by 0, alpha included.
    EXPECT_TRUE(near(at(5, 5), Color4B{0, 0, 0, 0}, 1));
}

}  // namespace
}  // namespace eng::test
