// Private state of GLES2Renderer, shared with the GL programs of the module.
#pragma once
#include <GLES2/gl2.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/GLES2Renderer.h"
#include "eng/Ref.h"
#include "gl/GLProgramGL.h"

namespace eng {

struct GLES2Renderer::Impl {
    struct Cache {
        GLuint program = 0;
        std::array<GLuint, 8> textures{};
        int activeUnit = 0;
        bool blendEnabled = false;
        uint32_t blendSrc = 0, blendDst = 0;
        GLuint framebuffer = 0;
        std::array<int, 4> viewport{};
    };
    // One run of quads drawn in one call.
    struct Entry {
        GLuint texture = 0;
        uint64_t textureId = 0;
        RefPtr<GLProgram> program;
        BlendFunc blend;
        uint32_t firstVertex = 0, quadCount = 0;
    };
    struct TexEntry {
        GLuint name = 0;
        uint32_t version = 0;
        bool gpuOnly = false;
    };
    struct Built {
        std::unique_ptr<gl::LinkedProgram> program;  // null when it did not build
        std::string log;
    };
    struct Clip {
        bool inverted = false;
        GLuint bit = 0;  // 0: too deep, clips nothing
    };
    struct TargetFrame {
        GLuint framebuffer = 0;
        int pixelsWide = 0, pixelsHigh = 0;
        Rect designArea;
        std::vector<Clip> clips;  // of the target below, restored on pop
        bool maskPhase = false;
        float maskThreshold = 1;
    };

    void useProgram(GLuint p);
    void bindTexture(int unit, GLuint name);
    void setBlend(const BlendFunc& b);
    void bindFramebuffer(GLuint fb);
    void setViewport(int x, int y, int w, int h);
    void forgetTextureBinding(GLuint name);
    void checkErrors(const char* where);

    GLuint compile(const std::string& vsrc, const std::string& fsrc, std::string& log);
    bool makeLinked(gl::LinkedProgram& lp, const std::string& vsrc, const std::string& fsrc, std::string& log);
    gl::LinkedProgram* linkedFor(gl::GLProgramGL& p);
    void applyUniforms(gl::GLProgramGL& p, gl::LinkedProgram& lp);

    GLuint resolveTexture(const Texture2D* t);
    // Uploads queued a part at a time: the GL name is made (storage only) at the first part, the
    // texture counts as resident once its last row is up.
    struct Upload {
        const Texture2D* texture = nullptr;  // not retained: a destroyed texture leaves the queue
        uint64_t id = 0;
        GLuint name = 0;
        int rows = 0;  // uploaded so far
    };
    void queueUpload(const Texture2D* t);
    // Uploads up to `rows` more rows of the queued upload at `index`; returns its GL name and, once
    // all rows are up, makes it resident and drops it from the queue.
    GLuint continueUpload(size_t index, int rows);
    GLuint textureFor(const RenderState& state);
    void textureDestroyed(uint64_t id);
    // A texture whose GL name a render texture made; freed with the texture.
    void registerGpuTexture(uint64_t id, GLuint name);
    // Forces the bound framebuffer to be re-bound (after code outside the cache changed it).
    void invalidateFramebuffer() { cache.framebuffer = GLuint(-1); }

    void applyProjection(const Rect& design);
    void applyTargetState();
    void applyClipState();
    // Draws every pending run, and closes the owner's open batch so the statistics count what follows
    // as the new draw call it is.
    void flushPending();
    // Room for `quads` more quads: a new run when `newRun` (the owner's batching decided so), else the
    // open one grows.
    V2F_C4B_T2F* reserveQuads(const RenderState& state, GLuint tex, size_t quads, bool newRun);

    GLES2Renderer* owner = nullptr;  // for the shared texture-memory bookkeeping
    Cache cache;
    uint64_t generation = 0;
    gl::LinkedProgram defaultProgram, alphaTestProgram;
    std::unordered_map<std::string, Built> programs;
    std::unordered_map<uint64_t, TexEntry> textures;
    std::set<uint64_t> lostTextures;  // ids already reported as having no pixels to upload
    std::vector<Upload> uploads;       // in queue order
    GLuint whiteTexture = 0;
    GLuint ibo = 0;
    std::vector<GLuint> vbos;
    size_t nextVbo = 0;
    std::vector<V2F_C4B_T2F> vertices;  // the first `used` are pending
    size_t used = 0;
    struct LastTexture {
        uint64_t id = 0;
        uint32_t version = 0;
        GLuint name = 0;
    } lastTexture;
    std::vector<Entry> entries;

    float mvp[16] = {};
    uint64_t mvpSerial = 1;
    GLuint defaultFb = 0;
    int defaultW = 0, defaultH = 0;
    Rect defaultDesign, defaultViewport;
    Color4F clearColor{0, 0, 0, 1};
    std::vector<TargetFrame> targets;
    std::vector<Clip> clips;
    bool maskPhase = false;
    float maskThreshold = 1;
    std::set<unsigned> errorsSeen;
};

}  // namespace eng
