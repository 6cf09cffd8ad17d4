// The SDL2_ttf font backend: FreeType through SDL2_ttf, one open font per file and pixel size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "eng/FontRasterizer.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Larger pictures are refused: a label of 2048 design units is already more than a screen.
constexpr int kMaxSidePixels = 4096;
// Open fonts kept; the least recently used one is closed past this (each size is its own font).
constexpr size_t kMaxOpenFonts = 16;

// Draws a string into a premultiplied RGBA bitmap. Fonts are opened on first use and cached, and
// their alignment and outline are state on the shared font, so rasterize sets the alignment on
// each call and puts the outline back to 0 after use.
class TtfFontRasterizer : public FontRasterizer {
public:
    // Fonts must be closed before TTF_Quit, which runs only if the library was started.
    ~TtfFontRasterizer() override {
        for (auto& f : fonts_) TTF_CloseFont(f.font);
        if (ready_) TTF_Quit();
    }

    // Returns true with an empty bitmap when there is nothing to draw, and false when the font,
    // the measuring, the drawing or the size fails. The bitmap is reset first, so a failed call
    // never leaves an older picture in it.
    bool rasterize(const std::string& utf8, const TextStyle& style, TextBitmap& out) override {
        out = TextBitmap();
        if (utf8.empty()) return true;
        // Rounds to whole pixels, 17.5 becoming 18, so that nearly equal sizes share one cached
        // font.
        const int px = std::clamp(int(style.pixelSize + 0.5f), 1, 2048);
        TTF_Font* font = open(style.fontFile, px);
        if (!font) return false;
        const int outline = std::clamp(style.outlinePixels, 0, 64);
        TTF_SetFontWrappedAlign(font, style.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
        // Guard the picture size before SDL2_ttf allocates it: the widest line, and the lines there
        // are (one per newline, and with wrapping about one more per wrap width of text).
        const int wrapPx = style.wrapWidthPixels > 0 ? std::min(style.wrapWidthPixels, kMaxSidePixels) : 0;
        // 64-bit sums keep the size check from overflowing on very long text.
        int64_t widest = 0, total = 0, lines = 0;
        int h = 0;
        // The test is <= so that a trailing newline counts as one more, empty line: "a\n" gives
        // two lines. Without a further newline, end is the text size and start moves past it,
        // ending the loop.
        for (size_t start = 0; start <= utf8.size();) {
            size_t end = utf8.find('\n', start);
            if (end == std::string::npos) end = utf8.size();
            int w = 0;
            const std::string line = utf8.substr(start, end - start);
            if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) {
                ENG_LOGE("ui", "text cannot be measured: %s", TTF_GetError());
                return false;
            }
            widest = std::max<int64_t>(widest, w);
            total += w;
            ++lines;
            start = end + 1;
        }
        // Empty lines are not measured, so text made only of newlines still gets a line height
        // from the font.
        h = std::max(h, TTF_FontLineSkip(font));
        if (wrapPx) {
            widest = std::min<int64_t>(widest, wrapPx);
            // Lines of 300 and 500 pixels wrapped at 200 count as 2 + 800 / 200 + 1 = 7. This is
            // an estimate, which is why the real surfaces are checked again below.
            lines += total / wrapPx + 1;
        }
        if (widest + 2 * outline > kMaxSidePixels || int64_t(h) * lines + 2 * outline > kMaxSidePixels) {
            ENG_LOGE("ui", "text too large to draw (about %lld by %lld pixels)", (long long)widest,
                     (long long)(int64_t(h) * lines));
            return false;
        }
        const Uint32 wrap = Uint32(wrapPx);
        SDL_Color fg{style.color.r, style.color.g, style.color.b, style.color.a};
        // A wrap width of 0 breaks lines only at newlines.
        SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), fg, wrap);
        if (!text) {
            ENG_LOGE("ui", "text cannot be drawn: %s", TTF_GetError());
            return false;
        }
        SDL_Surface* border = nullptr;
        if (outline > 0) {
            // The outline is set after the plain text is rendered and cleared straight after the
            // border. Left on, it would thicken the next text drawn with this cached font.
            TTF_SetFontOutline(font, outline);
            SDL_Color oc{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, style.outlineColor.a};
            border = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), oc, wrap);
            TTF_SetFontOutline(font, 0);
        }
        // The border sticks out on each side: text of 100 by 20 with outline 2 needs at least 104
        // by 24. If the border could not be rendered, the text is drawn without one.
        const int W = border ? std::max(border->w, text->w + 2 * outline) : text->w;
        const int H = border ? std::max(border->h, text->h + 2 * outline) : text->h;
        const bool tooLarge = W > kMaxSidePixels || H > kMaxSidePixels;
        if (W <= 0 || H <= 0 || tooLarge) {
            SDL_FreeSurface(text);
            if (border) SDL_FreeSurface(border);
            if (tooLarge) ENG_LOGE("ui", "text too large to draw (%d by %d pixels)", W, H);
            return !tooLarge;
        }
        out.width = W;
        out.height = H;
        out.rgba.assign(size_t(W) * H * 4, 0);
        // The border goes in first and the text on top, shifted by the outline width so that it
        // sits centred in its border.
        if (border) blend(border, 0, 0, out);
        blend(text, border ? outline : 0, border ? outline : 0, out);
        SDL_FreeSurface(text);
        if (border) SDL_FreeSurface(border);
        return true;
    }

