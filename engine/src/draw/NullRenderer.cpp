// Counts what would be drawn with the shared batching rules; touches no GPU.
#include "eng/NullRenderer.h"

#include <algorithm>

#include "eng/Texture2D.h"

namespace eng {

void NullRenderer::beginFrame() { resetStats(); }
void NullRenderer::endFrame() { publishStats(); }
void NullRenderer::setProjection(const Rect&, const Rect&) {}

void NullRenderer::drawQuads(const Quad*, size_t count, const RenderState& state) {
    // Split exactly as a 16-bit indexed vertex buffer would have to.
    const size_t maxQuads = kMaxBatchVertices / 4;
    if (count > 0 && count <= maxQuads) {  // the usual single draw
        noteDraw(state, uint32_t(count), uint32_t(count * 4));
        return;
    }
    while (count > 0) {
        size_t n = std::min(count, maxQuads);
        noteDraw(state, uint32_t(n), uint32_t(n * 4));
        count -= n;
    }
}

void NullRenderer::drawTriangles(const V2F_C4B_T2F*, size_t vertexCount, const uint16_t*, size_t indexCount,
                                 const RenderState& state) {
    if (vertexCount == 0 || indexCount == 0) return;
    noteDraw(state, 0, uint32_t(std::min<size_t>(vertexCount, kMaxBatchVertices)));
}

void NullRenderer::beginClipMask(bool, float) { noteBreak(BatchBreak::Stencil); }
void NullRenderer::beginClipContent() { noteBreak(BatchBreak::Stencil); }
void NullRenderer::endClip() { noteBreak(BatchBreak::Stencil); }
void NullRenderer::pushTarget(RenderTarget*) { noteBreak(BatchBreak::Target); }
void NullRenderer::popTarget() { noteBreak(BatchBreak::Target); }

void NullRenderer::prepareTexture(Texture2D* texture) {
    if (texture && texture->hasCpuData()) noteTextureHeld(texture->getUniqueId(), texture->getByteSize());
}

void NullRenderer::releaseTexture(Texture2D* texture) {
    if (!texture) return;
    noteTextureFreed(texture->getUniqueId());
    texture->releaseCpuData();
}

}  // namespace eng
