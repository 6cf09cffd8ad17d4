// Draws nothing; counts draw calls, quads and batch breaks exactly as the GL renderer would. Its
// off-screen targets are CPU pixels (clears and read-back work; draws into them are only counted).
// Resident texture memory is counted as the CPU copies of the textures it was asked to hold.
#pragma once
#include "eng/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    void beginFrame() override;
    void endFrame() override;
    void setProjection(const Rect& designArea, const Rect& viewportPixels) override;
    void drawQuads(const Quad* quads, size_t count, const RenderState& state) override;
    void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, const RenderState& state) override;
    void beginClipMask(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;
    // Counts the texture as resident and frees its CPU pixels (unless kept): nothing draws them.
    void prepareTexture(Texture2D* texture) override;
    void releaseTexture(uint64_t textureId) override;

private:
    Rect design_, viewport_;
};

}  // namespace eng
