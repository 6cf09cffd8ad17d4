// The drawing interface nodes emit commands to. GLES2Renderer draws them, NullRenderer only counts.
// Consecutive draws that share texture, program and blend are one batch; only a change of texture,
// program, blend, stencil or target breaks it, and each batch is one draw call. Both renderers keep
// the same statistics. A platform implements this one interface (draws, clipping, off-screen
// targets, texture release).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Texture2D;
class GLProgram;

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

// An off-screen target a renderer made. Checked by id and generation: a released, stale or other
// renderer's handle is refused, never mistaken for a live target.
struct TargetHandle {
    uint32_t id = 0;  // 0: no target
    uint32_t generation = 0;
    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const TargetHandle&) const = default;
};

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
    // The colour beginFrame clears the default target with: what shows around the design area.
    virtual void setClearColor(const Color4F&) {}

    virtual void drawQuads(const Quad* quads, size_t count, const RenderState& state) = 0;
    virtual void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount, const RenderState& state) = 0;

    // Stencil clipping, nestable: beginClipMask, draw the stencil's nodes, beginClipContent,
    // draw the clipped nodes, endClip. Pixels of the stencil with alpha <= threshold do not count.
    virtual void beginClipMask(bool inverted, float alphaThreshold) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;

    // Off-screen targets. A target draws into `texture`, which the renderer sets up for it: GPU-only
    // on GL; on a renderer without a GPU, which draws nothing, the colour of its last clear (what
    // read-back gives), and no pixels. `designArea` fills the target. `format` may come back as
    // RGBA8888 where RGB565 cannot be drawn to. A new target is clear (transparent; black for
    // RGB565). An empty handle, with an error line, when it cannot be made. Without
    // `stencil` a GL target has no depth-stencil buffer (a quarter to half of its memory): clipping
    // nodes drawn into it are not clipped.
    virtual TargetHandle createTarget(Texture2D& texture, int pixelsWide, int pixelsHigh, PixelFormat& format,
                                      const Rect& designArea, bool stencil = true);
    virtual void releaseTarget(TargetHandle target);
    bool isTarget(TargetHandle target) const { return findTarget(target) != nullptr; }
    // Draws go to the top target until it is popped; an invalid handle is ignored.
    virtual void pushTarget(TargetHandle target);
    virtual void popTarget();
    // Clears the whole target (colour, and on GL depth and stencil), inside or outside its pass.
    virtual void clearTarget(TargetHandle target, const Color4F& color);
    // The target's pixels upright: RGBA8 premultiplied, rows top to bottom. False when unreadable.
    virtual bool readTarget(TargetHandle target, std::vector<uint8_t>& rgba, int& width, int& height);

    // Frees what the renderer holds of a texture (its GPU copy). A later draw of the texture uploads
    // it again while its CPU pixels are kept; a destroyed texture is released this way.
    virtual void releaseTexture(uint64_t textureId);
    // Makes the texture resident now (the GL renderer uploads it), so no later frame pays for it.
    virtual void prepareTexture(Texture2D*) {}
    // Makes the texture resident a part at a time (pumpUploads; the GL renderer uploads rows of it),
    // or at its first draw, whichever comes first. Elsewhere the same as prepareTexture.
    virtual void queueTexture(Texture2D* texture) { prepareTexture(texture); }
    // Uploads about `bytes` of the queued textures' pixels (at least a row); true when none is left.
    virtual bool pumpUploads(size_t /*bytes*/) { return true; }
    // Resident texture memory by this renderer's own bookkeeping.
    TextureMemory getTextureMemory() const { return memory_; }
    // Every live renderer forgets a texture that is destroyed (called by the texture).
    static void forgetTexture(uint64_t textureId);

    // Statistics of the last finished frame, and of the frame being drawn.
    const RenderStats& getStats() const { return last_; }
    const RenderStats& getCurrentStats() const { return current_; }

protected:
    struct TargetInfo {
        uint32_t generation = 0;  // 0: a free slot
        int pixelsWide = 0, pixelsHigh = 0;
        PixelFormat format = PixelFormat::RGBA8888;
        Rect designArea;
        RefPtr<Texture2D> cpuTexture;  // renderers without a GPU: the texture drawn into, without pixels
        std::array<uint8_t, 4> fill{};  // and its colour (premultiplied), all its pixels alike
        uint32_t framebuffer = 0, depthStencil = 0, textureName = 0;  // GL names
        // The texture drawn into; what the target holds in all, and what stays with the texture
        // once the target is released (counted in the texture memory meanwhile).
        uint64_t textureId = 0;
        size_t heldBytes = 0, colourBytes = 0;
    };
    // The live target of a handle, or null.
    const TargetInfo* findTarget(TargetHandle h) const;
    TargetInfo* findTarget(TargetHandle h);
    TargetHandle addTarget(TargetInfo info);
    // Forgets a target's slot (the caller has freed what it held).
    void removeTarget(TargetHandle h);
    // Every slot, free ones with generation 0.
    const std::vector<TargetInfo>& targetSlots() const { return targets_; }
    // The targets pushed and not yet popped, innermost last.
    std::vector<TargetHandle> targetStack_;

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
    // Anything else that draws what is pending (a clear, a read, a projection change) closes the open
    // batch without a reason, so the next draw is counted as the draw call it becomes.
    void closeBatch() {
        batchOpen_ = false;
        openVertices_ = 0;
    }
    // Triangles go as quads with a repeated corner: this many fit one batch.
    static constexpr size_t kMaxTrianglesPerBatch = kMaxBatchVertices / 4;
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
    std::vector<TargetInfo> targets_;  // slot id-1
    std::vector<uint32_t> freeTargets_;
    std::unordered_map<uint64_t, size_t> held_;  // bytes by texture id
    TextureMemory memory_;
};

}  // namespace eng
