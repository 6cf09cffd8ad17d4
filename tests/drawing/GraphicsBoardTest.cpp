// Pixel probes of the painting surface on the headless GL renderer.
#include "support/Drawing.h"
#include "Orb/Utils.h"

namespace drawing {
using namespace testsupport;
namespace {

TEST_F(GLBoardTest, TheLayerTakesTheRectanglesSizeNotItsOrigin) {
    GraphicsBoard* b = GraphicsBoard::Create(eng::Rect(50, 50, 300, 200), "pen_brush_1.png", kBrush);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->render_texture()->getContentSize().width, 300);
    EXPECT_EQ(b->render_texture()->getContentSize().height, 200);
    EXPECT_EQ(b->render_texture()->getPixelFormat(), eng::PixelFormat::RGBA8888);
    EXPECT_EQ(b->getChildrenCount(), 1u) << "the base picture is the board's only child";
    // A fresh board shows nothing of its own: the opaque black base lets everything behind show.
    Picture p = screen(b);
    for (auto [x, y] : {std::pair{1.f, 1.f}, {150.f, 100.f}, {298.f, 198.f}})
        EXPECT_EQ(str(p.at(x, y)), str(kBackdrop)) << x << "," << y;
}

TEST_F(GLBoardTest, AStrokeIsTheBrushColourWithinItsRadiusAndNothingOutside) {
    GraphicsBoard* b = board();
    // The brush frame is 40 units wide: the segment is 12 units from its line, rounded at the ends.
    b->BrushMoveByDrawnode(eng::Vec2(50, 120), eng::Vec2(150, 120));
    Picture p = screen(b);
    const eng::Color4B paint{kBrush.r, kBrush.g, kBrush.b, 255};
    struct {
        float x, y;
        eng::Color4B want;
    } probes[] = {
        {100, 120, paint},     {100, 130, paint},     {100, 110, paint},     {44, 120, paint},
        {156, 120, paint},     {100, 134, kBackdrop}, {100, 106, kBackdrop}, {36, 120, kBackdrop},
        {164, 120, kBackdrop}, {40, 131, kBackdrop},  {100, 60, kBackdrop},
    };
    for (const auto& c : probes) EXPECT_EQ(str(p.at(c.x, c.y)), str(c.want)) << "at " << c.x << "," << c.y;
    // The brush's opacity plays no part: a half-transparent brush paints the same solid colour.
    b->SetBrush(nullptr, eng::Color4B{236, 116, 108, 100});
    b->BrushMoveByDrawnode(eng::Vec2(100, 40), eng::Vec2(100, 80));
    EXPECT_EQ(str(screen(b).at(100, 60)), str(eng::Color4B{236, 116, 108, 255}));
}

TEST_F(GLBoardTest, AStampLandsUprightWhereItWasPut) {
    GraphicsBoard* b = board();
    b->SetBrush(twoTone(40, 40), eng::Color4B{255, 255, 255, 255});
    b->BrushPicture(eng::Vec2(60, 140));
    Picture p = screen(b);
    EXPECT_EQ(str(p.at(60, 150)), "255,0,0,255") << "the top half is red on screen";
    EXPECT_EQ(str(p.at(60, 130)), "0,0,255,255") << "the bottom half is blue";
    EXPECT_EQ(str(p.at(60, 165)), str(kBackdrop));
    EXPECT_EQ(str(p.at(85, 140)), str(kBackdrop));
    // The layer itself keeps it upside down at (x, H - y).
    Picture layer = read(b->render_texture());
    EXPECT_EQ(str(layer.at(60, 200 - 150)), "255,0,0,255");
    EXPECT_EQ(str(layer.at(60, 200 - 130)), "0,0,255,255");
}

TEST_F(GLBoardTest, TheEraserRemovesEverythingUnderItWhateverItsOpacity) {
    for (uint8_t opacity : {uint8_t(255), uint8_t(40), uint8_t(0)}) {
        GraphicsBoard* b = board();
        b->BrushMoveByDrawnode(eng::Vec2(20, 100), eng::Vec2(180, 100));
        b->SetBrush(twoTone(40, 40), eng::Color4B{255, 255, 255, 255});
        b->BrushPicture(eng::Vec2(100, 100));
        b->SetEraser(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame("pen_brush_1.png")), false);
        b->graphics_sprite()->setOpacity(opacity);
        b->BrushMoveByDrawnode(eng::Vec2(100, 40), eng::Vec2(100, 160));
        Picture p = screen(b);
        for (float y : {90.f, 100.f, 110.f, 118.f})
            EXPECT_EQ(str(p.at(100, y)), str(kBackdrop)) << "opacity " << int(opacity) << " y " << y;
        EXPECT_EQ(str(p.at(40, 100)), str(kBrush)) << "outside the eraser the stroke stays";
        Picture layer = read(b->render_texture());
        EXPECT_EQ(layer.at(100, 100).a, 0);
    }
}

