// A texture: premultiplied pixels on the CPU (8-bit RGBA, or 16-bit RGBA4444 / RGB565 for sheets that
// ask for them), uploaded by the renderer when a sheet becomes resident (or on first use) and freed
// there when the texture goes. After the upload the GL renderer drops the CPU copy unless the texture
// is marked to keep it. Identified by a unique id, never by pointer or GL name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/LiveCount.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Takes the image's pixels (premultiplying them when needed).
    bool initWithImage(const Image& image);
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Takes premultiplied pixels already in `format` (width * height * bytesPerPixel bytes).
    bool initWithPixels(std::vector<uint8_t>&& pixels, int width, int height, PixelFormat format);
    // A texture whose pixels live only in the renderer (a render target's colour on the GPU).
    bool initGpuOnly(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in design units: pixels divided by the content scale.
    Size getContentSize() const;
    float getContentScale() const { return contentScale_; }
    void setContentScale(float s) { contentScale_ = s; }
    uint64_t getUniqueId() const { return id_; }
    // The CPU pixels in the texture's format (empty once released).
    const std::vector<uint8_t>& getData() const { return pixels_; }
    PixelFormat getPixelFormat() const { return format_; }
    static size_t bytesPerPixel(PixelFormat f) { return f == PixelFormat::RGBA8888 ? 4 : 2; }
    // Bytes the pixels take wherever they are held (CPU copy or GPU).
    size_t getByteSize() const { return size_t(width_) * size_t(height_) * bytesPerPixel(format_); }
    // Packs premultiplied 8-bit RGBA into `format` (to the nearest level; a plain copy for RGBA8888); `out` holds
    // count * bytesPerPixel(format) bytes.
    static void packPixels(const uint8_t* rgba, size_t count, PixelFormat format, uint8_t* out);
    // What the texture was made from (a file path), for log lines; may be empty.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    bool hasPremultipliedAlpha() const { return true; }

    bool isGpuOnly() const { return gpuOnly_; }
    // Marks the pixels changed so the renderer uploads them again.
    void markDirty() { ++version_; }
    uint32_t getVersion() const { return version_; }
    // Frees the CPU copy after upload (the GL renderer does so for every texture not kept).
    void releaseCpuData();
    // Keeps the CPU copy after upload, for textures whose pixels are read back later.
    void setKeepCpuData(bool keep) { keepCpuData_ = keep; }
    bool keepsCpuData() const { return keepCpuData_; }
    // True while the CPU pixels are held (false once released, and for GPU-only textures).
    bool hasCpuData() const { return !pixels_.empty(); }

    // Called with the unique id of every texture being destroyed (the GL renderer releases its copy
    // there). One listener.
    static void setDestroyListener(std::function<void(uint64_t id)> listener);
    // Textures alive now, wherever they are held, for leak checks.
    static int liveCount() { return LiveCount<Texture2D>::live(); }

private:
    uint64_t id_;
    int width_ = 0, height_ = 0;
    float contentScale_;
    std::vector<uint8_t> pixels_;
    std::string name_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    uint32_t version_ = 0;
    bool gpuOnly_ = false;
    bool keepCpuData_ = false;
    LiveCount<Texture2D> live_;
};

}  // namespace eng
