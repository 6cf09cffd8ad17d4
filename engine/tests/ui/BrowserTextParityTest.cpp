// The browser build draws text with its own layout on stb_truetype; the desktop with SDL2_ttf. The same
// labels must come out about the same size, with about the same ink in about the same place, so the
// layouts fit in both.
#include "eng/FontRasterizer.h"

#define createPlatformFontRasterizer createBrowserFontRasterizer
#include "../../src/platform/web/TrueTypeFontRasterizer.cpp"
#undef createPlatformFontRasterizer
namespace eng {
std::unique_ptr<FontRasterizer> createBrowserFontRasterizer();
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Ink {
    double sum = 0, cx = 0, cy = 0;
};

Ink inkOf(const eng::TextBitmap& b) {
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const double a = b.rgba[(size_t(y) * size_t(b.width) + size_t(x)) * 4 + 3] / 255.0;
            ink.sum += a;
            ink.cx += a * x;
            ink.cy += a * y;
        }
    if (ink.sum > 0) ink.cx /= ink.sum, ink.cy /= ink.sum;
    return ink;
}

std::string andika() {
    const char* dir = std::getenv("MOLAROO_ASSETS");
    return std::string(dir ? dir : "") + "/fonts/Andika-Regular.ttf";
}

TEST(BrowserTextParity, LabelsMatchTheDesktopRasteriser) {
    struct Case {
        const char* text;
        float px;
        int outline, wrap, align;
    } cases[] = {
        {"Hello", 34, 0, 0, 0},
        {"Well done!", 48, 3, 0, 1},
        {"two\nlines", 20, 0, 0, 2},
        {"The photo is in your album now, go and look at it.", 34, 0, 440, 1},
        {"Ünïcödé ça va", 30, 2, 0, 0},
    };
    auto desktop = eng::createPlatformFontRasterizer();
    auto browser = eng::createBrowserFontRasterizer();
    for (const Case& c : cases) {
        eng::TextStyle style;
        style.fontFile = andika();
        style.pixelSize = c.px;
        style.outlinePixels = c.outline;
        style.wrapWidthPixels = c.wrap;
        style.align = c.align;
        eng::TextBitmap d, b;
        ASSERT_TRUE(desktop->rasterize(c.text, style, d)) << c.text;
        ASSERT_TRUE(browser->rasterize(c.text, style, b)) << c.text;
        const double w = d.width, h = d.height;
        EXPECT_NEAR(b.width, w, std::max(3.0, 0.08 * w)) << c.text;
        EXPECT_NEAR(b.height, h, std::max(3.0, 0.10 * h)) << c.text;
        const Ink di = inkOf(d), bi = inkOf(b);
        EXPECT_NEAR(bi.sum, di.sum, 0.15 * di.sum) << c.text;
        EXPECT_NEAR(bi.cx, di.cx, std::max(3.0, 0.05 * w)) << c.text;
        EXPECT_NEAR(bi.cy, di.cy, std::max(3.0, 0.08 * h)) << c.text;
    }
}

TEST(BrowserTextParity, EdgeCases) {
    auto browser = eng::createBrowserFontRasterizer();
    eng::TextStyle style;
    style.fontFile = andika();
    eng::TextBitmap out;
    EXPECT_TRUE(browser->rasterize("", style, out));
    EXPECT_EQ(out.width, 0);
    // Bytes that are not UTF-8 still draw (as replacement glyphs).
    EXPECT_TRUE(browser->rasterize("a\xff\xfe b", style, out));
    EXPECT_GT(out.width, 0);
    // A picture past the size limit is refused, not allocated.
    style.pixelSize = 400;
    EXPECT_FALSE(browser->rasterize(std::string(200, 'W'), style, out));
    style.fontFile = "/nonexistent/font.ttf";
    EXPECT_FALSE(browser->rasterize("x", style, out));
}

}  // namespace