TEST_F(GLBoardTest, TheEraserClearFlagWipesTheLayerToTransparent) {
    for (bool clear : {false, true}) {
        GraphicsBoard* b = board();
        b->BrushMoveByDrawnode(eng::Vec2(20, 100), eng::Vec2(180, 100));
        b->SetEraser(nullptr, clear);
        Picture p = screen(b);
        // Without the flag the painting is untouched; with it every mark is gone and the content
        // behind the board shows again (an opaque black layer would black out the whole screen).
        EXPECT_EQ(str(p.at(100, 100)), str(clear ? kBackdrop : kBrush)) << "clear " << clear;
        EXPECT_EQ(str(p.at(100, 30)), str(kBackdrop)) << "clear " << clear;
        EXPECT_EQ(b->graphics_sprite()->getBlendFunc(), (eng::BlendFunc{0, 0x0303}));
    }
}

TEST_F(GLBoardTest, UndoRestoresTheExactPixelsBeforeTheStroke) {
    GraphicsBoard* b = board();
    auto stroke = [&](float y, eng::Color4B colour) {
        b->beginStroke();
        b->SetBrush(nullptr, colour);
        for (float x = 20; x < 180; x += 13) b->BrushMoveByDrawnode(eng::Vec2(x, y), eng::Vec2(x + 13, y + 7));
    };
    stroke(60, kBrush);
    b->SetBrush(twoTone(40, 40), eng::Color4B{255, 255, 255, 255});
    b->beginStroke();
    b->BrushPicture(eng::Vec2(90, 70));
    Picture before = read(b->render_texture());
    b->SetBrush(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame("pen_brush_1.png")), kBrush);
    stroke(66, eng::Color4B{255, 169, 86, 255});
    EXPECT_NE(read(b->render_texture()).rgba, before.rgba);
    EXPECT_EQ(b->undoSteps(), 3u);
    ASSERT_TRUE(b->undo());
    EXPECT_EQ(read(b->render_texture()).rgba, before.rgba) << "undo must give back the very same pixels";

    // Past the kept steps the oldest are merged into a snapshot; undo still gives exact pixels as far
    // back as it keeps, and that is at least the promised number of strokes.
    ASSERT_TRUE(b->undo());
    ASSERT_TRUE(b->undo());
    std::vector<std::vector<uint8_t>> history;
    for (size_t i = 0; i < 2 * GraphicsBoard::kUndoSteps + 3; ++i) {
        history.push_back(read(b->render_texture()).rgba);
        const eng::Color3B c = DrawForm::kBrushColors[i % 9];
        stroke(20 + 7 * float(i), eng::Color4B{c.r, c.g, c.b, 255});
    }
    const size_t kept = b->undoSteps();
    EXPECT_GE(kept, GraphicsBoard::kUndoSteps);
    EXPECT_LE(kept, 2 * GraphicsBoard::kUndoSteps);
    for (size_t k = 0; k < kept; ++k) {
        ASSERT_TRUE(b->undo());
        EXPECT_EQ(read(b->render_texture()).rgba, history[history.size() - 1 - k]) << "step " << k;
    }
    EXPECT_FALSE(b->undo()) << "nothing older is kept";
    // A stroke that leaves no mark makes no step.
    b->beginStroke();
    EXPECT_EQ(b->undoSteps(), 0u);
}

TEST_F(GLBoardTest, PaintingWithoutALayerOrBrushLogsItsLinesAndDrawsNothing) {
    struct Bare : GraphicsBoard {};
    auto* bare = new Bare();
    bare->autorelease();
    // An empty base picture gives no layer, and no brush sprite was given.
    ASSERT_TRUE(bare->InitWithFile(eng::Sprite::create(), nullptr, GBMODE_COLOR, kBrush));
    EXPECT_EQ(bare->render_texture(), nullptr);
    EXPECT_EQ(bare->graphics_sprite(), nullptr);
    const size_t before = run_.errors().size();
    bare->BrushMoveByDrawnode(eng::Vec2(0, 0), eng::Vec2(50, 50));
    bare->BrushPicture(eng::Vec2(10, 10));
    std::vector<std::string> lines = run_.errors();
    lines.erase(lines.begin(), lines.begin() + long(before));
    const char* want[] = {"function:BrushMoveByDrawnode line:250", "function:BrushMoveByDrawnode line:251",
                          "function:BrushPicture line:313", "function:BrushPicture line:314"};
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(lines[i].find("Classes/GUI/Game/Drawing/GraphicsBoard"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(want[i]), std::string::npos) << lines[i];
    }
    EXPECT_FALSE(bare->undo());
    // The sprite form without a base fails, and so does the whole board.
    struct NoBase : GraphicsBoard {};
    auto* none = new NoBase();
    EXPECT_FALSE(none->InitWithFile(nullptr, eng::Sprite::create(), GBMODE_COLOR, kBrush));
    none->release();
}

}  // namespace
}  // namespace drawing
