// Helpers that let a palette quantizer (which assumes straight alpha) work on premultiplied sheet
// pages: the page is turned back into straight alpha before quantizing, and the palette of the result
// is premultiplied again, so every colour stays within its alpha and fully transparent entries are black.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace molaroo::palette {

// Straight RGBA from premultiplied RGBA, in place; a pixel of alpha 0 becomes (0, 0, 0, 0).
void unpremultiply(std::vector<uint8_t>& rgba);

// Premultiplies the PLTE entries of an indexed PNG held in `png` by their tRNS alpha (entries
// without one are opaque) and fixes the chunks' CRCs. A PNG without a palette is left as it is.
// False with `error` for a file that is not a well-formed PNG.
bool premultiplyPalette(std::vector<uint8_t>& png, std::string& error);

// The CRC-32 PNG chunks carry (over a chunk's type and data).
uint32_t pngCrc(const uint8_t* data, size_t size);

}  // namespace molaroo::palette
