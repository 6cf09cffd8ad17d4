// The SDL2_ttf font backend: FreeType through SDL2_ttf, one open font per file and pixel size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <utility>

#include "eng/FontRasterizer.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Larger pictures are refused: they would not fit a texture.
constexpr int kMaxSidePixels = 8192;

class TtfFontRasterizer : public FontRasterizer {
public:
    ~TtfFontRasterizer() override {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (ready_) TTF_Quit();
    }

    bool rasterize(const std::string& utf8, const TextStyle& style, TextBitmap& out) override {
        out = TextBitmap();
        if (utf8.empty()) return true;
        const int px = std::clamp(int(style.pixelSize + 0.5f), 1, 2048);
        TTF_Font* font = open(style.fontFile, px);
        if (!font) return false;
        const int outline = std::clamp(style.outlinePixels, 0, 64);
        TTF_SetFontWrappedAlign(font, style.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
        // Guard the picture size before SDL2_ttf allocates it.
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) {
            ENG_LOGE("ui", "text cannot be measured: %s", TTF_GetError());
            return false;
        }
        const int lines = 1 + int(std::count(utf8.begin(), utf8.end(), '\n'));
        if (style.wrapWidthPixels <= 0 && (w + 2 * outline > kMaxSidePixels ||
                                           int64_t(h) * lines + 2 * outline > kMaxSidePixels)) {
            ENG_LOGE("ui", "text too large to draw (%d by %d pixels)", w, h * lines);
            return false;
        }
        const Uint32 wrap = style.wrapWidthPixels > 0 ? Uint32(std::min(style.wrapWidthPixels, kMaxSidePixels)) : 0;
        SDL_Color fg{style.color.r, style.color.g, style.color.b, style.color.a};
        SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), fg, wrap);
        if (!text) {
            ENG_LOGE("ui", "text cannot be drawn: %s", TTF_GetError());
            return false;
        }
        SDL_Surface* border = nullptr;
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            SDL_Color oc{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, style.outlineColor.a};
            border = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), oc, wrap);
            TTF_SetFontOutline(font, 0);
        }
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
        if (border) blend(border, 0, 0, out);
        blend(text, border ? outline : 0, border ? outline : 0, out);
        SDL_FreeSurface(text);
        if (border) SDL_FreeSurface(border);
        return true;
    }

private:
    TTF_Font* open(const std::string& file, int px) {
        if (!ready_) {
            if (TTF_Init() != 0) {
                ENG_LOGE("ui", "font library cannot start: %s", TTF_GetError());
                return nullptr;
            }
            ready_ = true;
        }
        auto key = std::make_pair(file, px);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f) ENG_LOGE("ui", "font %s cannot be opened: %s", file.c_str(), TTF_GetError());
        fonts_[key] = f;  // a failure is remembered so it is reported once
        return f;
    }

    // Source-over of a non-premultiplied surface into premultiplied RGBA at (dx, dy).
    static void blend(SDL_Surface* src, int dx, int dy, TextBitmap& out) {
        SDL_Surface* s = src;
        if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
            s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!s) return;
        }
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int oy = y + dy;
            if (oy < 0 || oy >= out.height) continue;
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int ox = x + dx;
                if (ox < 0 || ox >= out.width) continue;
                const Uint32 p = row[x];
                const unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (a == 0) continue;
                uint8_t* d = &out.rgba[(size_t(oy) * out.width + ox) * 4];
                const unsigned ia = 255 - a;
                d[0] = uint8_t((r * a + d[0] * ia) / 255);
                d[1] = uint8_t((g * a + d[1] * ia) / 255);
                d[2] = uint8_t((b * a + d[2] * ia) / 255);
                d[3] = uint8_t(a + d[3] * ia / 255);
            }
        }
        SDL_UnlockSurface(s);
        if (s != src) SDL_FreeSurface(s);
    }

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace

std::unique_ptr<FontRasterizer> createPlatformFontRasterizer() { return std::make_unique<TtfFontRasterizer>(); }

}  // namespace eng
