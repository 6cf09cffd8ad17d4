// A texture: premultiplied RGBA pixels on the CPU, uploaded by the GL renderer on first use and
// freed there when the texture goes. After the upload the GL renderer drops the CPU copy unless
// the texture is marked to keep it. Identified by a unique id, never by pointer or GL name.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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
    // A texture whose pixels live only in the renderer (a render target's colour on the GPU).
    bool initGpuOnly(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in design units: pixels divided by the content scale.
    Size getContentSize() const;
    float getContentScale() const { return contentScale_; }
    void setContentScale(float s) { contentScale_ = s; }
    uint64_t getUniqueId() const { return id_; }
    const std::vector<uint8_t>& getData() const { return pixels_; }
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

private:
    uint64_t id_;
    int width_ = 0, height_ = 0;
    float contentScale_;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 0;
    bool gpuOnly_ = false;
    bool keepCpuData_ = false;
};

}  // namespace eng
