// The GL ES 2 renderer: quads and triangles go into one vertex buffer and are drawn in as few calls as
// the order allows. Needs a current GL ES 2 (or later) context for its whole life.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "eng/Renderer.h"

namespace eng {

class GLES2Renderer : public Renderer {
public:
    // Null (with an error line) when no GL context is current or the default program does not build.
    static std::unique_ptr<GLES2Renderer> create();
    ~GLES2Renderer() override;

    // The framebuffer beginFrame draws to (0: the window's) and its size in pixels.
    void setDefaultFramebuffer(uint32_t framebuffer, int width, int height);
    int getDefaultWidth() const;
    int getDefaultHeight() const;
    void setClearColor(const Color4F& c) override;

    void beginFrame() override;
    void endFrame() override;
    void setProjection(const Rect& designArea, const Rect& viewportPixels) override;
    void drawQuads(const Quad* quads, size_t count, const RenderState& state) override;
    void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, const RenderState& state) override;
    void beginClipMask(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;
    TargetHandle createTarget(Texture2D& texture, int pixelsWide, int pixelsHigh, PixelFormat& format,
                              const Rect& designArea, bool stencil = true) override;
    void releaseTarget(TargetHandle target) override;
    void pushTarget(TargetHandle target) override;
    void popTarget() override;
    void clearTarget(TargetHandle target, const Color4F& color) override;
    bool readTarget(TargetHandle target, std::vector<uint8_t>& rgba, int& width, int& height) override;
    void releaseTexture(uint64_t textureId) override;
    void prepareTexture(Texture2D* texture) override;
    void queueTexture(Texture2D* texture) override;
    bool pumpUploads(size_t bytes) override;

    // Draws what is pending.
    void flush();
    // Reads the current target: RGBA8, rows top to bottom. False when it cannot be read.
    bool readCurrentTarget(std::vector<uint8_t>& rgba, int& width, int& height);

    // Quads one draw call holds at most (16-bit indices); more break the batch.
    static constexpr size_t kMaxQuadsPerDraw = kMaxBatchVertices / 4;

    struct Impl;

private:
    GLES2Renderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
