// PNG/JPEG decoding with stb (the compiled library from the distribution); writing goes through
// the shared encoder.
#include "eng/Image.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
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

bool isPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The decoder takes a PNG's chunk lengths and its declared size as they stand and allocates for
// them before it finds the data missing (a 200-byte file can ask for more than a gigabyte). So the
// chunks must lie inside the data, and the compressed pixels must be able to inflate to the declared
// size (deflate expands at most about 1032 times). Null when the file is sound, else the reason.
const char* checkPngChunks(const uint8_t* data, size_t size) {
    if (!isPng(data, size)) return nullptr;
    uint64_t compressed = 0, raw = 0;
    // A chunk whose length and type are there is read by the decoder, even when its end is cut.
    for (size_t pos = 8; pos + 8 <= size;) {
        const uint64_t length = bigEndian32(data + pos);
        if (pos + 12 > size || length > size - pos - 12) return "a PNG chunk runs past the end of the data";
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = data + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            const uint64_t w = bigEndian32(body), h = bigEndian32(body + 4);
            const uint64_t depth = body[8], colour = body[9];
            const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            raw = h * (1 + (w * channels * depth + 7) / 8);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + size_t(length);
    }
    if (raw > compressed * 1032 + 1024) return "too little PNG data for the size it declares";
    return nullptr;
}

// Decodes to 8-bit RGBA in stb's own buffer; returns null on success, else the reason.
const char* decodeStb(const uint8_t* data, size_t size, int& w, int& h, StbPixels& out) {
    if (!data || size == 0) return "no data";
    if (size > size_t(INT_MAX)) return "too large";
    // Only the two formats the game uses reach the decoder: its readers of the others (PNM, BMP,
    // TGA, PSD, ...) are more code reading outside data, and the PNM one reads past its input.
    const bool jpeg = size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
    if (!jpeg && !isPng(data, size)) return "not a PNG or JPEG picture";
    int comp = 0;
    // Check the declared size before stb allocates for it.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) return stbi_failure_reason();
    if (!validSize(w, h)) return "picture too large";
    if (const char* why = checkPngChunks(data, size)) return why;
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

bool Image::saveToPNG(const std::string& fullPath, std::string* error) const {
    return save(fullPath, "picture.png", error);
}

bool Image::saveToFile(const std::string& fullPath, std::string* error) const {
    return save(fullPath, fullPath, error);
}

bool Image::saveToNewFile(const std::string& fullPath, std::string* error) const {
    if (!isPictureName(fullPath)) {
        const char* why = "not a picture name (.png, .jpg or .jpeg): ";
        if (error) *error = why + fullPath;
        else ENG_LOGE("Image", "%s%s", why, fullPath.c_str());
        return false;
    }
    return save(fullPath, fullPath, error, true);
}

bool Image::isPictureName(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string ext(name.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool Image::save(const std::string& fullPath, const std::string& formatName, std::string* error, bool newFile) const {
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
    FileUtils* files = FileUtils::getInstance();
    if (newFile) return files->writeNewFile(encoded.data(), encoded.size(), fullPath, error);
    return files->writeDataToFile(encoded.data(), encoded.size(), fullPath, error);
}

}  // namespace eng
