// Alpha conversions and picture encoding for 8-bit RGBA pixels, so every texture, image and saved
// picture converts the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::pixels {

// Straight alpha to premultiplied, in place (`bytes` is a multiple of 4).
void premultiply(uint8_t* rgba, size_t bytes);
// Premultiplied to straight alpha, in place; fully transparent pixels keep their colour bytes.
void unpremultiply(uint8_t* rgba, size_t bytes);
// Reverses the order of the rows (bottom-up to top-down and back), into `out`.
void flipRows(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);

// Encodes straight-alpha RGBA as PNG, or as JPEG (quality 90) when `name` ends in .jpg/.jpeg (any
// case); JPEG has no alpha, so the picture is shown over black. False when the encoder fails.
[[nodiscard]] bool encode(const std::string& name, const uint8_t* rgba, int width, int height,
                          std::vector<uint8_t>& out);

}  // namespace eng::pixels
