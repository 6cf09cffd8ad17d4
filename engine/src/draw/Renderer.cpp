// Batching bookkeeping shared by every renderer, so the GL and the null renderer count alike.
#include "eng/Renderer.h"

#include "eng/Texture2D.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
uint64_t textureId(const Texture2D* t) { return t ? t->getUniqueId() : 0; }
// Renderers alive now (usually one); a destroyed texture leaves every one's bookkeeping.
std::vector<Renderer*>& liveRenderers() {
    static auto* all = new std::vector<Renderer*>();
    return *all;
}
}  // namespace

Renderer::Renderer() { liveRenderers().push_back(this); }

Renderer::~Renderer() {
    auto& all = liveRenderers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Renderer::forgetTexture(uint64_t textureId) {
    for (Renderer* r : liveRenderers()) r->noteTextureFreed(textureId);
}

void Renderer::noteTextureHeld(uint64_t id, size_t bytes) {
    auto [it, fresh] = held_.emplace(id, bytes);
    if (fresh) {
        ++memory_.textures;
    } else {
        memory_.bytes -= it->second;
        it->second = bytes;
    }
    memory_.bytes += bytes;
}

void Renderer::noteTextureFreed(uint64_t id) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    memory_.bytes -= it->second;
    --memory_.textures;
    held_.erase(it);
}

bool Renderer::noteBatchChange(const RenderState& next, uint32_t vertices) {
    bool fresh = !batchOpen_;
    if (batchOpen_) {
        BatchBreak reason = BatchBreak::Count;
        if (textureId(next.texture) != textureId(open_.texture))
            reason = BatchBreak::Texture;
        else if (next.program != open_.program)
            reason = BatchBreak::Program;
        else if (!(next.blend == open_.blend))
            reason = BatchBreak::Blend;
        else if (openVertices_ + vertices > kMaxBatchVertices)
            reason = BatchBreak::BufferFull;
        if (reason != BatchBreak::Count) {
            ++current_.breaks[size_t(reason)];
            fresh = true;
        }
    }
    if (fresh) {
        ++current_.drawCalls;
        open_ = next;
        batchOpen_ = true;
        openVertices_ = 0;
    }
    openVertices_ += vertices;
    return fresh;
}

void Renderer::noteBreak(BatchBreak reason) {
    if (!batchOpen_) return;
    ++current_.breaks[size_t(reason)];
    batchOpen_ = false;
    openVertices_ = 0;
}

void Renderer::resetStats() {
    current_ = RenderStats{};
    batchOpen_ = false;
    openVertices_ = 0;
    open_ = RenderState{};
}

void Renderer::publishStats() {
    batchOpen_ = false;
    openVertices_ = 0;
    last_ = current_;
}

}  // namespace eng
