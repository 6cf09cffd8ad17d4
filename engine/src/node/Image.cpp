// PNG/JPEG decoding with stb (the compiled library from the distribution); writing goes through
// the shared encoder.
#include "eng/Image.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Texture2D.h"
#include "base/Pixels.h"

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
    pixels::premultiply(data_.data(), data_.size());
    premultiplied_ = true;
}

const char* Image::decodePixels(const uint8_t* data, size_t size, bool premultiplied, PixelFormat format,
                                std::vector<uint8_t>& out, int& w, int& h) {
    StbPixels pixels;
    if (const char* why = decodeStb(data, size, w, h, pixels)) return why ? why : "unknown error";
    const size_t count = size_t(w) * size_t(h);
    if (!premultiplied) pixels::premultiply(pixels.get(), count * 4);
    // The one copy: from the decoder's buffer into the texture's, packed as it goes.
    out.resize(count * Texture2D::bytesPerPixel(format));
    Texture2D::packPixels(pixels.get(), count, format, out.data());
    return nullptr;
}

bool Image::saveToPNG(const std::string& fullPath) const { return save(fullPath, "picture.png"); }

bool Image::saveToFile(const std::string& fullPath, std::string* error) const {
    return save(fullPath, fullPath, error);
}

bool Image::save(const std::string& fullPath, const std::string& formatName, std::string* error) const {
    // Reasons name the file, so a caller can report them as they stand.
    auto fail = [&](const char* why) {
        if (error) *error = why + fullPath;
        else ENG_LOGE("Image", "%s%s", why, fullPath.c_str());
        return false;
    };
    if (!validSize(width_, height_) || data_.size() != size_t(width_) * size_t(height_) * 4)
        return fail("nothing to save to ");
    const uint8_t* src = data_.data();
    std::vector<uint8_t> straight;
    if (premultiplied_) {
        // Files store straight alpha.
        straight = data_;
        pixels::unpremultiply(straight.data(), straight.size());
        src = straight.data();
    }
    std::vector<uint8_t> encoded;
    if (!pixels::encode(formatName, src, width_, height_, encoded)) return fail("cannot encode ");
    return FileUtils::getInstance()->writeDataToFile(encoded.data(), encoded.size(), fullPath, error);
}

}  // namespace eng
