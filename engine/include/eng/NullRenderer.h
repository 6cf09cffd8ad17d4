// Draws nothing; counts draw calls, quads and batch breaks exactly as the GL renderer would, and
// resident texture memory as its CPU copies.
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
    void pushTarget(RenderTarget* target) override;
    void popTarget() override;
    // Holds nothing but counts the texture as resident (its CPU pixels are the only copy).
    void prepareTexture(Texture2D* texture) override;
    void releaseTexture(Texture2D* texture) override;
};

}  // namespace eng
