/*
 * Converts 8-bit RGBA buffers between alpha forms, reverses their row order and encodes them
 * through stb. encode picks the format from the name, and stb hands its output in pieces to
 * appendBytes, which grows the caller's vector. The functions share no state.
 */
#include "base/Pixels.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace eng::pixels {

void premultiply(uint8_t* p, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: colour 201 at alpha 128 gives (25728 + 127) / 255 = 101.
        for (size_t c = 0; c < 3; ++c) p[i + c] = uint8_t((p[i + c] * a + 127) / 255);
    }
}

void unpremultiply(uint8_t* p, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        // The clamp catches a colour above its alpha: 200 at alpha 100 gives 510, too large for a
        // byte.
        for (size_t c = 0; c < 3; ++c) p[i + c] = uint8_t(std::min(255u, (p[i + c] * 255u + a / 2) / a));
    }
}

void flipRows(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    size_t row = size_t(width) * 4;
    out.resize(row * size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(&out[size_t(y) * row], rgba + size_t(height - 1 - y) * row, row);
}

namespace {
bool isJpegName(const std::string& name) {
    size_t dot = name.find_last_of('.');
    // A slash after the last dot puts that dot in a directory name, as in "a.b/c".
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg";
}

void appendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
}  // namespace

bool encode(const std::string& name, const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    if (isJpegName(name)) {
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        for (size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3)
            for (size_t c = 0; c < 3; ++c) rgb[o + c] = uint8_t(rgba[i + c] * rgba[i + 3] / 255);
        return stbi_write_jpg_to_func(appendBytes, &out, width, height, 3, rgb.data(), 90) && !out.empty();
    }
    return stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba, width * 4) && !out.empty();
}

}  // namespace eng::pixels
