// Decodes arbitrary bytes as a picture, into an image and straight into each texture format: a
// picture is refused or has a size within the limit and exactly the pixels that size needs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        // Every refused picture logs its line; above Error nothing is printed.
        eng::setLogLevel(static_cast<eng::LogPriority>(int(eng::LogPriority::Error) + 1));
        return true;
    }();
    (void)quiet;
    auto inLimit = [](int w, int h) { return w > 0 && h > 0 && w <= eng::Image::kMaxSide && h <= eng::Image::kMaxSide; };
    eng::Image image;
    if (image.initWithImageData(data, size)) {
        const int w = image.getWidth(), h = image.getHeight();
        if (!inLimit(w, h) || image.getData().size() != size_t(w) * size_t(h) * 4) std::abort();
    }
    for (eng::PixelFormat f : {eng::PixelFormat::RGBA8888, eng::PixelFormat::RGBA4444, eng::PixelFormat::RGB565}) {
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        if (eng::Image::decodePixels(data, size, f == eng::PixelFormat::RGB565, f, out, w, h)) continue;
        if (!inLimit(w, h) || out.size() != size_t(w) * size_t(h) * eng::Texture2D::bytesPerPixel(f)) std::abort();
    }
    return 0;
}
