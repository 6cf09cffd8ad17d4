// Palette pages for premultiplied sheets: a page goes to straight alpha before quantizing, and the
// quantized palette is premultiplied again; malformed files are refused, not patched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "palette/PagePalette.h"

using namespace molaroo::palette;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, uint32_t(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, pngCrc(&png[start], png.size() - start));
}

// An indexed PNG header and the given palette (RGB triples) and tRNS alpha values (empty: none).
std::vector<uint8_t> indexedPng(const std::vector<uint8_t>& plte, const std::vector<uint8_t>& trns) {
  std::vector<uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
  chunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  chunk(png, "PLTE", plte);
  if (!trns.empty()) chunk(png, "tRNS", trns);
  chunk(png, "IEND", {});
  return png;
}

// The data of the first chunk of that type, checking its CRC.
std::vector<uint8_t> chunkData(const std::vector<uint8_t>& png, const char* type) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t n = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], type, 4) == 0) {
      const uint8_t* c = &png[at + 8 + n];
      EXPECT_EQ(pngCrc(&png[at + 4], 4 + n), uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3]);
      return std::vector<uint8_t>(png.begin() + long(at + 8), png.begin() + long(at + 8 + n));
    }
    at += 12 + n;
  }
  ADD_FAILURE() << "no " << type;
  return {};
}

TEST(PagePalette, PaletteIsPremultipliedByItsAlpha) {
  // A transparent white, a half-transparent colour, an opaque one, and one past tRNS (opaque).
  std::vector<uint8_t> png = indexedPng({255, 255, 255, 200, 100, 50, 10, 20, 30, 40, 50, 60}, {0, 128, 255});
  std::string error;
  ASSERT_TRUE(premultiplyPalette(png, error)) << error;
  EXPECT_EQ(chunkData(png, "PLTE"), (std::vector<uint8_t>{0, 0, 0, 100, 50, 25, 10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(chunkData(png, "tRNS"), (std::vector<uint8_t>{0, 128, 255}));
}

TEST(PagePalette, FilesWithoutAPaletteAreLeftAlone) {
  std::vector<uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
  chunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
  chunk(png, "IEND", {});
  const std::vector<uint8_t> before = png;
  std::string error;
  EXPECT_TRUE(premultiplyPalette(png, error)) << error;
  EXPECT_EQ(png, before);
}

TEST(PagePalette, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good = indexedPng({1, 2, 3}, {});
  std::vector<uint8_t> longPlte = good;
  longPlte[8 + 25 + 3] = 200;  // PLTE's length (its last byte) beyond the file
  std::vector<uint8_t> oddPlte = indexedPng({1, 2, 3, 4}, {});
  const struct {
    const char* what;
    std::vector<uint8_t> png;
  } cases[] = {
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"cut inside a chunk header", std::vector<uint8_t>(good.begin(), good.begin() + 8 + 25 + 6)},
      {"a chunk longer than the file", longPlte},
      {"a palette of part entries", oddPlte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> png = c.png;
    std::string error;
    EXPECT_FALSE(premultiplyPalette(png, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PagePalette, UnpremultiplyRestoresStraightColour) {
  std::vector<uint8_t> rgba = {100, 50, 25, 128, 9, 9, 9, 0, 200, 10, 0, 100, 10, 20, 30, 255};
  unpremultiply(rgba);
  EXPECT_EQ(rgba, (std::vector<uint8_t>{199, 100, 50, 128, 0, 0, 0, 0, 255, 26, 0, 100, 10, 20, 30, 255}));
}

}  // namespace
