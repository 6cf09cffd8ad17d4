// Counts what would be drawn with the shared batching rules; touches no GPU.
#include "eng/NullRenderer.h"

#include <algorithm>

#include "eng/Texture2D.h"

namespace eng {

void NullRenderer::beginFrame() { resetStats(); }
void NullRenderer::endFrame() { publishStats(); }
void NullRenderer::setProjection(const Rect& designArea, const Rect& viewportPixels) {
    // A change draws what is pending on GL: the batch ends there too.
    if (design_ == designArea && viewport_ == viewportPixels) return;
    design_ = designArea;
    viewport_ = viewportPixels;
    closeBatch();
}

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
    if (vertexCount == 0) return;
    // Counted as the GL renderer uploads them: a quad (4 vertices) per triangle.
    for (size_t tris = indexCount / 3; tris > 0;) {
        size_t n = std::min(tris, kMaxTrianglesPerBatch);
        noteDraw(state, 0, uint32_t(n * 4));
        tris -= n;
    }
}

void NullRenderer::beginClipMask(bool, float) { noteBreak(BatchBreak::Stencil); }
void NullRenderer::beginClipContent() { noteBreak(BatchBreak::Stencil); }
void NullRenderer::endClip() { noteBreak(BatchBreak::Stencil); }

void NullRenderer::prepareTexture(Texture2D* texture) {
    if (!texture || !texture->hasCpuData()) return;
    noteTextureHeld(texture->getUniqueId(), texture->getByteSize());
    // Counted as held: like the GL renderer after an upload, nothing needs the CPU copy any more.
    if (!texture->keepsCpuData()) texture->releaseCpuData();
}

void NullRenderer::releaseTexture(uint64_t textureId) { noteTextureFreed(textureId); }

}  // namespace eng
