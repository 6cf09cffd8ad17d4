#include "GLFixture.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"

namespace eng::test {
namespace {

// The picture every frame shows, 16x8 pixels (x right, y down): left half red, right half blue on
// top of green.
constexpr int kW = 16, kH = 8;
Color4B picture(int x, int y) { return x < 8 ? kRed : y < 4 ? kBlue : kGreen; }

// A 32x32 page holding the picture twice: plain at (0,0) and turned clockwise at (20,2), where it
// takes 8x16 pixels.
Texture2D* page() {
    std::vector<uint8_t> px(32 * 32 * 4, 0);
    auto put = [&](int x, int y, Color4B c) {
        uint8_t* p = &px[size_t(y * 32 + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            put(x, y, picture(x, y));
            put(20 + (kH - 1 - y), 2 + x, picture(x, y));  // clockwise: (x, y) -> (h-1-y, x)
        }
    auto* t = new Texture2D();
    t->initWithData(px.data(), 32, 32, true);
    t->autorelease();
    return t;
}

struct FrameCase {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;  // pixels, y up
    Size original;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class SheetFrameTest : public GLTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SheetFrameTest, ShowsThePictureUprightInItsPlace) {
    const FrameCase& c = GetParam();
    SpriteFrame* f = SpriteFrame::create(page(), c.rect, c.rotated, c.offset, c.original);
    Sprite* s = Sprite::createWithSpriteFrame(f);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    s->setScale(4);  // one page pixel = 2 design units
    scene_->addChild(s);
    frame();
    // Where the trimmed picture lies inside the original size, in page pixels from the bottom left.
    float x0 = (c.original.width - kW) / 2 + c.offset.x;
    float y0 = (c.original.height - kH) / 2 + c.offset.y;
    auto design = [&](float px, float pyDown) { return Vec2(10 + (x0 + px) * 2, 10 + (y0 + kH - pyDown) * 2); };
    // Pixel centres of the picture (x right, y down) inside each of its three colours, away from
    // edges, where linear filtering blends neighbours.
    struct { int x, y; } probes[] = {{3, 3}, {4, 5}, {2, 2}, {11, 2}, {13, 1}, {12, 5}, {9, 6}};
    for (auto& p : probes) {
        Vec2 d = design(float(p.x) + 0.5f, float(p.y) + 0.5f);
        EXPECT_TRUE(near(at(d.x, d.y), picture(p.x, p.y))) << p.x << "," << p.y;
    }
    if (c.original.width > kW) {
        Vec2 left = design(-1.5f, 4);
        EXPECT_TRUE(near(at(left.x, left.y), kBlack)) << "the trimmed margin stays empty";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SheetFrameTest,
    ::testing::Values(FrameCase{"Plain", Rect(0, 0, 16, 8), false, Vec2(0, 0), Size(16, 8)},
                      FrameCase{"Rotated", Rect(20, 2, 16, 8), true, Vec2(0, 0), Size(16, 8)},
                      FrameCase{"Trimmed", Rect(0, 0, 16, 8), false, Vec2(2, 1), Size(24, 14)},
                      FrameCase{"RotatedTrimmed", Rect(20, 2, 16, 8), true, Vec2(-3, 2), Size(24, 16)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
