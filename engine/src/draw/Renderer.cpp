// Batching bookkeeping shared by every renderer, so the GL and the null renderer count alike, and
// the target table with its one-colour targets for renderers without a GPU.
#include "eng/Renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "eng/Log.h"
#include "eng/Texture2D.h"

namespace eng {

namespace {
// No texture maps to 0, so two untextured states compare as the same texture in noteBatchChange.
uint64_t textureId(const Texture2D* t) { return t ? t->getUniqueId() : 0; }

// Generations are unique across all renderers, so a handle of one renderer is never valid in another.
uint32_t g_nextGeneration = 0;

// Clamps before converting and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255
// rather than wrapping around.
uint8_t toByte(float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }
}  // namespace

// Renderers alive now (usually one); a destroyed texture leaves every one's bookkeeping.
std::vector<Renderer*>& liveRenderers() {
    // Allocated once and not freed, so a renderer destroyed during static destruction can still
    // take itself off the list.
    static auto* all = new std::vector<Renderer*>();
    return *all;
}

Renderer::Renderer() { liveRenderers().push_back(this); }

Renderer::~Renderer() {
    auto& all = liveRenderers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The texture may be held by several renderers or by none; noteTextureFreed ignores an id it does
// not know, so each one can be told.
void Renderer::forgetTexture(uint64_t textureId) {
    for (Renderer* r : liveRenderers()) r->noteTextureFreed(textureId);
}

// Uploading a held texture again replaces its size and does not count it twice: 100 bytes, then
// 400 under the same id, leaves one texture and 400 bytes.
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

// Ids are slot index plus one, so 0 is the empty handle. An emptied slot has generation 0 and a
// reused slot a new one, which makes old handles fail here. The pointer leads into targets_ and
// may dangle once addTarget grows it.
const Renderer::TargetInfo* Renderer::findTarget(TargetHandle h) const {
    if (h.id == 0 || h.id > targets_.size()) return nullptr;
    const TargetInfo& t = targets_[h.id - 1];
    return t.generation != 0 && t.generation == h.generation ? &t : nullptr;
}

Renderer::TargetInfo* Renderer::findTarget(TargetHandle h) {
    return const_cast<TargetInfo*>(static_cast<const Renderer*>(this)->findTarget(h));
}

TargetHandle Renderer::addTarget(TargetInfo info) {
    if (info.textureId && info.heldBytes) noteTextureHeld(info.textureId, info.heldBytes);
    if (++g_nextGeneration == 0) ++g_nextGeneration;
    info.generation = g_nextGeneration;
    uint32_t id;
    if (!freeTargets_.empty()) {
        id = freeTargets_.back();
        freeTargets_.pop_back();
        targets_[id - 1] = std::move(info);
    } else {
        targets_.push_back(std::move(info));
        id = uint32_t(targets_.size());
    }
    return {id, targets_[id - 1].generation};
}

void Renderer::removeTarget(TargetHandle h) {
    const TargetInfo* t = findTarget(h);
    if (!t) return;
    // The colour pixels stay with the texture (a sprite may still show them) until it goes.
    if (t->textureId && held_.count(t->textureId)) noteTextureHeld(t->textureId, t->colourBytes);
    targets_[h.id - 1] = TargetInfo{};
    freeTargets_.push_back(h.id);
}

TargetHandle Renderer::createTarget(Texture2D& texture, int pw, int ph, PixelFormat& format, const Rect& designArea,
                                    bool) {
    if (pw < 1 || ph < 1) {
        ENG_LOGE("Renderer", "refused target size %dx%d", pw, ph);
        return {};
    }
    TargetInfo info;
    info.pixelsWide = pw;
    info.pixelsHigh = ph;
    info.format = format;
    info.designArea = designArea;
    info.cpuTexture = RefPtr<Texture2D>(&texture);
    info.textureId = texture.getUniqueId();
    info.colourBytes = info.heldBytes = size_t(pw) * size_t(ph) * 4;
    // Nothing draws into a target here, so its pixels are always the colour of its last clear: that
    // colour is kept instead of a screenful of copies of it, and read-back makes the picture.
    if (!texture.initGpuOnly(pw, ph)) {
        ENG_LOGE("Renderer", "refused target size %dx%d", pw, ph);
        return {};
    }
    TargetHandle h = addTarget(std::move(info));
    clearTarget(h, Color4F{0, 0, 0, 0});
    return h;
}

void Renderer::releaseTarget(TargetHandle target) {
    auto it = std::find(targetStack_.begin(), targetStack_.end(), target);
    if (it != targetStack_.end()) targetStack_.erase(it);
    removeTarget(target);
}

void Renderer::pushTarget(TargetHandle target) {
    if (!findTarget(target)) return;
    noteBreak(BatchBreak::Target);
    targetStack_.push_back(target);
}

void Renderer::popTarget() {
    if (targetStack_.empty()) return;
    noteBreak(BatchBreak::Target);
    targetStack_.pop_back();
}

void Renderer::clearTarget(TargetHandle target, const Color4F& c) {
    TargetInfo* t = findTarget(target);
    if (!t || !t->cpuTexture) return;
    closeBatch();
    float a = t->format == PixelFormat::RGB565 ? 1.f : c.a;
    t->fill = {toByte(c.r * a), toByte(c.g * a), toByte(c.b * a), toByte(a)};
    // Its sprites show the new picture.
    t->cpuTexture->markDirty();
}

bool Renderer::readTarget(TargetHandle target, std::vector<uint8_t>& rgba, int& width, int& height) {
    const TargetInfo* t = findTarget(target);
    if (!t || !t->cpuTexture) return false;
    closeBatch();
    // One colour: upright and upside down are the same picture.
    rgba.resize(size_t(t->pixelsWide) * size_t(t->pixelsHigh) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], t->fill.data(), 4);
    width = t->pixelsWide;
    height = t->pixelsHigh;
    return true;
}

void Renderer::releaseTexture(uint64_t) {}

// Returns true when this draw must start a new batch. Only the first difference found is counted,
// so a draw that changes both texture and program adds one Texture break. Count serves as "no
// reason found". The first draw after a closed batch adds a draw call but no break.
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

// With no batch open nothing was interrupted, so two clip changes in a row without a draw between
// them count one break.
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

// The end of the frame closes the last batch without counting a break; last_ then keeps the totals
// while current_ is reset for the next frame.
void Renderer::publishStats() {
    batchOpen_ = false;
    openVertices_ = 0;
    last_ = current_;
}

}  // namespace eng
