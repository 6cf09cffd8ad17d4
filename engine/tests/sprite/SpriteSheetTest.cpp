/*
 * Checks the path from a plist sheet to a drawn sprite, and what happens when a sheet is broken,
 * missing, decoded ahead or released. The fixture paints one PNG page with corner markers into a
 * temporary folder; the tests wrap it in plist text built from strings, load that through the
 * frame cache and read the markers back through the sprite's texture coordinates. The frame and
 * texture caches are singletons that outlive a test, so the fixture empties both before and after.
 * Tests that give the Director a local renderer call its reset() before that renderer goes out of
 * scope.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/ArmatureDataManager.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "support/EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The four corner colours differ from each other and from the fill, so a rotation, a mirroring or
// a read one pixel too far shows up as the wrong colour. They are opaque, so premultiplying at
// load leaves them unchanged.
constexpr Color4B kTL{255, 0, 0, 255}, kTR{0, 255, 0, 255}, kBL{0, 0, 255, 255}, kBR{255, 255, 255, 255},
    kFill{90, 90, 90, 255}, kEmpty{0, 0, 0, 0};

// A w-by-h picture with a marker colour in each corner (top-left origin).
std::vector<Color4B> picture(int w, int h) {
    // Rows run from the top down, so index w-1 ends the first row and (h-1)*w starts the last. For
    // 16x8 the markers sit at 0, 15, 112 and 127.
    std::vector<Color4B> p(size_t(w * h), kFill);
    p[0] = kTL;
    p[size_t(w - 1)] = kTR;
    p[size_t((h - 1) * w)] = kBL;
    p[size_t(h * w - 1)] = kBR;
    return p;
}

// An in-memory sheet page, row by row from the top left and transparent until painted. Neither
// put() nor set() checks bounds, so callers must keep what they paint inside w by h.
class Page {
public:
    Page(int w, int h) : w_(w), h_(h), px_(size_t(w * h), kEmpty) {}
    // Copies `pic` (pw by ph) to (x,y); rotated: turned 90 degrees clockwise, occupying ph by pw.
    void put(const std::vector<Color4B>& pic, int pw, int ph, int x, int y, bool rotated) {
        for (int py = 0; py < ph; ++py)
            for (int qx = 0; qx < pw; ++qx) {
                // Turning clockwise sends the picture's left column to the top row, read from
                // right to left. The 12x20 picture put at (32,0) has its top left pixel at dx 19,
                // dy 0, which is page (51,0), and its bottom left pixel at page (32,0).
                int dx = rotated ? ph - 1 - py : qx, dy = rotated ? qx : py;
                px_[size_t((y + dy) * w_ + x + dx)] = pic[size_t(py * pw + qx)];
            }
    }
    void set(int x, int y, Color4B c) { px_[size_t(y * w_ + x)] = c; }
    bool save(const std::string& path) const {
        Image img;
        // The cast relies on Color4B being four tightly packed bytes in r, g, b, a order.
        if (!img.initWithRawData(reinterpret_cast<const uint8_t*>(px_.data()), w_, h_, false)) return false;
        return img.saveToPNG(path);
    }

private:
    int w_, h_;
    std::vector<Color4B> px_;
};

// One entry of the frames dictionary. The sizes in `rect` and `source` are those of the upright
// picture even when `rotated` is set: a 12x20 frame is written {12,20} though it covers 20 by 12
// on the page. All values are in page pixels, and an offset has y pointing up. They are passed as
// text so that tests can write malformed ones.
std::string frameXml(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                     const std::string& source, int page = 0) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + source + "</string><key>page</key><integer>" + std::to_string(page) +
           "</integer></dict>";
}

// Joins frames and page names into a whole sheet. A frame's page number indexes `pages` in the
// order given. With the default scale of 2, two page pixels make one design unit, so a 16x8 frame
// becomes 8x4. Names go in unescaped and must not contain XML special characters.
std::string sheetXml(const std::string& frames, const std::vector<std::string>& pages, const std::string& scale = "2") {
    std::string p;
    for (auto& s : pages) p += "<string>" + s + "</string>";
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>1</integer><key>pages</key><array>" + p +
           "</array><key>size</key><string>{64,32}</string><key>scale</key><real>" + scale + "</real></dict></dict></plist>";
}

class SpriteSheetTest : public engtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/eng_sheet_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Page 0: a plain 16x8 picture, a trimmed 10x6 one, a 12x20 one stored rotated and a trimmed
        // 6x10 one stored rotated.
        Page page(64, 32);
        // The pictures take columns 0-15, 16-25, 32-51 and 54-63. The last one, 10 wide once
        // turned, ends exactly at the page's right edge, so it also shows that a frame touching
        // the edge is accepted. goodSheet() repeats these places and must change together with
        // them.
        page.put(picture(16, 8), 16, 8, 0, 0, false);
        page.put(picture(10, 6), 10, 6, 16, 0, false);
        page.put(picture(12, 20), 12, 20, 32, 0, true);
        page.put(picture(6, 10), 6, 10, 54, 0, true);
        page.set(63, 31, Color4B{255, 255, 255, 128});  // straight alpha, premultiplied at load
        ASSERT_TRUE(page.save(dir + "/page0.png"));
        // Frames and textures left by an earlier test would answer lookups here and upset the byte
        // counts, so both caches start empty.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        fs::remove_all(dir);
        EngineFixture::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    }
    // Sheets NAME.plist, each with a page of its own and one frame NAME.png.
    void oneFrameSheets(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // Textures are cached by path, so a copy of the page for each sheet gives each a
            // texture of its own that can be counted and released separately. copy_file() fails if
            // the target exists, so a name can be used once per test.
            fs::copy_file(dir + "/page0.png", dir + "/" + n + ".png");
            write(std::string(n) + ".plist", sheetXml(frameXml(std::string(n) + ".png", "{{0,0},{16,8}}", "{0,0}", false,
                                                               "{16,8}"),
                                                      {std::string(n) + ".png"}));
        }
    }
    // Describes the four pictures painted in SetUp(). The two trimmed ones declare a source larger
    // than their rectangle plus an offset, the two rotated ones their upright size.
    std::string goodSheet() {
        return write("good.plist",
                     sheetXml(frameXml("plain.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
                                  frameXml("trim.png", "{{16,0},{10,6}}", "{2,-1}", false, "{20,12}") +
                                  frameXml("rot.png", "{{32,0},{12,20}}", "{0,0}", true, "{12,20}") +
                                  frameXml("rottrim.png", "{{54,0},{6,10}}", "{1,1}", true, "{10,14}"),
                              {"page0.png"}));
    }
    std::string dir;
};

// Reads the texture's CPU copy at (u,v), with v 0 at the top row. Coordinates are cut down to
// whole texels and clamped, so u = 1 on a 64 wide page gives column 63, not 64. It steps four
// bytes per pixel and so works for RGBA8888 textures that still hold their pixels.
Color4B texel(const Texture2D* t, float u, float v) {
    int x = std::min(t->getPixelsWide() - 1, std::max(0, int(u * float(t->getPixelsWide()))));
    int y = std::min(t->getPixelsHigh() - 1, std::max(0, int(v * float(t->getPixelsHigh()))));
    const uint8_t* p = t->getData().data() + (size_t(y) * size_t(t->getPixelsWide()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Page colour just inside each corner of a sprite's quad: reads back what the quad shows where.
struct Corners {
    Color4B tl, tr, bl, br;
};
Corners cornersOf(const Sprite* s) {
    const Quad& q = s->getQuad();
    float cu = (q.bl.u + q.br.u + q.tl.u + q.tr.u) / 4, cv = (q.bl.v + q.br.v + q.tl.v + q.tr.v) / 4;
    // Each corner is moved 2% of the way to the centre, because its exact coordinate lies on the
    // border with the next texel. For the 16 wide frame at x 0 the right edge is u 0.25, texel 16,
    // outside the picture; moved, it is 0.2475, or 15.84, texel 15. Averaging all four corners
    // finds the centre of rotated frames too.
    auto at = [&](const V2F_C4B_T2F& c) { return texel(s->getTexture(), c.u + (cu - c.u) * 0.02f, c.v + (cv - c.v) * 0.02f); };
    return {at(q.tl), at(q.tr), at(q.bl), at(q.br)};
}

// Checks all four corners, not just two, so a sheared or turned quad fails as well. Node space has
// y pointing up: y0 is the bottom edge.
void expectQuadAt(const Quad& q, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(q.bl.pos.x, x0, 1e-4);
    EXPECT_NEAR(q.bl.pos.y, y0, 1e-4);
    EXPECT_NEAR(q.tr.pos.x, x1, 1e-4);
    EXPECT_NEAR(q.tr.pos.y, y1, 1e-4);
    EXPECT_NEAR(q.tl.pos.x, x0, 1e-4);
    EXPECT_NEAR(q.tl.pos.y, y1, 1e-4);
    EXPECT_NEAR(q.br.pos.x, x1, 1e-4);
    EXPECT_NEAR(q.br.pos.y, y0, 1e-4);
}

}  // namespace

TEST_F(SpriteSheetTest, FramesPlainTrimmedAndRotated) {
    engtest::LogCapture log;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(goodSheet())) << log.all();
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSheetLoaded(dir + "/good.plist"));

    struct Case {
        const char* name;
        Size content;             // design units (page scale 2)
        float x0, y0, x1, y1;     // quad in node space
    };
    // Content is the source size halved, and the trimmed quad sits at its centre plus the offset.
    // For rottrim.png the source 10x14 gives 5x7 with centre (2.5,3.5); the offset (1,1) adds 0.5
    // to each, and the 3x5 quad around (3,4) spans 1.5 to 4.5 and 1.5 to 6.5.
    const Case cases[] = {
        {"plain.png", {8, 4}, 0, 0, 8, 4},
        {"trim.png", {10, 6}, 3.5f, 1.0f, 8.5f, 4.0f},  // 5x3 centred, moved by the offset (1,-0.5)
        {"rot.png", {6, 10}, 0, 0, 6, 10},
        {"rottrim.png", {5, 7}, 1.5f, 1.5f, 4.5f, 6.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_EQ(s->getContentSize(), c.content);
        expectQuadAt(s->getQuad(), c.x0, c.y0, c.x1, c.y1);
        Corners k = cornersOf(s);
        // The markers must appear upright for the rotated frames as well: their quad stays
        // unturned in space and the texture coordinates undo the page's rotation.
        EXPECT_EQ(k.tl, kTL);
        EXPECT_EQ(k.tr, kTR);
        EXPECT_EQ(k.bl, kBL);
        EXPECT_EQ(k.br, kBR);

        // Flipping mirrors both the place inside the untrimmed size and the picture.
        s->setFlippedX(true);
        // The trimmed margin swaps sides with the picture: trim.png spans 3.5 to 8.5 in a width of
        // 10, so flipped it spans 1.5 to 6.5.
        expectQuadAt(s->getQuad(), c.content.width - c.x1, c.y0, c.content.width - c.x0, c.y1);
        k = cornersOf(s);
        EXPECT_EQ(k.tl, kTR);
        EXPECT_EQ(k.br, kBL);
        // The first flip is undone so that the vertical one is seen alone; with both set, the top
        // left corner would show the bottom right marker.
        s->setFlippedX(false);
        s->setFlippedY(true);
        k = cornersOf(s);
        EXPECT_EQ(k.tl, kBL);
        EXPECT_EQ(k.br, kTR);
    }
    SpriteFrame* rot = SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png");
    EXPECT_TRUE(rot->isRotated());
    EXPECT_EQ(rot->getOriginalSize(), Size(6, 10));
    EXPECT_EQ(rot->getTexture()->getContentScale(), 2.f);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(SpriteSheetTest, PagesArePremultipliedAndScaledFromTheSheet) {
    std::string plist = write("one.plist", sheetXml(frameXml("a", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}"), {"page0.png"}, "1"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist));
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(0, 0, 16, 8));
    Texture2D* t = f->getTexture();
    // Samples the centre of the last pixel, (63,31), which SetUp() wrote as white with alpha 128.
    // Premultiplied, each channel becomes 255 * 128 / 255 = 128.
    EXPECT_EQ(texel(t, 63.5f / 64, 31.5f / 32), (Color4B{128, 128, 128, 128}));
    EXPECT_EQ(t, TextureCache::getInstance()->getTextureForKey(dir + "/page0.png"));
    // One 64x32 page at four bytes a pixel, 8192 bytes in all. The exact total holds because the
    // fixture emptied the texture cache.
    EXPECT_EQ(TextureCache::getInstance()->getTotalBytes(), 64u * 32u * 4u);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist));  // second call: nothing new
}

// Two kinds of damage are told apart. A fault in the sheet or in its only page loads nothing,
// while a fault in one frame or in a second page costs just the frames it touches. The load
// returns false in both, so a false result does not mean that no frame was added.
TEST_F(SpriteSheetTest, BrokenSheetsAreReportedAndSurvived) {
    const std::string good = frameXml("good", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}");
    struct Case {
        const char* what;
        std::string text;   // plist contents; empty: no file at all
        int errors;         // error lines expected
        bool goodFrameLoads;
        const char* mentions;  // what the error line names besides the file
    };
    // The sizes are chosen to fail one check each. The rotated frame at x 50 is 12 wide as written
    // and would end at 62, inside the page, but turned it covers 20 columns and ends at 70. The
    // offset of 9 is more than the 2 pixels of margin a 4 wide frame has on each side of an 8 wide
    // source.
    const Case cases[] = {
        {"missing file", "", 1, false, "case.plist"},
        {"not XML", "<plist><dict><key>frames", 1, false, "case.plist"},
        {"not a sheet", "<plist><array/></plist>", 1, false, "case.plist"},
        {"no pages", sheetXml(good, {}), 1, false, "case.plist"},
        {"missing page", sheetXml(good, {"nope.png"}), 1, false, "nope.png"},
        {"page outside the folder", sheetXml(good, {"../page0.png"}), 1, false, "../page0.png"},
        {"absolute page", sheetXml(good, {"/etc/passwd"}), 1, false, "/etc/passwd"},
        {"page is not a PNG", sheetXml(good, {"bad.png"}), 1, false, "bad.png"},
        {"bad scale", sheetXml(good, {"page0.png"}, "-2"), 1, false, "scale"},
        {"frame outside its page", sheetXml(good + frameXml("bad", "{{60,0},{10,10}}", "{0,0}", false, "{10,10}"), {"page0.png"}), 1, true, "bad"},
        {"rotated frame outside its page", sheetXml(good + frameXml("bad", "{{50,0},{12,20}}", "{0,0}", true, "{12,20}"), {"page0.png"}), 1, true, "bad"},
        {"page index out of range", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}", 3), {"page0.png"}), 1, true, "bad"},
        {"negative page index", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}", -1), {"page0.png"}), 1, true, "bad"},
        {"not a number", sheetXml(good + frameXml("bad", "{{nan,0},{4,4}}", "{0,0}", false, "{4,4}"), {"page0.png"}), 1, true, "bad"},
        {"short rectangle", sheetXml(good + frameXml("bad", "{{0,0},{4}}", "{0,0}", false, "{4,4}"), {"page0.png"}), 1, true, "bad"},
        {"negative size", sheetXml(good + frameXml("bad", "{{0,0},{-4,4}}", "{0,0}", false, "{4,4}"), {"page0.png"}), 1, true, "bad"},
        {"huge size", sheetXml(good + frameXml("bad", "{{0,0},{1e30,4}}", "{0,0}", false, "{4,4}"), {"page0.png"}), 1, true, "bad"},
        {"trailing junk", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}x", "{0,0}", false, "{4,4}"), {"page0.png"}), 1, true, "bad"},
        {"offset leaves the source", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}", "{9,0}", false, "{8,8}"), {"page0.png"}), 1, true, "bad"},
        {"zero source size", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}", "{0,0}", false, "{0,0}"), {"page0.png"}), 1, true, "bad"},
        {"frame value is not a dict", sheetXml(good + "<key>bad</key><string>x</string>", {"page0.png"}), 1, true, "bad"},
        {"second page missing", sheetXml(good + frameXml("bad", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}", 1), {"page0.png", "gone.png"}), 1, true, "gone.png"},
    };
    write("bad.png", "this is not a picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        std::string path = dir + "/case.plist";
        // The cases share one path, so the previous case's file is deleted; a case with empty text
        // then really meets a missing file.
        fs::remove(path);
        if (!c.text.empty()) write("case.plist", c.text);
        // A new capture for each case starts the count at zero, so one broken sheet must give one
        // line and not one per frame or per attempt.
        engtest::LogCapture log;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path));
        EXPECT_EQ(log.errors(), c.errors) << log.all();
        EXPECT_EQ(SpriteFrameCache::getInstance()->hasSpriteFrame("good"), c.goodFrameLoads);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("bad"));
        EXPECT_TRUE(log.contains("case.plist")) << log.all();
        EXPECT_TRUE(log.contains(c.mentions)) << log.all();
    }
}

TEST_F(SpriteSheetTest, MissingAssetsGiveEmptySpritesAndOneAssertionLine) {
    NullRenderer r;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        Sprite* (*make)();
    };
    const Case cases[] = {
        {"missing picture", [] { return Sprite::create("no/such.png"); }},
        {"missing frame", [] { return Sprite::createWithSpriteFrameName("no_such_frame.png"); }},
        {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }},
        {"null texture", [] { return Sprite::createWithTexture(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engtest::LogCapture log;
        Sprite* s = c.make();
        // The factories hand back a usable sprite even on failure, so callers need no null check;
        // the missing asset shows in the null texture and in the log.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_EQ(log.errors(), 1) << log.all();
        EXPECT_TRUE(log.contains(" function:") && log.contains(" line:")) << log.all();
        // Visiting the sprite proves that a missing texture is tolerated while drawing and adds no
        // draw call. Renderer statistics are per frame, so one renderer serves all the cases.
        r.beginFrame();
        s->visit(r, AffineTransform::identity(), true);
        r.endFrame();
        EXPECT_EQ(r.getStats().drawCalls, 0u);
    }
    engtest::LogCapture log;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nothing"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("nothing.png"), nullptr);
    // Both lookups above return null and each reports itself, hence two lines.
    EXPECT_EQ(log.errors(), 2);
}

TEST_F(SpriteSheetTest, VertexColourIsPremultiplied) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(goodSheet()));
    Node* parent = Node::create();
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    parent->addChild(s);
    s->setColor(Color3B{255, 128, 0});
    s->setOpacity(255);
    parent->setOpacity(128);
    // Opacity combines down the tree: 255 * 128 / 255 = 128. The colour is multiplied by that, so
    // green is 128 * 128 / 255 = 64.25, stored as 64. The quad is read without a visit, so
    // changing the parent must already have reached the child.
    EXPECT_EQ(s->getQuad().tl.color, (Color4B{128, 64, 0, 128}));
    parent->setOpacity(255);
    // The full colour comes back exactly, which would fail if the quad's already darkened values
    // were scaled again instead of the sprite's own colour.
    EXPECT_EQ(s->getQuad().br.color, (Color4B{255, 128, 0, 255}));
}

TEST_F(SpriteSheetTest, SpritesDrawTransformedQuads) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(goodSheet()));
    // A renderer that keeps the last quad it was given.
    struct Keep : NullRenderer {
        Quad last;
        const Texture2D* texture = nullptr;
        void drawQuads(const Quad* q, size_t n, const RenderState& st) override {
            // The base call keeps the null renderer's own batching and statistics going. The quad
            // is copied, not pointed to, since the array belongs to the caller; n must be at least
            // 1.
            NullRenderer::drawQuads(q, n, st);
            last = q[n - 1];
            texture = st.texture;
        }
    } r;
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");  // 8x4, anchor in the middle
    s->setPosition(100, 200);
    s->setScale(2);
    r.beginFrame();
    s->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    EXPECT_EQ(r.texture, s->getTexture());
    // The quads reach the renderer already transformed: 8x4 scaled by 2 is 16x8, centred on
    // (100,200).
    expectQuadAt(r.last, 92, 196, 108, 204);
}

// The same sheet in each stored form: plain straight-alpha RGBA, and premultiplied 16-bit pages.
std::string formatSheet(const std::string& formats, bool premultiplied) {
    std::string xml = sheetXml(frameXml("plain.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}"), {"page0.png"});
    // Each key is written only when asked for, so the first case tests a sheet that lacks both.
    // The page is the same PNG in all the cases; just these keys change how it is decoded.
    std::string extra = (formats.empty() ? "" : "<key>pixelFormats</key><array><string>" + formats + "</string></array>") +
                        (premultiplied ? "<key>premultiplied</key><true/>" : "");
    // Replacing zero characters inserts the keys in front of "size", inside the metadata
    // dictionary.
    return xml.replace(xml.find("<key>size</key>"), 0, extra);
}

// Decoding on the worker and on the calling thread take the same steps: the same texture bytes, in
// every page format; a sheet that fails on the worker is reported in one line when asked for.
TEST_F(SpriteSheetTest, WorkerDecodeGivesTheSamePixelsAndSurvivesABrokenSheet) {
    struct Case {
        const char* formats;
        bool premultiplied;
        PixelFormat want;
    };
    const Case cases[] = {{"", false, PixelFormat::RGBA8888},
                          {"RGBA4444", true, PixelFormat::RGBA4444},
                          {"RGB565", true, PixelFormat::RGB565}};
    write("bad.png", "this is not a picture");
    const std::string broken = write("broken.plist", sheetXml(frameXml("b.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"), {"bad.png"}));
    auto* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formats);
        const std::string sheet = write("fmt.plist", formatSheet(c.formats, c.premultiplied));
        // Returns a copy of the pixels, so the first result can still be compared after the
        // texture cache has been emptied. On a missing frame it records a failure and returns an
        // empty vector instead of using a null pointer.
        auto pixelsNow = [&] {
            SpriteFrame* f = cache->getSpriteFrameByName("plain.png");
            EXPECT_TRUE(f);
            if (!f) return std::vector<uint8_t>();
            EXPECT_EQ(f->getTexture()->getPixelFormat(), c.want);
            return f->getTexture()->getData();
        };
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet));
        const std::vector<uint8_t> onThisThread = pixelsNow();
        EXPECT_EQ(onThisThread.size(), size_t(64 * 32) * Texture2D::bytesPerPixel(c.want));
        // Without emptying both caches, the second load would be answered by the first one's
        // texture and the worker's result would not be tested.
        cache->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();

        cache->preloadSheets({sheet, broken});
        // The capture begins after the preload, so it counts what the two loads report: nothing
        // for the good sheet and one line for the broken one.
        engtest::LogCapture log;
        EXPECT_TRUE(cache->addSpriteFramesWithFile(sheet));
        EXPECT_EQ(pixelsNow(), onThisThread);
        EXPECT_FALSE(cache->addSpriteFramesWithFile(broken));
        EXPECT_EQ(log.errors(), 1) << log.all();
        EXPECT_TRUE(log.contains("bad.png")) << log.all();
        // The next pass writes a different sheet under the same name, so nothing loaded from this
        // one may remain.
        cache->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
}

// Shared sheets and those of every open layer stay; a sheet no layer names any more goes at the next
// frame start, with its pixels and the renderer's bookkeeping of them. Its frames are then named in
// one line with their sheet, and a sprite still holding one keeps a texture without pixels.
TEST_F(SpriteSheetTest, ResidencyKeepsNamedSheetsAndReleasesTheRest) {
    NullRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    runScene();
    oneFrameSheets({"shared", "sceneA", "sceneB", "popup"});
    auto* cache = SpriteFrameCache::getInstance();
    auto path = [&](const char* n) { return dir + "/" + n + ".plist"; };
    auto loaded = [&] { return cache->getLoadedSheets(); };
    auto set = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> v;
        for (const char* n : names) v.push_back(path(n));
        // The expected names are sorted because they are compared, order included, with the
        // cache's own list.
        std::sort(v.begin(), v.end());
        return v;
    };
    const size_t pageBytes = 64 * 32 * 4;

    cache->setSharedSheets({path("shared")});
    cache->setLayerSheets("scene", {path("sceneA")});
    cache->setLayerSheets("popup", {path("popup")});
    EXPECT_EQ(loaded(), set({"popup", "sceneA", "shared"}));
    EXPECT_EQ(renderer.getTextureMemory().textures, 3u);
    EXPECT_EQ(renderer.getTextureMemory().bytes, 3 * pageBytes);
    Sprite* held = Sprite::createWithSpriteFrameName("sceneA.png");
    ASSERT_TRUE(held);
    // Keeps the sprite, and through it the frame of sceneA, alive across the frames run below; the
    // release() near the end pairs with this.
    held->retain();

    // The next scene's sheet is there at once; the leaving one's stays until the next frame starts.
    cache->setLayerSheets("scene", {path("sceneB")});
    EXPECT_EQ(loaded(), set({"popup", "sceneA", "sceneB", "shared"}));
    frame();
    EXPECT_EQ(loaded(), set({"popup", "sceneB", "shared"}));
    cache->clearLayer("popup");
    frame();
    EXPECT_EQ(loaded(), set({"sceneB", "shared"}));
    EXPECT_EQ(renderer.getTextureMemory().textures, 2u);
    EXPECT_EQ(renderer.getTextureMemory().bytes, 2 * pageBytes);
    // The sprite still has its texture object, but releasing the sheet took the pixels out of it,
    // so a held sprite does not keep the page's memory.
    EXPECT_FALSE(held->getTexture()->hasCpuData());

    {
        engtest::LogCapture log;
        EXPECT_EQ(cache->getSpriteFrameByName("sceneA.png"), nullptr);
        // Counts captured lines of any kind, not just errors, so a second message of another level
        // would fail here too.
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_TRUE(log.contains("sceneA.png") && log.contains("sceneA.plist") && log.contains("not resident")) << log.all();
    }
    // Named again, it comes back.
    cache->setLayerSheets("scene", {path("sceneA")});
    EXPECT_NE(cache->getSpriteFrameByName("sceneA.png"), nullptr);
    held->release();
    // The director was given the address of a local renderer, so it is reset while that renderer
    // still exists.
    Director::getInstance()->reset();
}

// Sheets a layer expects next come from the worker: a popup's sheet each time the popup opens again,
// and a sheet the leaving scene had that the next one draws too. Once no layer expects a sheet, its
// decoded pixels are not kept.
TEST_F(SpriteSheetTest, ExpectedSheetsComeFromTheWorkerEachTime) {
    NullRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    runScene();
    oneFrameSheets({"room", "select", "wheel", "popup"});
    auto* cache = SpriteFrameCache::getInstance();
    auto path = [&](const char* n) { return dir + "/" + n + ".plist"; };
    // Pairs the sheets decoded on the calling thread with those taken from the worker. The tests
    // compare with `start`, taken after the first scene's two sheets, so those do not count.
    auto counts = [&] {
        const auto c = cache->getDecodeCounts();
        return std::pair<uint64_t, uint64_t>(c.onCaller, c.fromWorker);
    };
    cache->setLayerSheets("scene", {path("room"), path("select")});
    const auto start = counts();

    // The next scene expects the room, which is resident now and goes with this scene.
    cache->setLayerSheets("scene", {path("wheel")});
    // The room is still resident at this moment, so there is nothing to decode yet; the worker has
    // to take it up once the frame below has dropped it.
    cache->setLayerAhead("scene", {path("room"), path("popup")});
    frame();
    EXPECT_FALSE(cache->isSheetLoaded(path("room")));
    cache->setLayerSheets("scene", {path("room")});
    cache->setLayerAhead("scene", {path("popup")});
    EXPECT_EQ(counts(), std::make_pair(start.first + 1, start.second + 1)) << "the wheel on the caller, the room from the worker";
    // A popup opened three times: decoded on the worker each time, never on the caller.
    for (int i = 0; i < 3; ++i) {
        cache->setLayerSheets("popup", {path("popup")});
        EXPECT_NE(cache->getSpriteFrameByName("popup.png"), nullptr);
        // Closing the popup drops its sheet at the next frame. The scene still lists it as
        // expected, so the worker decodes it again for the next opening. Three rounds take the
        // worker's count from 1 to 4.
        cache->clearLayer("popup");
        frame();
        EXPECT_FALSE(cache->isSheetLoaded(path("popup")));
    }
    EXPECT_EQ(counts(), std::make_pair(start.first + 1, start.second + 4));
    // Expected no more: what the worker decoded again is dropped, and the next load decodes itself.
    cache->setLayerAhead("scene", {});
    frame();
    // No layer expects the popup now, so this load decodes on the caller: that count goes from 1
    // to 2 and the worker's stays at 4.
    cache->setLayerSheets("popup", {path("popup")});
    EXPECT_EQ(counts(), std::make_pair(start.first + 2, start.second + 4));
    cache->removeSpriteFrames();
    Director::getInstance()->reset();
}

namespace {

// A sheet only indexed (one mode's tools, named by a layout that holds every mode's) stays off the
// GPU: its layout pictures wait without a line and show once a layer names the sheet; an armature
// file listing it does not load it; a frame no sheet has is still reported.
TEST_F(SpriteSheetTest, IndexedSheetsLoadOnlyWhenNamed) {
    NullRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Scene* scene = runScene();
    oneFrameSheets({"theme", "other"});
    auto* cache = SpriteFrameCache::getInstance();
    const std::string theme = dir + "/theme.plist", other = dir + "/other.plist";
    // Indexing records which frames a sheet has without loading its page. A file that does not
    // exist in the list must not stop the others from being indexed.
    cache->indexSheets({theme, dir + "/missing.plist"});
    EXPECT_TRUE(cache->isSheetIndexed(theme));
    // True means that an indexed sheet has the frame but is not loaded. other.png gives false
    // although it cannot be drawn either, because its sheet was not indexed.
    EXPECT_TRUE(cache->isFrameAbsent("theme.png"));
    EXPECT_FALSE(cache->isFrameAbsent("other.png"));
    EXPECT_FALSE(cache->isSheetLoaded(theme));

    // This capture lasts to the end of the test. The single error is nowhere.png, and finding the
    // count still at 1 at the end shows that the waiting picture was not reported at any stage.
    engtest::LogCapture log;
    ui::Widget* root = ui::LayoutReader::getInstance()->widgetFromJsonString(
        R"({"type":"Panel","name":"r","children":[{"type":"ImageView","name":"t","image":"theme.png"},
            {"type":"ImageView","name":"o","image":"nowhere.png"}]})",
        "UI_Indexed.json");
    ASSERT_TRUE(root);
    scene->addChild(root);
    auto* waiting = dynamic_cast<ui::ImageView*>(root->getChildByName("t"));
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->hasTexture());
    EXPECT_EQ(log.errors(), 1) << log.all();
    EXPECT_TRUE(log.contains("nowhere.png")) << log.all();

    // The armature file names its sheets as asset names, found through a search path.
    const std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir + "/", true);
    // Lists one indexed sheet and one that is not: theme stays unloaded though a bone shows its
    // frame, while other is loaded as usual.
    const std::string armature = R"({"version":1,"frameRate":60,"sheets":["theme.plist","other.plist"],"armatures":[{"name":"Tool","bones":[{"name":"b","displays":[{"frame":"theme.png"}]}]}]})";
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileFromString(armature, "Indexed.ExportJson"));
    EXPECT_FALSE(cache->isSheetLoaded(theme));
    EXPECT_TRUE(cache->isSheetLoaded(other));
    // The search paths belong to a singleton, and the added folder is deleted in TearDown(), so
    // the old list is put back.
    FileUtils::getInstance()->setSearchPaths(paths);

    frame();
    // A passing frame alone does not load the sheet; the picture waits until a layer names it.
    EXPECT_FALSE(waiting->hasTexture());
    cache->setLayerSheets("mode", {theme});
    EXPECT_FALSE(cache->isSheetIndexed(theme));
    frame();
    EXPECT_TRUE(waiting->hasTexture());
    // The picture takes its size from the frame when it arrives: 16x8 page pixels at scale 2.
    EXPECT_EQ(waiting->getContentSize(), Size(8, 4));
    EXPECT_EQ(log.errors(), 1) << log.all();
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("Indexed.ExportJson");
    Director::getInstance()->reset();
}

}  // namespace
