// Turns UTF-8 text into a picture. The engine asks this interface, so the font library stays inside
// the platform backend (SDL2_ttf on the desktop).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Types.h"

namespace eng {

struct TextStyle {
    std::string fontFile;        // full path of a .ttf file
    float pixelSize = 20;        // font size in pixels
    Color4B color{255, 255, 255, 255};
    int outlinePixels = 0;       // 0: none
    Color4B outlineColor{0, 0, 0, 255};
    int wrapWidthPixels = 0;     // 0: one line per '\n'
    int align = 0;               // 0 left, 1 centre, 2 right (of the lines within the picture)
};

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // premultiplied, rows top to bottom
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // False, with one error line, when the font cannot be opened or the text cannot be drawn.
    // Empty text gives true and a picture of zero width.
    virtual bool rasterize(const std::string& utf8, const TextStyle& style, TextBitmap& out) = 0;

    // The one the engine uses (the platform's, made on first use). Tests may install another.
    static FontRasterizer* get();
    static void set(std::unique_ptr<FontRasterizer> rasterizer);
};

// The platform's rasteriser (defined by the platform target: SDL2_ttf on the desktop).
std::unique_ptr<FontRasterizer> createPlatformFontRasterizer();

}  // namespace eng
