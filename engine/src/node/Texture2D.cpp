/*
 * Holds a texture's pixels on the CPU, either as RGBA bytes or already packed, together with its
 * size and format. The init methods check their input before they touch any member, so a failed
 * call leaves the earlier contents in place, while a successful one replaces them and marks the
 * texture dirty. The id taken at construction is what the renderer and the destroy listener
 * receive when the texture goes away.
 */
#include "eng/Texture2D.h"

#include <cstring>

#include "eng/Director.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "base/Memory.h"
#include "base/Pixels.h"

namespace eng {

namespace {
// Incremented before use, so the first texture gets id 1 and 0 is not handed out at the start.
uint64_t g_nextTextureId = 0;
// Heap-held so textures freed during static destruction still find it.
std::function<void(uint64_t)>& destroyListener() {
    static auto* listener = new std::function<void(uint64_t)>();
    return *listener;
}
}  // namespace

Texture2D::Texture2D() : id_(++g_nextTextureId), contentScale_(Director::getInstance()->getContentScaleFactor()) {}

Texture2D::~Texture2D() {
    Renderer::forgetTexture(id_);
    auto& listener = destroyListener();
    if (listener) listener(id_);
}

void Texture2D::setDestroyListener(std::function<void(uint64_t)> listener) {
    destroyListener() = std::move(listener);
}

bool Texture2D::initWithImage(const Image& image) {
    // Four bytes per pixel are required: a 2x3 picture must bring exactly 24 bytes.
    if (image.getWidth() <= 0 || image.getHeight() <= 0 ||
        image.getData().size() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) {
        ENG_LOGE("Texture2D", "empty picture");
        return false;
    }
    return initWithData(image.getData().data(), image.getWidth(), image.getHeight(), image.isPremultiplied());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        ENG_LOGE("Texture2D", "bad texture data %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    // Runs on the copy, so the caller's buffer stays unchanged and stored colours are always
    // multiplied by alpha.
    if (!premultiplied) pixels::premultiply(pixels_.data(), pixels_.size());
    format_ = PixelFormat::RGBA8888;
    gpuOnly_ = false;
    markDirty();
    return true;
}

bool Texture2D::initWithPixels(std::vector<uint8_t>&& pixels, int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        pixels.size() != size_t(width) * size_t(height) * bytesPerPixel(format)) {
        ENG_LOGE("Texture2D", "bad texture pixels %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    gpuOnly_ = false;
    markDirty();
    return true;
}

// Red lands in the highest bits. For 255, 128, 0, 255 the RGBA4444 levels are 15, 8, 0, 15, giving
// 0xF80F; as RGB565 they are 31, 32, 0, giving 0xFC00 with alpha dropped. The caller provides
// count * bytes per pixel in out.
void Texture2D::packPixels(const uint8_t* rgba, size_t count, PixelFormat format, uint8_t* out) {
    // Nearest level, so pixels the build already reduced to a format's levels pack exactly.
    auto level = [](unsigned v, unsigned levels) { return (v * levels + 127) / 255; };
    switch (format) {
        case PixelFormat::RGBA8888: std::memcpy(out, rgba, count * 4); return;
        case PixelFormat::RGBA4444:
            for (size_t i = 0; i < count; ++i, rgba += 4) {
                const uint16_t v = uint16_t(level(rgba[0], 15) << 12 | level(rgba[1], 15) << 8 |
                                            level(rgba[2], 15) << 4 | level(rgba[3], 15));
                // Copied bytewise because out need not be aligned for 16-bit writes; the value
                // keeps the host's byte order.
                std::memcpy(out + i * 2, &v, 2);
            }
            return;
        case PixelFormat::RGB565:
            for (size_t i = 0; i < count; ++i, rgba += 4) {
                const uint16_t v = uint16_t(level(rgba[0], 31) << 11 | level(rgba[1], 63) << 5 | level(rgba[2], 31));
                std::memcpy(out + i * 2, &v, 2);
            }
            return;
    }
}

bool Texture2D::initGpuOnly(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.clear();
    format_ = PixelFormat::RGBA8888;
    gpuOnly_ = true;
    markDirty();
    return true;
}

Size Texture2D::getContentSize() const {
    float s = contentScale_ > 0 ? contentScale_ : 1.f;
    return {float(width_) / s, float(height_) / s};
}

void Texture2D::releaseCpuData() {
    // Read before the swap, which leaves pixels_ without storage. Swapping with a temporary frees
    // the buffer, where clear() would keep its capacity.
    const bool large = pixels_.capacity() >= detail::kLargeBufferBytes;
    std::vector<uint8_t>().swap(pixels_);
    if (large) detail::returnFreedMemory();
}

}  // namespace eng
