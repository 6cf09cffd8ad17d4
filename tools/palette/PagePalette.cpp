/*
 * Converts raw RGBA pixels from premultiplied to straight alpha, and the palette inside an encoded
 * PNG the other way. The palette path first lists the chunks by offset, checking their bounds,
 * then rewrites the PLTE bytes in place and gives them a new CRC. Nothing is inserted or removed,
 * so the recorded offsets stay valid throughout.
 */
#include "palette/PagePalette.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace molaroo::palette {

namespace {

}  // namespace

uint32_t pngCrc(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

uint32_t readBE(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void writeBE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

struct Chunk {
    size_t at = 0;  // offset of the length field
    uint32_t length = 0;
    char type[5] = {};
};

}  // namespace

void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = rgba[i + c];
            // Rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199. The clamp
            // catches a colour above its alpha: 130 at 128 would give 259 and wrap in the byte.
            rgba[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (v * 255 + a / 2) / a));
        }
    }
}

bool premultiplyPalette(std::vector<uint8_t>& png, std::string& error) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    std::vector<Chunk> chunks;
    for (size_t at = 8; at < png.size();) {
        if (png.size() - at < 12) {
            error = "a chunk is cut short at byte " + std::to_string(at);
            return false;
        }
        Chunk c;
        c.at = at;
        c.length = readBE(&png[at]);
        std::memcpy(c.type, &png[at + 4], 4);
        // At least 12 bytes (length, type, CRC) are known to remain here, so the subtraction
        // cannot wrap.
        if (c.length > png.size() - at - 12) {
            error = std::string("chunk ") + c.type + " runs past the end of the file";
            return false;
        }
        chunks.push_back(c);
        at += 12 + size_t(c.length);
        if (std::strcmp(c.type, "IEND") == 0) break;
    }
    auto find = [&](const char* type) -> Chunk* {
        for (Chunk& c : chunks)
            if (std::strcmp(c.type, type) == 0) return &c;
        return nullptr;
    };
    Chunk* plte = find("PLTE");
    if (!plte) return true;
    if (plte->length % 3 != 0) {
        error = "PLTE's length is not a multiple of 3";
        return false;
    }
    const Chunk* trns = find("tRNS");
    const size_t entries = plte->length / 3;
    uint8_t* colours = &png[plte->at + 8];
    for (size_t i = 0; i < entries; ++i) {
        const unsigned a = trns && i < trns->length ? png[trns->at + 8 + i] : 255;
        // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Even 255 yields
        // no more than a.
        for (int c = 0; c < 3; ++c) colours[i * 3 + c] = uint8_t((colours[i * 3 + c] * a + 127) / 255);
    }
    // The CRC covers type and data but not the length field, hence the start at + 4 and the 4
    // extra bytes. tRNS is only read, so its own CRC needs no update.
    writeBE(&png[plte->at + 8 + plte->length], pngCrc(&png[plte->at + 4], 4 + size_t(plte->length)));
    return true;
}

}  // namespace molaroo::palette
