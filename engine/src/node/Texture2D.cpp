#include "eng/Texture2D.h"

#include "eng/Director.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "base/Memory.h"
#include "base/Pixels.h"

namespace eng {

namespace {
uint64_t g_nextTextureId = 0;
// Heap-held so textures freed during static destruction still find it.
std::function<void(uint64_t)>& destroyListener() {
    static auto* listener = new std::function<void(uint64_t)>();
    return *listener;
}
}  // namespace

Texture2D::Texture2D() : id_(++g_nextTextureId), contentScale_(Director::getInstance()->getContentScaleFactor()) {}

Texture2D::~Texture2D() {
    auto& listener = destroyListener();
    if (listener) listener(id_);
}

void Texture2D::setDestroyListener(std::function<void(uint64_t)> listener) {
    destroyListener() = std::move(listener);
}

bool Texture2D::initWithImage(const Image& image) {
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
    if (!premultiplied) pixels::premultiply(pixels_.data(), pixels_.size());
    gpuOnly_ = false;
    markDirty();
    return true;
}

bool Texture2D::initGpuOnly(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.clear();
    gpuOnly_ = true;
    markDirty();
    return true;
}

Size Texture2D::getContentSize() const {
    float s = contentScale_ > 0 ? contentScale_ : 1.f;
    return {float(width_) / s, float(height_) / s};
}

void Texture2D::releaseCpuData() {
    const bool large = pixels_.capacity() >= detail::kLargeBufferBytes;
    std::vector<uint8_t>().swap(pixels_);
    if (large) detail::returnFreedMemory();
}

}  // namespace eng
