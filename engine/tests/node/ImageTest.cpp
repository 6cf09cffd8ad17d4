// Decoding pictures whose sizes lie: a PNG must not make the decoder allocate for what its data
// cannot hold, and a sound one still decodes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/Image.h"
#include "eng/Texture2D.h"

namespace {

// A sound 8x4 PNG, written by the engine's own encoder.
std::vector<uint8_t> smallPng() {
    std::vector<uint8_t> rgba(8 * 4 * 4, 200);
    eng::Image img;
    EXPECT_TRUE(img.initWithRawData(rgba.data(), 8, 4, false));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("molaroo_image_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(img.saveToFile(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

size_t chunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t pos = 8; pos + 8 <= png.size();) {
        if (std::equal(type, type + 4, png.begin() + long(pos) + 4)) return pos;
        pos += 12 + (size_t(png[pos]) << 24 | size_t(png[pos + 1]) << 16 | size_t(png[pos + 2]) << 8 | png[pos + 3]);
    }
    return 0;
}

void put32(std::vector<uint8_t>& png, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

TEST(ImageDecode, PngsThatClaimMoreThanTheirDataAreRefused) {
    const std::vector<uint8_t> good = smallPng();
    ASSERT_GT(good.size(), 40u);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_EQ(eng::Image::decodePixels(good.data(), good.size(), false, eng::PixelFormat::RGBA8888, out, w, h), nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);

    const size_t idat = chunk(good, "IDAT"), ihdr = chunk(good, "IHDR");
    ASSERT_GT(idat, 0u);
    ASSERT_GT(ihdr, 0u);
    struct Case {
        const char* why;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"an IDAT chunk longer than the file", idat, 0x40000000},
        {"an IDAT chunk a little past the end", idat, uint32_t(good.size())},
        {"8192 x 8192 declared over a few bytes of pixels", ihdr + 8, 8192},
    };
    // A chunk header cut after its type: the decoder still takes its length.
    {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(idat) + 8);
        put32(cut, idat, 0x41000006);
        std::vector<uint8_t> out2;
        const char* why = eng::Image::decodePixels(cut.data(), cut.size(), false, eng::PixelFormat::RGBA8888, out2, w, h);
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find("PNG chunk"), std::string::npos) << why;  // refused before decoding
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint8_t> bad = good;
        put32(bad, c.at, c.value);
        if (c.at == ihdr + 8) put32(bad, c.at + 4, 8192);
        const char* why = eng::Image::decodePixels(bad.data(), bad.size(), false, eng::PixelFormat::RGBA8888, out, w, h);
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find("PNG"), std::string::npos) << why;
        eng::Image img;
        EXPECT_FALSE(img.initWithImageData(bad.data(), bad.size()));
    }
}

// Only PNG and JPEG reach the decoder; other formats are refused by their first bytes, among them a
// 16-bit PNM that made the decoder read past its input.
TEST(ImageDecode, OnlyPngAndJpegAreDecoded) {
    const std::string cases[] = {"P61 \n61 1316\xff" "1 1316\xff", "P6\n2 2\n255\nabcdefghijkl", "BM", "GIF89a"};
    for (const std::string& c : cases) {
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        const char* why = eng::Image::decodePixels(reinterpret_cast<const uint8_t*>(c.data()), c.size(), false,
                                                   eng::PixelFormat::RGBA8888, out, w, h);
        ASSERT_NE(why, nullptr) << c;
        EXPECT_STREQ(why, "not a PNG or JPEG picture");
    }
}

}  // namespace
