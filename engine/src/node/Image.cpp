// PNG/JPEG decoding and PNG writing with stb (the compiled library from the distribution).
#include "eng/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Texture2D.h"

namespace eng {

namespace {
bool validSize(int w, int h) { return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide; }

struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

// Decodes to 8-bit RGBA in stb's own buffer; returns null on success, else the reason.
const char* decodeStb(const uint8_t* data, size_t size, int& w, int& h, StbPixels& out) {
    if (!data || size == 0) return "no data";
    if (size > size_t(INT_MAX)) return "too large";
    int comp = 0;
    // Check the declared size before stb allocates for it.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) return stbi_failure_reason();
    if (!validSize(w, h)) return "picture too large";
    int cw = 0, ch = 0;
    out.reset(stbi_load_from_memory(data, int(size), &cw, &ch, &comp, 4));
    if (!out) return stbi_failure_reason();
    if (cw != w || ch != h) return "inconsistent size";
    return nullptr;
}

void premultiply(uint8_t* px, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = px[i + 3];
        if (a == 255) continue;
        px[i] = uint8_t((px[i] * a + 127) / 255);
        px[i + 1] = uint8_t((px[i + 1] * a + 127) / 255);
        px[i + 2] = uint8_t((px[i + 2] * a + 127) / 255);
    }
}

// Decodes into `out`; returns null on success, else the reason.
const char* decode(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint8_t>& out) {
    StbPixels pixels;
    if (const char* why = decodeStb(data, size, w, h, pixels)) return why;
    out.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    return nullptr;
}
}  // namespace

bool Image::initWithFile(const std::string& filename) {
    auto data = FileUtils::getInstance()->getDataFromFile(filename);
    if (!data) return false;  // FileUtils has logged why
    return initWithEncoded(data->data(), data->size(), filename.c_str());
}

bool Image::initWithImageData(const uint8_t* data, size_t size) { return initWithEncoded(data, size, "picture data"); }

bool Image::initWithEncoded(const uint8_t* data, size_t size, const char* what) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    if (const char* why = decode(data, size, w, h, pixels)) {
        ENG_LOGE("Image", "cannot decode %s: %s", what, why ? why : "unknown error");
        return false;
    }
    width_ = w;
    height_ = h;
    data_ = std::move(pixels);
    premultiplied_ = false;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || !validSize(width, height)) {
        ENG_LOGE("Image", "bad raw picture %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    data_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    premultiplied_ = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    premultiply(data_.data(), data_.size());
    premultiplied_ = true;
}

const char* Image::decodePixels(const uint8_t* data, size_t size, bool premultiplied, PixelFormat format,
                                std::vector<uint8_t>& out, int& w, int& h) {
    StbPixels pixels;
    if (const char* why = decodeStb(data, size, w, h, pixels)) return why ? why : "unknown error";
    const size_t count = size_t(w) * size_t(h);
    if (!premultiplied) premultiply(pixels.get(), count * 4);
    // The one copy: from the decoder's buffer into the texture's, packed as it goes.
    out.resize(count * Texture2D::bytesPerPixel(format));
    Texture2D::packPixels(pixels.get(), count, format, out.data());
    return nullptr;
}

bool Image::saveToPNG(const std::string& fullPath) const {
    if (!validSize(width_, height_) || data_.size() != size_t(width_) * size_t(height_) * 4) {
        ENG_LOGE("Image", "nothing to save to %s", fullPath.c_str());
        return false;
    }
    const uint8_t* src = data_.data();
    std::vector<uint8_t> straight;
    if (premultiplied_) {
        // PNG stores straight alpha.
        straight = data_;
        for (size_t i = 0; i + 3 < straight.size(); i += 4) {
            unsigned a = straight[i + 3];
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k) straight[i + k] = uint8_t(std::min(255u, (straight[i + k] * 255u + a / 2) / a));
        }
        src = straight.data();
    }
    std::vector<uint8_t> png;
    auto sink = [](void* ctx, void* bytes, int n) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n);
    };
    if (!stbi_write_png_to_func(sink, &png, width_, height_, 4, src, width_ * 4) || png.empty()) {
        ENG_LOGE("Image", "cannot encode %s", fullPath.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(png.data(), png.size(), fullPath);
}

}  // namespace eng