private:
    // Returns a cached font or opens one, starting the library on first use. The font stays owned
    // by the cache, and a later call may close it, so callers must not keep the pointer.
    TTF_Font* open(const std::string& file, int px) {
        if (!ready_) {
            if (TTF_Init() != 0) {
                ENG_LOGE("ui", "font library cannot start: %s", TTF_GetError());
                return nullptr;
            }
            ready_ = true;
        }
        for (size_t i = 0; i < fonts_.size(); ++i) {
            if (fonts_[i].file == file && fonts_[i].px == px) {
                // Moves the hit to the front and keeps the order of the rest: a hit on C in A, B,
                // C gives C, A, B. Eviction relies on this order.
                std::rotate(fonts_.begin(), fonts_.begin() + long(i), fonts_.begin() + long(i) + 1);  // most recent first
                return fonts_.front().font;
            }
        }
        // Failure is remembered per file, not per size, so one failed open blocks new sizes too.
        // Sizes already open were found above and still work.
        if (broken_.count(file)) return nullptr;  // reported once already
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f) {
            ENG_LOGE("ui", "font %s cannot be opened: %s", file.c_str(), TTF_GetError());
            broken_.insert(file);
            return nullptr;
        }
        if (fonts_.size() >= kMaxOpenFonts) {
            // The last entry is the least recently used; the new font is not in the list yet, so
            // it cannot be the one closed.
            TTF_CloseFont(fonts_.back().font);
            fonts_.pop_back();
        }
        fonts_.insert(fonts_.begin(), OpenFont{file, px, f});
        return f;
    }

    // Source-over of a non-premultiplied surface into premultiplied RGBA at (dx, dy).
    static void blend(SDL_Surface* src, int dx, int dy, TextBitmap& out) {
        SDL_Surface* s = src;
        // The pixel unpacking below expects alpha in the top byte, then red, green and blue. If
        // the conversion fails, this layer is left out.
        if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
            s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!s) return;
        }
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int oy = y + dy;
            if (oy < 0 || oy >= out.height) continue;
            // Rows are found through the pitch, in bytes, because a surface row may be padded
            // beyond its width.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int ox = x + dx;
                if (ox < 0 || ox >= out.width) continue;
                const Uint32 p = row[x];
                const unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (a == 0) continue;
                uint8_t* d = &out.rgba[(size_t(oy) * out.width + ox) * 4];
                const unsigned ia = 255 - a;
                // The source colour is multiplied by its alpha here, while the stored one already
                // is. White at alpha 128 over an empty pixel gives 128 in all four channels.
                d[0] = uint8_t((r * a + d[0] * ia) / 255);
                d[1] = uint8_t((g * a + d[1] * ia) / 255);
                d[2] = uint8_t((b * a + d[2] * ia) / 255);
                d[3] = uint8_t(a + d[3] * ia / 255);
            }
        }
        SDL_UnlockSurface(s);
        if (s != src) SDL_FreeSurface(s);
    }

    struct OpenFont {
        std::string file;
        int px;
        TTF_Font* font;
    };
    bool ready_ = false;
    std::vector<OpenFont> fonts_;  // most recently used first
    // Keyed by file name and never cleared, so a font that failed once is not tried again by this
    // rasterizer.
    std::set<std::string> broken_;
};

}  // namespace

std::unique_ptr<FontRasterizer> createPlatformFontRasterizer() { return std::make_unique<TtfFontRasterizer>(); }

}  // namespace eng
