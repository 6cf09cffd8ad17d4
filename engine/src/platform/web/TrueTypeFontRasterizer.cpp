// The browser's font backend: stb_truetype draws the glyphs, this file lays out the lines (newlines,
// word wrap, alignment) and draws the outline by widening the glyphs' coverage.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/FontRasterizer.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Larger pictures are refused: a label of 2048 design units is already more than a screen.
constexpr int kMaxSidePixels = 4096;
// 32u << 20 is 33,554,432 bytes; open() passes it along with the file name when it reads a font.
constexpr size_t kMaxFontFile = 32u << 20;

// Code points of UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::vector<uint32_t> decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        // The top bits of the lead byte give the sequence length: 0xE2 >> 4 is 14, so three bytes.
        // A stray continuation byte (0x80 to 0xBF) or 0xF8 and above matches no case and gets 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The length is checked before the loop reads ahead, so a sequence cut off by the end of
        // the string is rejected without reading past it. For C3 A9, cp starts as 3 and becomes (3
        // << 6) | 0x29 = 0xE9.
        bool ok = n > 0 && i + size_t(n) <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            const auto d = uint8_t(s[i + size_t(k)]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is given up, so a good character right after a broken lead byte
            // survives: C3 41 decodes to U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// stbtt_InitFont leaves info pointing into data instead of copying it, so the two must live
// together and data must not be resized or replaced while info is in use.
struct Font {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
};

class TrueTypeFontRasterizer : public FontRasterizer {
public:
    // Lays the text out first to learn the picture size, then adds up glyph coverage in a
    // one-byte-per-pixel buffer, widens that for the outline and finally mixes the two colours.
    // Empty text succeeds with an empty bitmap. A font that does not open or a picture that is too
    // large returns false, with out already reset.
    bool rasterize(const std::string& utf8, const TextStyle& style, TextBitmap& out) override {
        out = TextBitmap();
        if (utf8.empty()) return true;
        Font* font = open(style.fontFile);
        if (!font) return false;
        const stbtt_fontinfo& info = font->info;
        const float px = std::clamp(style.pixelSize, 1.f, 2048.f);
        // The pixel size is the size of the font's em square, not the distance from ascent to
        // descent, so a line is usually taller than px.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, px);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // descent is negative below the baseline, so subtracting it gives the full height. With
        // ascent 1536, descent -512 and scale 1/64 a line is 32 pixels high, and a gap of 128 puts
        // baselines 34 apart. The max below keeps a font with a negative gap from overlapping its
        // lines.
        const int lineHeight = int(std::ceil((ascent - descent) * scale));
        const int lineSkip = std::max(lineHeight, int(std::lround((ascent - descent + gap) * scale)));
        const float baseline = ascent * scale;
        const int outline = std::clamp(style.outlinePixels, 0, 64);
        // Zero stands for no wrapping from here on; layout() tests it as a flag.
        const int wrap = style.wrapWidthPixels > 0 ? std::min(style.wrapWidthPixels, kMaxSidePixels) : 0;

        const std::vector<Line> lines = layout(info, scale, decode(utf8), wrap);
        float widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        // Text made only of newlines has width 0, and the minimum of 1 still gives it a picture
        // with a valid size.
        const int textW = std::max(1, int(std::ceil(widest)));
        // layout() returns at least one line, so size() - 1 cannot wrap around. The last line adds
        // its height without the gap: three lines with skip 34 and height 32 need 34 * 2 + 32 =
        // 100 rows. The product is 64-bit because a long run of newlines could overflow an int
        // before the limit is checked.
        const int64_t textH = int64_t(lineSkip) * int64_t(lines.size() - 1) + lineHeight;
        if (textW + 2 * outline > kMaxSidePixels || textH + 2 * outline > kMaxSidePixels) {
            ENG_LOGE("ui", "text too large to draw (about %d by %lld pixels)", textW, (long long)textH);
            return false;
        }
        const int W = textW + 2 * outline, H = int(textH) + 2 * outline;

        // Coverage of the text, 0..255, at its place in the picture.
        std::vector<uint8_t> cover(size_t(W) * size_t(H), 0);
        std::vector<uint8_t> glyph;
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            // Lines are aligned against the widest line, not the wrap width. With textW 100 and a
            // line of 60, centring starts at 20 and right alignment at 40, plus the outline
            // margin. Any other align value means left.
            float x = outline + (style.align == 1   ? (textW - line.width) / 2
                                 : style.align == 2 ? textW - line.width
                                                    : 0.f);
            const float y = outline + float(li) * lineSkip + baseline;
            for (size_t k = 0; k < line.glyphs.size(); ++k) {
                const int g = line.glyphs[k];
                int advance = 0, bearing = 0;
                stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
                // The fraction of the pen position goes to stb_truetype and the whole part is
                // added back in ox: x = 12.75 draws with fx 0.75 at column 12 + x0. The box and
                // the bitmap call must get the same fx, or the bitmap would not match its box.
                const float fx = x - std::floor(x);
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetGlyphBitmapBoxSubpixel(&info, g, scale, scale, fx, 0, &x0, &y0, &x1, &y1);
                const int gw = x1 - x0, gh = y1 - y0;
                // A glyph with no shape, such as a space, has an empty box; it draws nothing but
                // still moves the pen below.
                if (gw > 0 && gh > 0) {
                    glyph.assign(size_t(gw) * size_t(gh), 0);
                    stbtt_MakeGlyphBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, fx, 0, g);
                    // y0 counts downwards from the baseline and is negative for the parts above
                    // it. The baseline is rounded to a whole row, which is why the vertical shift
                    // passed to stb_truetype is 0.
                    const int ox = int(std::floor(x)) + x0, oy = int(std::lround(y)) + y0;
                    for (int gy = 0; gy < gh; ++gy) {
                        const int py = oy + gy;
                        if (py < 0 || py >= H) continue;
                        for (int gx = 0; gx < gw; ++gx) {
                            const int pxl = ox + gx;
                            // A glyph may reach beyond its advance width, which is what the
                            // picture was measured by, so pixels outside are dropped instead of
                            // written into a neighbouring row.
                            if (pxl < 0 || pxl >= W) continue;
                            uint8_t& c = cover[size_t(py) * size_t(W) + size_t(pxl)];
                            // Neighbouring glyphs can share a pixel, so coverage is added and
                            // capped: 200 + 100 becomes 255. The sum is an int and does not wrap
                            // before the cap.
                            c = uint8_t(std::min(255, c + glyph[size_t(gy) * size_t(gw) + size_t(gx)]));
                        }
                    }
                }
                x += advance * scale;
                // These steps must stay the same as widthOf() in layout(), or the drawn line would
                // no longer match the width used for alignment and picture size.
                if (k + 1 < line.glyphs.size()) x += stbtt_GetGlyphKernAdvance(&info, g, line.glyphs[k + 1]) * scale;
            }
        }

        std::vector<uint8_t> border;
        if (outline > 0) border = widen(cover, W, H, outline);
        out.width = W;
        out.height = H;
        out.rgba.assign(size_t(W) * size_t(H) * 4, 0);
        const Color4B fg = style.color, oc = style.outlineColor;
        for (size_t i = 0; i < cover.size(); ++i) {
            // Text over its outline, premultiplied.
            const float ta = cover[i] / 255.f * fg.a / 255.f;
            const float oa = border.empty() ? 0.f : border[i] / 255.f * oc.a / 255.f;
            // The outline shows only through what the text leaves open. Opaque white text with
            // coverage 51 over a full opaque black outline has ta 0.2 and oa 1, so a is 0.2 + 0.8
            // = 1 and the pixel becomes 51, 51, 51, 255.
            const float a = ta + oa * (1 - ta);
            uint8_t* d = &out.rgba[i * 4];
            d[0] = uint8_t(std::lround(fg.r * ta + oc.r * oa * (1 - ta)));
            d[1] = uint8_t(std::lround(fg.g * ta + oc.g * oa * (1 - ta)));
            d[2] = uint8_t(std::lround(fg.b * ta + oc.b * oa * (1 - ta)));
            d[3] = uint8_t(std::lround(255 * a));
        }
        return true;
    }

