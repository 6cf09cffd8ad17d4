// The drawing interface nodes emit commands to. GLES2Renderer draws them, NullRenderer only counts.
// Consecutive draws that share texture, program and blend are one batch; only a change of texture,
// program, blend, stencil or target breaks it. Both renderers keep the same statistics.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "eng/Types.h"

namespace eng {

class Texture2D;
class GLProgram;
class RenderTarget;

struct V2F_C4B_T2F {
    Vec2 pos;        // world (design) coordinates, already transformed on the CPU
    Color4B color;   // premultiplied by the caller when the blend expects it
    float u = 0, v = 0;
};

// Corner order of a quad: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

struct RenderState {
    const Texture2D* texture = nullptr;  // null: untextured (solid colour)
    GLProgram* program = nullptr;         // null: the default program for the texture kind
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

enum class BatchBreak { Texture, Program, Blend, Stencil, Target, BufferFull, Count };

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t vertices = 0;
    uint32_t breaks[size_t(BatchBreak::Count)] = {};
};

// Texture memory a renderer holds: what it has uploaded (GL) or been asked to hold (null).
struct TextureMemory {
    size_t bytes = 0;
    uint32_t textures = 0;
};

class Renderer {
public:
    // One batch holds at most this many vertices (16-bit indices): 16,384 quads.
    static constexpr uint32_t kMaxBatchVertices = 65536;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame on the default target (clears it) and resets the current statistics.
    virtual void beginFrame() = 0;
    // Flushes what is pending and publishes this frame's statistics.
    virtual void endFrame() = 0;

    // Maps the design area to the viewport (pixels, bottom-left origin) of the default target.
    virtual void setProjection(const Rect& designArea, const Rect& viewportPixels) = 0;

    virtual void drawQuads(const Quad* quads, size_t count, const RenderState& state) = 0;
    virtual void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount, const RenderState& state) = 0;

    // Stencil clipping, nestable: beginClipMask, draw the stencil's nodes, beginClipContent,
    // draw the clipped nodes, endClip. Pixels of the stencil with alpha <= threshold do not count.
    virtual void beginClipMask(bool inverted, float alphaThreshold) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;

    // Off-screen targets (render textures); draws go to the top target until it is popped.
    virtual void pushTarget(RenderTarget* target) = 0;
    virtual void popTarget() = 0;

    // Makes the texture resident now (the GL renderer uploads it), so no later frame pays for it.
    virtual void prepareTexture(Texture2D* texture) = 0;
    // Frees what the renderer holds of the texture and its CPU pixels; it draws nothing afterwards.
    virtual void releaseTexture(Texture2D* texture) = 0;
    // Resident texture memory by this renderer's own bookkeeping.
    TextureMemory getTextureMemory() const { return memory_; }
    // Every live renderer forgets a texture that is destroyed (called by the texture).
    static void forgetTexture(uint64_t textureId);

    // Statistics of the last finished frame, and of the frame being drawn.
    const RenderStats& getStats() const { return last_; }
    const RenderStats& getCurrentStats() const { return current_; }

protected:
    // Shared batching bookkeeping: returns true when `next` starts a new batch (none open, or it cannot
    // join the open one; then the reason is counted). `vertices` is what the draw adds.
    bool noteDraw(const RenderState& next, uint32_t quads, uint32_t vertices) {
        current_.quads += quads;
        current_.vertices += vertices;
        // The common case inline: the same texture object (so the same unique id), program and blend
        // as the open batch, with room left.
        if (batchOpen_ && next.texture == open_.texture && next.program == open_.program &&
            next.blend == open_.blend && openVertices_ + vertices <= kMaxBatchVertices) {
            openVertices_ += vertices;
            return false;
        }
        return noteBatchChange(next, vertices);
    }
    // The rest of noteDraw, once the counts are added: opens a batch or breaks the open one.
    bool noteBatchChange(const RenderState& next, uint32_t vertices);
    // A stencil or target change closes the open batch.
    void noteBreak(BatchBreak reason);
    void resetStats();
    void publishStats();
    // Texture memory bookkeeping: a texture of `bytes` is held (again: its size is replaced), or gone.
    void noteTextureHeld(uint64_t id, size_t bytes);
    void noteTextureFreed(uint64_t id);

    RenderStats current_;
    RenderStats last_;
    RenderState open_;
    bool batchOpen_ = false;
    uint32_t openVertices_ = 0;  // vertices in the open batch

private:
    std::unordered_map<uint64_t, size_t> held_;  // bytes by texture id
    TextureMemory memory_;
};

}  // namespace eng