private:
    struct Line {
        std::vector<int> glyphs;
        float width = 0;
    };

    // Lines of glyphs: one per newline, and with a wrap width broken at spaces (or inside a word that is
    // wider than the wrap width alone).
    static std::vector<Line> layout(const stbtt_fontinfo& info, float scale, const std::vector<uint32_t>& text,
                                    int wrap) {
        // Starting with one line keeps the result from ever being empty. A newline at the end
        // leaves an empty last line, so "a\n" takes two lines of height.
        std::vector<Line> lines(1);
        auto advanceOf = [&](int g) {
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
            return advance * scale;
        };
        // The whole glyph run is measured again each time because kerning depends on pairs,
        // including the pair where a new word meets the line.
        auto widthOf = [&](const std::vector<int>& gs) {
            float w = 0;
            for (size_t k = 0; k < gs.size(); ++k) {
                w += advanceOf(gs[k]);
                if (k + 1 < gs.size()) w += stbtt_GetGlyphKernAdvance(&info, gs[k], gs[k + 1]) * scale;
            }
            return w;
        };
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            // The next word and the spaces before it.
            size_t j = i;
            while (j < text.size() && text[j] == ' ') ++j;
            while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
            std::vector<int> word;
            for (size_t k = i; k < j; ++k) word.push_back(stbtt_FindGlyphIndex(&info, int(text[k])));
            Line& line = lines.back();
            // The word is tried on a copy, so the line stays as it was when the word turns out not
            // to fit.
            std::vector<int> joined = line.glyphs;
            joined.insert(joined.end(), word.begin(), word.end());
            const float w = widthOf(joined);
            // An empty line accepts a word of any width. Without that case a word wider than wrap
            // would open new lines forever.
            if (!wrap || w <= wrap || line.glyphs.empty()) {
                line.glyphs = std::move(joined);
                line.width = w;
                // A lone word wider than the line is broken where it no longer fits.
                if (wrap && line.width > wrap && line.glyphs.size() > 1) {
                    std::vector<int> rest;
                    while (line.glyphs.size() > 1 && widthOf(line.glyphs) > wrap) {
                        rest.insert(rest.begin(), line.glyphs.back());
                        line.glyphs.pop_back();
                    }
                    line.width = widthOf(line.glyphs);
                    Line next;
                    next.glyphs = std::move(rest);
                    next.width = widthOf(next.glyphs);
                    // Adding a line may move the vector's storage, so the reference line must not
                    // be used after this; its width is set beforehand.
                    lines.push_back(std::move(next));
                }
                i = j;
                continue;
            }
            // The word starts a new line, without the spaces that separated it.
            while (i < j && text[i] == ' ') ++i;
            // The word is not placed yet: i now stands at its first letter and the next round puts
            // it on this empty line. With 10-pixel glyphs and wrap 40, "aa bb" measures 50 when
            // joined, so "bb" goes to a second line.
            lines.emplace_back();
        }
        for (Line& l : lines) {
            // Trailing spaces take no room on a wrapped line.
            const int space = stbtt_FindGlyphIndex(&info, ' ');
            while (wrap && !l.glyphs.empty() && l.glyphs.back() == space) l.glyphs.pop_back();
            // Measured again after trimming, so centred and right-aligned lines are placed by
            // their last visible glyph when wrapping.
            l.width = widthOf(l.glyphs);
        }
        return lines;
    }

    // The coverage widened by r pixels in every direction (the largest value within a disc of radius r).
    static std::vector<uint8_t> widen(const std::vector<uint8_t>& cover, int W, int H, int r) {
        // The result needs its own buffer; widening in place would let freshly written pixels
        // spread again.
        std::vector<uint8_t> out(cover.size(), 0);
        std::vector<int> span(size_t(r) + 1);
        // span holds the half-width of the disc at each row distance from its centre. For r = 2 it
        // is 2, 2, 0, so the rows are 5, 5 and 1 pixels wide going outwards.
        for (int dy = 0; dy <= r; ++dy) span[size_t(dy)] = int(std::floor(std::sqrt(double(r * r - dy * dy)) + 0.5));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint8_t c = cover[size_t(y) * size_t(W) + size_t(x)];
                if (!c) continue;
                for (int dy = -r; dy <= r; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= H) continue;
                    const int s = span[size_t(std::abs(dy))];
                    uint8_t* row = &out[size_t(yy) * size_t(W)];
                    // Taking the maximum instead of a sum keeps the soft edge values of the
                    // glyphs, and the bounds clip the disc at the picture's sides.
                    for (int xx = std::max(0, x - s); xx <= std::min(W - 1, x + s); ++xx) row[xx] = std::max(row[xx], c);
                }
            }
        return out;
    }

    // Returns the cached font, loading it on first use, or null. A file that failed is remembered
    // in broken_ and not tried again for the life of this object, even if it becomes readable
    // later.
    Font* open(const std::string& file) {
        if (auto it = fonts_.find(file); it != fonts_.end()) return &it->second;
        if (broken_.count(file)) return nullptr;  // reported once already
        auto bytes = FileUtils::getInstance()->getDataFromFile(file, kMaxFontFile);
        Font font;
        if (bytes) font.data = std::move(*bytes);
        // Index 0 picks the only font of a plain file or the first one of a collection. Empty data
        // is given -1 here, so stb_truetype is not called without bytes to read.
        const int offset = font.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font.info, font.data.data(), offset)) {
            ENG_LOGE("ui", "font %s cannot be opened", file.c_str());
            broken_.insert(file);
            return nullptr;
        }
        auto [it, added] = fonts_.emplace(file, std::move(font));
        // The font info points into the data it was made from, which moved with it.
        stbtt_InitFont(&it->second.info, it->second.data.data(), offset);
        return &it->second;
    }

    // Elements of a std::map stay at their address when others are added, which keeps the pointers
    // returned by open() and those inside each info valid.
    std::map<std::string, Font> fonts_;
    std::set<std::string> broken_;
};

}  // namespace

std::unique_ptr<FontRasterizer> createPlatformFontRasterizer() { return std::make_unique<TrueTypeFontRasterizer>(); }

}  // namespace eng
