// GL ES 2 renderer. Draws are collected as runs ("entries") over one CPU vertex array; a texture,
// program or blend change only starts a new run. Everything else that changes GL state (stencil,
// target, projection, clear) and the frame end uploads the array once into one of a few rotating
// vertex buffers and draws every run with the static quad index buffer.
#include "eng/GLES2Renderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Texture2D.h"
#include "gl/Framebuffer.h"
#include "gl/GLES2RendererImpl.h"
#include "gl/GLProgramGL.h"
#include "gl/Shaders.h"
#include "base/Pixels.h"

namespace eng {

namespace {
// The renderer most recently made and still alive: destroyed textures and programs reach it here.
GLES2Renderer* g_current = nullptr;
// The implementation behind g_current, for the free functions at the end that get no renderer
// passed in. create sets the two pointers together and the destructor clears them together, so one
// is null exactly when the other is.
GLES2Renderer::Impl* g_currentImpl = nullptr;
// Raised by create before it is stored in a renderer, so the first renderer has generation 1 and
// the next 2. linkedFor compares it to see that a program's cached link belongs to a renderer that
// came before.
uint64_t g_generation = 0;
constexpr const char* kTag = "GLES2Renderer";
// Flushes in a row write to different vertex buffers (0, 1, 2, 3, 0, ...), so an upload is less
// likely to wait for a buffer the GPU is still reading.
constexpr size_t kVbos = 4;
// Each level owns one stencil bit, and the stencil buffer has 8: level 0 uses bit value 1, level 7
// uses 128.
constexpr int kMaxClipLevels = 8;

// With these factors the result is source * 1 + destination * 0, the plain source colour, so
// blending can be switched off with the same picture.
bool isDisabledBlend(const BlendFunc& b) { return b.src == GL_ONE && b.dst == GL_ZERO; }
}  // namespace

using gl::GLProgramGL;
using gl::LinkedProgram;

// ---------------------------------------------------------------------------------------------
// GL state cache

void GLES2Renderer::Impl::useProgram(GLuint p) {
    // The cache holds true only while program changes go through here; a direct glUseProgram
    // elsewhere would make a later call skip a switch that is needed.
    if (cache.program != p) {
        glUseProgram(p);
        cache.program = p;
    }
}

void GLES2Renderer::Impl::bindTexture(int unit, GLuint name) {
    if (cache.textures[unit] == name) return;
    if (cache.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        cache.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    cache.textures[unit] = name;
}

void GLES2Renderer::Impl::setBlend(const BlendFunc& b) {
    // The factors are left alone while blending is off, and the cache keeps the last ones sent. An
    // opaque run between two runs of equal blend therefore costs a disable and an enable, but no
    // glBlendFunc.
    bool enable = !isDisabledBlend(b);
    if (enable != cache.blendEnabled) {
        enable ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        cache.blendEnabled = enable;
    }
    if (enable && (cache.blendSrc != b.src || cache.blendDst != b.dst)) {
        glBlendFunc(b.src, b.dst);
        cache.blendSrc = b.src;
        cache.blendDst = b.dst;
    }
}

void GLES2Renderer::Impl::bindFramebuffer(GLuint fb) {
    if (cache.framebuffer != fb) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        cache.framebuffer = fb;
    }
}

void GLES2Renderer::Impl::setViewport(int x, int y, int w, int h) {
    std::array<int, 4> v{x, y, w, h};
    if (cache.viewport != v) {
        glViewport(x, y, w, h);
        cache.viewport = v;
    }
}

// To be called whenever a texture name is deleted. GL unbinds a deleted texture, so 0 is the real
// state, and it may hand the same number out again: with the old entry left in place, binding the
// new texture would be skipped as already done.
void GLES2Renderer::Impl::forgetTextureBinding(GLuint name) {
    for (auto& t : cache.textures)
        if (t == name) t = 0;
}

// ---------------------------------------------------------------------------------------------
// Errors

void GLES2Renderer::Impl::checkErrors(const char* where) {
    // GL can hold several error flags, and each glGetError takes one. The loop is bounded because
    // a lost context may go on reporting errors without end.
    for (int i = 0; i < 8; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        // One line per kind of error: a broken state would otherwise log every frame.
        if (errorsSeen.insert(e).second) ENG_LOGE(kTag, "GL error 0x%04x (%s)", unsigned(e), where);
    }
}

// ---------------------------------------------------------------------------------------------
// Programs

// The info log of a shader or program object (the two share the query shape).
static std::string infoLog(GLuint object, void (*getiv)(GLuint, GLenum, GLint*),
                           void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint len = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing NUL, so a length of 12 means 11 characters; going
    // through c_str() at the end cuts it off. With no log the length is 0, and the buffer still
    // has one zero byte, which gives an empty string.
    std::string info(size_t(len > 1 ? len : 1), '\0');
    getLog(object, len, nullptr, info.data());
    return std::string(info.c_str());
}

// Returns the name of a linked program, or 0 with the reason added to log and no GL object left
// behind. Both shaders are compiled before either result is tested, so one log can show the errors
// of both.
GLuint GLES2Renderer::Impl::compile(const std::string& vsrc, const std::string& fsrc, std::string& log) {
    auto shader = [&](GLenum kind, const std::string& src) -> GLuint {
        GLuint s = glCreateShader(kind);
        const char* text = src.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            log += (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") +
                   infoLog(s, glGetShaderiv, glGetShaderInfoLog);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, vsrc);
    GLuint fs = shader(GL_FRAGMENT_SHADER, fsrc);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Locations take effect at link time, so they must be bound before glLinkProgram. Being the
    // same in every program, they let create enable the attribute arrays once and flushPending set
    // the pointers without asking the program.
    glBindAttribLocation(p, gl::kAttribPosition, "a_position");
    glBindAttribLocation(p, gl::kAttribColor, "a_color");
    glBindAttribLocation(p, gl::kAttribTexCoord, "a_texCoord");
    glLinkProgram(p);
    // An attached shader is only marked by the delete and goes when its program does, so this is
    // right for a good link and a failed one alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        log += "link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool GLES2Renderer::Impl::makeLinked(LinkedProgram& lp, const std::string& vsrc, const std::string& fsrc,
                                     std::string& log) {
    lp.name = compile(vsrc, fsrc, log);
    if (!lp.name) return false;
    lp.mvp = glGetUniformLocation(lp.name, "u_MVPMatrix");
    lp.texture = glGetUniformLocation(lp.name, "u_texture");
    lp.alphaThreshold = glGetUniformLocation(lp.name, "u_alphaThreshold");
    // Zero stands for "no matrix sent yet". flushPending sends one when this differs from the
    // renderer's serial, which applyProjection raises each time it runs, the first time before
    // create returns.
    lp.mvpSerial = 0;
    // glUniform1i writes to the program in use, so the switch must come first. The sampler is set
    // once for good: flushPending binds the texture of a run to unit 0. A location of -1 means the
    // shader has no such uniform.
    useProgram(lp.name);
    if (lp.texture >= 0) glUniform1i(lp.texture, 0);
    return true;
}

// Finds or builds the GL program for p and never returns null: the default program is filled in
// first and stays if anything fails. The pointer is cached in p and trusted only while the
// generations match, since a link made by an earlier renderer died with it.
LinkedProgram* GLES2Renderer::Impl::linkedFor(GLProgramGL& p) {
    if (p.generation == generation && p.linked) return p.linked;
    p.generation = generation;
    p.linked = &defaultProgram;
    if (p.isFallback()) return p.linked;
    // Programs made from the same two files share one GL program. Their uniform values stay
    // separate in each GLProgramGL, which is why applyUniforms sends them again for every run.
    std::string key = p.vertexFile() + '\n' + p.fragmentFile();
    auto it = programs.find(key);
    if (it == programs.end()) {
        Built b;
        auto* fu = FileUtils::getInstance();
        std::string vsrc = fu->getStringFromFile(p.vertexFile());
        std::string fsrc = fu->getStringFromFile(p.fragmentFile());
        if (vsrc.empty() || fsrc.empty()) {
            b.log = "cannot read the source";
        } else {
            b.program = std::make_unique<LinkedProgram>();
            if (!makeLinked(*b.program, vsrc, fsrc, b.log)) b.program.reset();
        }
        // A failed build is stored too, with its log. The next program with the same files then
        // gets the message and the default program without reading and compiling the sources
        // again.
        it = programs.emplace(key, std::move(b)).first;
    }
    if (!it->second.program) {
        ENG_LOGE(kTag, "program %s + %s does not build, using the default: %s", p.vertexFile().c_str(),
                 p.fragmentFile().c_str(), it->second.log.c_str());
        p.markFallback();
        return p.linked;
    }
    // A plain pointer into the map's unique_ptr: the map may rehash without moving the
    // LinkedProgram itself. Removing an entry from the map would leave p.linked dangling.
    p.linked = it->second.program.get();
    return p.linked;
}

void GLES2Renderer::Impl::applyUniforms(GLProgramGL& p, LinkedProgram& lp) {
    // Unit 0 belongs to the run's own texture, so extra textures start at unit 1. Units are given
    // out in the order of the uniform list, and a uniform the shader lacks takes none.
    int unit = 1;
    for (auto& u : p.uniforms()) {
        // Locations are looked up once per GL program and kept in the uniform. A -1 is kept as
        // well, so a name the shader does not use costs one query and is then skipped.
        if (u.locatedIn != lp.name) {
            u.location = glGetUniformLocation(lp.name, u.name.c_str());
            u.locatedIn = lp.name;
        }
        if (u.location < 0) continue;
        switch (u.kind) {
            case 0: {
                // This break leaves the switch, not the loop: a texture past the last cached unit
                // is not bound, while the numeric uniforms after it are still sent.
                if (unit >= int(cache.textures.size())) break;
                GLuint name = u.texture ? resolveTexture(u.texture.get()) : whiteTexture;
                // A uniform with no texture, or one whose pixels are gone, samples the white pixel
                // instead of whatever the unit held before.
                bindTexture(unit, name ? name : whiteTexture);
                glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            case 1: glUniform1f(u.location, u.v[0]); break;
            case 2: glUniform2f(u.location, u.v[0], u.v[1]); break;
            default: glUniform4f(u.location, u.v[0], u.v[1], u.v[2], u.v[3]); break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Textures

namespace {
// The GL format and type of a pixel format (the internal format is the format in GLES2).
void glFormatOf(PixelFormat f, GLenum& format, GLenum& type) {
    switch (f) {
        case PixelFormat::RGBA8888: format = GL_RGBA, type = GL_UNSIGNED_BYTE; return;
        case PixelFormat::RGBA4444: format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4; return;
        case PixelFormat::RGB565: format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; return;
    }
    format = GL_RGBA, type = GL_UNSIGNED_BYTE;
}

size_t rowBytesOf(const Texture2D* t) {
    // At least 1, because pumpUploads divides by it. A 3 pixel wide RGB565 row gives 6 bytes with
    // no padding, which agrees with the unpack alignment of 1 set in create.
    return std::max<size_t>(1, size_t(std::max(0, t->getPixelsWide())) * Texture2D::bytesPerPixel(t->getPixelFormat()));
}
}  // namespace

void GLES2Renderer::Impl::queueUpload(const Texture2D* t) {
    // Refuses what can't be uploaded in parts: no texture, one that lives on the GPU, an empty
    // one, or one whose CPU pixels are incomplete or already freed.
    if (!t || t->isGpuOnly() || t->getPixelsHigh() <= 0 || t->getData().size() != t->getByteSize()) return;
    const uint64_t id = t->getUniqueId();
    if (auto it = textures.find(id); it != textures.end() && it->second.version == t->getVersion()) return;
    for (const Upload& u : uploads)
        if (u.id == id) return;
    // The queue keeps a plain pointer and no reference. It stays valid because textureDestroyed
    // removes the entry when the texture goes. No GL name is made until the first rows are sent.
    uploads.push_back({t, id, 0, 0});
}

// Sends up to `rows` more rows of one queued texture and returns its GL name, or 0 if the CPU
// pixels have gone. Finishing or giving up erases the entry, so indexes and references into
// uploads are stale after the call.
GLuint GLES2Renderer::Impl::continueUpload(size_t index, int rows) {
    Upload& u = uploads[index];
    const Texture2D* t = u.texture;
    const int w = t->getPixelsWide(), h = t->getPixelsHigh();
    const auto& data = t->getData();
    if (data.size() != t->getByteSize()) {  // its pixels went before it was up: nothing to finish
        if (u.name) {
            forgetTextureBinding(u.name);
            glDeleteTextures(1, &u.name);
        }
        uploads.erase(uploads.begin() + long(index));
        return 0;
    }
    GLenum format, type;
    glFormatOf(t->getPixelFormat(), format, type);
    if (!u.name) {
        glGenTextures(1, &u.name);
        bindTexture(0, u.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Storage for the whole picture is made first, without pixels; glTexSubImage2D then fills
        // it in bands. With 100 rows and calls of 40, the bands start at rows 0, 40 and 80, the
        // last one cut to 20 by the clamp.
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, type, nullptr);
    } else {
        bindTexture(0, u.name);
    }
    const int n = std::clamp(rows, 0, h - u.rows);
    if (n > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, u.rows, w, n, format, type, data.data() + size_t(u.rows) * rowBytesOf(t));
    u.rows += n;
    // Copied out now, since the erase below destroys the entry u refers to.
    const GLuint name = u.name;
    if (u.rows >= h) {
        // Entered in the table only once the last row is up. Until then resolveTexture doesn't
        // find the new version there and completes the queue entry instead, so no half-filled
        // picture is drawn.
        textures[u.id] = {name, t->getVersion(), false};
        owner->noteTextureHeld(u.id, t->getByteSize());
        auto* done = const_cast<Texture2D*>(t);  // as in resolveTexture: never const itself
        uploads.erase(uploads.begin() + long(index));
        if (!done->keepsCpuData()) done->releaseCpuData();
    }
    return name;
}

// Returns the GL name holding the texture's current pixels, uploading them if needed, or 0 if
// there is nothing to draw. The cheap answers come first: a GPU texture, then a matching version,
// then a queued upload. It may flush pending runs, so callers must ask before they reserve
// vertices.
GLuint GLES2Renderer::Impl::resolveTexture(const Texture2D* t) {
    auto it = textures.find(t->getUniqueId());
    // Its pixels never come from the CPU, so its version is not compared; the name was put in the
    // table by createTarget.
    if (t->isGpuOnly()) return it == textures.end() ? 0 : it->second.name;
    if (it != textures.end() && it->second.version == t->getVersion()) return it->second.name;
    // Drawn before its queued upload is done: the rest goes up now.
    for (size_t i = 0; i < uploads.size(); ++i)
        if (uploads[i].id == t->getUniqueId()) return continueUpload(i, t->getPixelsHigh());

    const auto& data = t->getData();
    int w = t->getPixelsWide(), h = t->getPixelsHigh();
    if (w <= 0 || h <= 0) return 0;
    if (data.size() != t->getByteSize()) {
        // The CPU copy was freed after an upload to another context (or marked changed without new
        // pixels): what this context holds, if anything, is all there is. Said once per texture.
        if (it != textures.end()) return it->second.name;
        if (lostTextures.insert(t->getUniqueId()).second)
            ENG_LOGE(kTag, "texture %llu %s(%dx%d) has no pixels left to upload; it draws nothing",
                     static_cast<unsigned long long>(t->getUniqueId()),
                     t->getName().empty() ? "" : (t->getName() + " ").c_str(), w, h);
        return 0;
    }
    // Pending runs may sample the old pixels of this texture: draw them first.
    if (it != textures.end()) {
        for (const auto& e : entries)
            if (e.textureId == t->getUniqueId()) {
                flushPending();
                break;
            }
    }
    // A changed texture keeps its GL name and its filter settings. glTexImage2D below replaces the
    // whole picture, so a new size or format is taken over as well.
    GLuint name = it != textures.end() ? it->second.name : 0;
    if (!name) {
        glGenTextures(1, &name);
        bindTexture(0, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        bindTexture(0, name);
    }
    GLenum format, type;
    glFormatOf(t->getPixelFormat(), format, type);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, type, data.data());
    textures[t->getUniqueId()] = {name, t->getVersion(), false};
    owner->noteTextureHeld(t->getUniqueId(), t->getByteSize());
    // GL holds the pixels now (and a software driver a copy of its own): a second CPU copy only
    // doubles the memory. The texture object is not ours to change, but it is never const itself.
    if (!t->keepsCpuData()) const_cast<Texture2D*>(t)->releaseCpuData();
    return name;
}

// Drops everything held under this id; an unknown id does nothing. The order matters: pending runs
// hold bare GL names, so they must be drawn before the name is deleted.
void GLES2Renderer::Impl::textureDestroyed(uint64_t id) {
    lostTextures.erase(id);
    for (auto u = uploads.begin(); u != uploads.end(); ++u)
        if (u->id == id) {
            if (u->name) {
                forgetTextureBinding(u->name);
                glDeleteTextures(1, &u->name);
            }
            uploads.erase(u);
            break;
        }
    auto it = textures.find(id);
    if (it == textures.end()) return;
    // A pending run may still use it.
    for (const auto& e : entries)
        if (e.textureId == id) {
            flushPending();
            break;
        }
    forgetTextureBinding(it->second.name);
    // textureFor would otherwise go on answering with a name that is deleted and may soon belong
    // to another texture.
    if (lastTexture.id == id) lastTexture = {};
    glDeleteTextures(1, &it->second.name);
    textures.erase(it);
    owner->noteTextureFreed(id);
}

void GLES2Renderer::Impl::registerGpuTexture(uint64_t id, GLuint name) { textures[id] = {name, 0, true}; }

// ---------------------------------------------------------------------------------------------
// Drawing

void GLES2Renderer::Impl::applyProjection(const Rect& design) {
    // Builds a column-major matrix that maps the design area to -1..1 on both axes. With origin x
    // 100 and width 200, the scale is 0.01 and the offset -2: x = 100 gives -1 and x = 300 gives
    // 1. A zero width or height counts as 1 to avoid dividing by zero.
    float w = design.size.width != 0 ? design.size.width : 1;
    float h = design.size.height != 0 ? design.size.height : 1;
    std::memset(mvp, 0, sizeof mvp);
    mvp[0] = 2.f / w;
    mvp[5] = 2.f / h;
    mvp[10] = -1.f;
    mvp[12] = -1.f - 2.f * design.origin.x / w;
    mvp[13] = -1.f - 2.f * design.origin.y / h;
    mvp[15] = 1.f;
    // Tells programs that their matrix is stale. Each one gets the new matrix when flushPending
    // next uses it, so programs that are not drawn with cost nothing.
    ++mvpSerial;
}

// Makes GL match the top of the target stack, or the default framebuffer when the stack is empty.
// Pending runs must be flushed before the stack changes, since their vertices are meant for the
// old framebuffer and projection.
void GLES2Renderer::Impl::applyTargetState() {
    if (targets.empty()) {
        bindFramebuffer(defaultFb);
        setViewport(int(defaultViewport.origin.x), int(defaultViewport.origin.y),
                    int(defaultViewport.size.width), int(defaultViewport.size.height));
        applyProjection(defaultDesign);
    } else {
        const TargetFrame& t = targets.back();
        bindFramebuffer(t.framebuffer);
        setViewport(0, 0, t.pixelsWide, t.pixelsHigh);
        applyProjection(t.designArea);
    }
}

void GLES2Renderer::Impl::applyClipState() {
    if (clips.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    if (maskPhase) {
        GLuint bit = clips.back().bit;
        glStencilMask(bit);
        // While a mask is drawn every fragment fails the test, so no colour is written, and the
        // fail action stores the reference value. The write mask limits that to this clip's own
        // bit: the shape sets its bit and leaves the bits of outer clips alone.
        glStencilFunc(GL_NEVER, bit, bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        return;
    }
    // A pixel passes when each clip's bit is as wanted: set for a normal clip, clear for an
    // inverted one. With a normal clip on bit 1 and an inverted one on bit 2, mask is 3 and ref is
    // 1, so only stencil value 1 in those two bits passes.
    GLuint ref = 0, mask = 0;
    for (const auto& c : clips) {
        mask |= c.bit;
        if (!c.inverted) ref |= c.bit;
    }
    // Content must not change the stencil. This mask also limits glClear, so code that clears the
    // stencil has to set its own mask first.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Uploads the collected vertices once and draws the runs in the order they were queued. Stencil,
// target and projection are read as they are now, not as they were when queued, so anything that
// changes them must call this first.
void GLES2Renderer::Impl::flushPending() {
    if (entries.empty()) return;
    owner->closeBatch();
    GLuint vbo = vbos[nextVbo];
    nextVbo = (nextVbo + 1) % kVbos;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Only the used part is sent; the array itself is usually larger. Giving glBufferData fresh
    // contents lets the driver replace the old storage instead of waiting for it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(used * sizeof(V2F_C4B_T2F)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);

    // The stencil shape of a clip with an alpha threshold is drawn with the discarding program.
    bool alphaMask = maskPhase && maskThreshold < 1.f;
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    for (auto& e : entries) {
        LinkedProgram* lp = &defaultProgram;
        GLProgramGL* custom = e.program ? static_cast<GLProgramGL*>(e.program.get()) : nullptr;
        // In this phase only the shape's alpha counts, so the alpha test program takes the place
        // of a run's own program and its uniforms are not sent.
        if (alphaMask) {
            lp = &alphaTestProgram;
            custom = nullptr;
        } else if (custom) {
            lp = linkedFor(*custom);
        }
        useProgram(lp->name);
        if (lp->mvpSerial != mvpSerial && lp->mvp >= 0) {
            glUniformMatrix4fv(lp->mvp, 1, GL_FALSE, mvp);
            lp->mvpSerial = mvpSerial;
        }
        if (alphaMask && lp->alphaThreshold >= 0) glUniform1f(lp->alphaThreshold, maskThreshold);
        if (custom) applyUniforms(*custom, *lp);
        bindTexture(0, e.texture);
        setBlend(e.blend);
        // Each run starts its attributes at its own first vertex, so the one quad index buffer
        // (indices from 0) serves every run whatever its place in the vertex buffer.
        const char* base = reinterpret_cast<const char*>(uintptr_t(e.firstVertex) * stride);
        glVertexAttribPointer(gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(V2F_C4B_T2F, pos));
        glVertexAttribPointer(gl::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(V2F_C4B_T2F, color));
        glVertexAttribPointer(gl::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(V2F_C4B_T2F, u));
        // Six indices per quad: a run of 3 quads from vertex 8 draws 18 indices, and index 0
        // reaches vertex 8 through the attribute offsets above.
        glDrawElements(GL_TRIANGLES, GLsizei(e.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    entries.clear();
    used = 0;
}

// Makes room for `quads` quads at the end of the array, in a new run or the last one, and returns
// where to write them. The caller must fill all of them at once: the next call may move the array
// and make the pointer invalid.
V2F_C4B_T2F* GLES2Renderer::Impl::reserveQuads(const RenderState& state, GLuint tex, size_t quads, bool newRun) {
    uint64_t texId = state.texture ? state.texture->getUniqueId() : 0;
    // After a flush there is no run to extend, so one is started whatever newRun says.
    if (newRun || entries.empty()) {
        Entry e;
        e.texture = tex;
        e.textureId = texId;
        e.program = state.program;
        e.blend = state.blend;
        e.firstVertex = uint32_t(used);
        entries.push_back(std::move(e));
    }
    entries.back().quadCount += uint32_t(quads);
    // With 8 vertices used and 3 quads asked for, the caller writes from vertex 8 and used becomes
    // 20.
    size_t at = used;
    used += quads * 4;
    // Grown geometrically and never shrunk: steady frames allocate nothing.
    if (used > vertices.size()) vertices.resize(std::max(used, vertices.size() * 2));
    return vertices.data() + at;
}

GLuint GLES2Renderer::Impl::textureFor(const RenderState& state) {
    const Texture2D* t = state.texture;
    // Draws without a texture use the white pixel, so they pass through the same shader and vertex
    // format as the others.
    if (!t) return whiteTexture;
    // Consecutive draws mostly use the texture of the draw before.
    if (t->getUniqueId() == lastTexture.id && (t->isGpuOnly() || t->getVersion() == lastTexture.version))
        return lastTexture.name;
    GLuint name = resolveTexture(t);
    // A 0 is not remembered, so a texture without pixels is looked at again on the next draw and
    // appears once it has some.
    if (name) lastTexture = {t->getUniqueId(), t->getVersion(), name};
    return name;
}

// ---------------------------------------------------------------------------------------------
// GLES2Renderer

GLES2Renderer::GLES2Renderer() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

// Needs a current GL context; without one glGetString gives null and so does this. If a shader
// fails to build, the early return destroys r, whose destructor deletes what was made so far.
std::unique_ptr<GLES2Renderer> GLES2Renderer::create() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        ENG_LOGE(kTag, "no current GL context");
        return nullptr;
    }
    std::unique_ptr<GLES2Renderer> r(new GLES2Renderer());
    Impl& m = *r->impl_;
    m.generation = ++g_generation;
    std::string log;
    if (!m.makeLinked(m.defaultProgram, gl::kDefaultVertexShader, gl::kDefaultFragmentShader, log) ||
        !m.makeLinked(m.alphaTestProgram, gl::kDefaultVertexShader, gl::kAlphaTestFragmentShader, log)) {
        ENG_LOGE(kTag, "default program does not build: %s", log.c_str());
        return nullptr;
    }
    // Rows are packed without padding. Under GL's default alignment of 4, a 6 byte row would be
    // read as 8 bytes and each following row would be shifted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m.whiteTexture);
    m.bindTexture(0, m.whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Quad k uses vertices 4k..4k+3 (bl, br, tl, tr): triangles bl-br-tl and tr-tl-br.
    std::vector<uint16_t> idx(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        uint16_t b = uint16_t(q * 4);
        uint16_t* o = &idx[q * 6];
        o[0] = b; o[1] = uint16_t(b + 1); o[2] = uint16_t(b + 2);
        o[3] = uint16_t(b + 3); o[4] = uint16_t(b + 2); o[5] = uint16_t(b + 1);
    }
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    m.vbos.resize(kVbos);
    glGenBuffers(GLsizei(kVbos), m.vbos.data());
    glEnableVertexAttribArray(gl::kAttribPosition);
    glEnableVertexAttribArray(gl::kAttribColor);
    glEnableVertexAttribArray(gl::kAttribTexCoord);
    m.vertices.resize(kMaxQuadsPerDraw * 4);

    // Until setProjection and setDefaultFramebuffer say otherwise, the viewport found in the
    // context serves as the default size and as the design area, so one design unit is one pixel.
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    m.defaultW = vp[2];
    m.defaultH = vp[3];
    m.defaultViewport = Rect(0, 0, float(vp[2]), float(vp[3]));
    m.defaultDesign = m.defaultViewport;
    // No real viewport has these values, so the first setViewport is sure to reach GL.
    m.cache.viewport = {-1, -1, -1, -1};
    m.applyTargetState();

    g_current = r.get();
    g_currentImpl = &m;
    // The listener captures nothing and reads g_current when it is called, so it serves whichever
    // renderer is current then.
    Texture2D::setDestroyListener([](uint64_t id) {
        if (g_current) g_current->releaseTexture(id);
    });
    m.checkErrors("setup");
    return r;
}

// Deletes GL objects, so the context they were made in must still be current.
GLES2Renderer::~GLES2Renderer() {
    Impl& m = *impl_;
    // If a newer renderer has taken over, the pointers and the listener belong to it and stay.
    if (g_current == this) {
        g_current = nullptr;
        g_currentImpl = nullptr;
        Texture2D::setDestroyListener(nullptr);
    }
    // Generation 0 marks a free slot. The colour textures are not deleted here: createTarget
    // registered them in m.textures, which the next loop empties.
    for (const auto& t : targetSlots())
        if (t.generation) {
            glDeleteFramebuffers(1, &t.framebuffer);
            glDeleteRenderbuffers(1, &t.depthStencil);
        }
    for (auto& [id, t] : m.textures) glDeleteTextures(1, &t.name);
    for (const Impl::Upload& u : m.uploads)
        if (u.name) glDeleteTextures(1, &u.name);
    for (auto& [key, b] : m.programs)
        if (b.program) glDeleteProgram(b.program->name);
    if (m.defaultProgram.name) glDeleteProgram(m.defaultProgram.name);
    if (m.alphaTestProgram.name) glDeleteProgram(m.alphaTestProgram.name);
    if (m.whiteTexture) glDeleteTextures(1, &m.whiteTexture);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (!m.vbos.empty()) glDeleteBuffers(GLsizei(m.vbos.size()), m.vbos.data());
}

void GLES2Renderer::prepareTexture(Texture2D* texture) {
    if (texture && !texture->isGpuOnly()) (void)impl_->resolveTexture(texture);
}

void GLES2Renderer::queueTexture(Texture2D* texture) { impl_->queueUpload(texture); }

// Sends about `bytes` of queued pixels and returns true once the queue is empty. At least one row
// goes up per call, so a budget smaller than a row still makes progress.
bool GLES2Renderer::pumpUploads(size_t bytes) {
    auto& uploads = impl_->uploads;
    if (uploads.empty()) return true;
    while (!uploads.empty()) {
        const Impl::Upload& u = uploads.front();
        const size_t row = rowBytesOf(u.texture);
        // With 1000 bytes, rows of 400 and plenty of rows left, the first round sends 2 rows and
        // leaves 200. The second sends one more row, whose 400 bytes use up the rest, so 1200
        // bytes go up in all.
        const int rows = int(std::min<size_t>(size_t(u.texture->getPixelsHigh() - u.rows), std::max<size_t>(1, bytes / row)));
        const size_t cost = size_t(rows) * row;
        (void)impl_->continueUpload(0, rows);
        if (cost >= bytes) break;
        bytes -= cost;
    }
    impl_->checkErrors("upload");
    return uploads.empty();
}

// Pending runs are drawn into the old framebuffer first. The size is what the getters and
// readCurrentTarget use; the viewport comes from setProjection. During a target pass the change is
// only stored, and popTarget applies it.
void GLES2Renderer::setDefaultFramebuffer(uint32_t framebuffer, int width, int height) {
    impl_->flushPending();
    impl_->defaultFb = framebuffer;
    impl_->defaultW = width;
    impl_->defaultH = height;
    if (impl_->targets.empty()) impl_->applyTargetState();
}

int GLES2Renderer::getDefaultWidth() const { return impl_->defaultW; }
int GLES2Renderer::getDefaultHeight() const { return impl_->defaultH; }
void GLES2Renderer::setClearColor(const Color4F& c) { impl_->clearColor = c; }

void GLES2Renderer::beginFrame() {
    Impl& m = *impl_;
    // Runs left from before the frame are drawn to their own target first, ahead of the clear and
    // outside the new frame's statistics.
    m.flushPending();
    resetStats();
    batchOpen_ = false;
    // Passes and clips that were left open end here, so a missing pop can't carry over into the
    // next frame.
    m.targets.clear();
    targetStack_.clear();
    m.clips.clear();
    m.maskPhase = false;
    m.applyClipState();
    // Must come before the clear, which hits whatever framebuffer is bound.
    m.applyTargetState();
    // Colour only: depth is unused and each clip clears its own stencil bit before drawing its mask.
    const Color4F& c = m.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLES2Renderer::endFrame() {
    // Flushed first, so that errors from the last draws are caught and the frame is complete
    // before its numbers are published.
    flush();
    impl_->checkErrors("frame");
    publishStats();
}

void GLES2Renderer::setProjection(const Rect& designArea, const Rect& viewportPixels) {
    Impl& m = *impl_;
    // Setting the same projection again costs no flush, so pending runs can go on growing.
    if (m.defaultDesign == designArea && m.defaultViewport == viewportPixels) return;
    m.flushPending();
    m.defaultDesign = designArea;
    m.defaultViewport = viewportPixels;
    if (m.targets.empty()) m.applyTargetState();
}

void GLES2Renderer::drawQuads(const Quad* quads, size_t count, const RenderState& state) {
    if (!quads || count == 0) return;
    Impl& m = *impl_;
    // Asked before noteDraw because an upload may flush the pending runs; the answer about a new
    // run has to reflect that.
    GLuint tex = m.textureFor(state);
    if (!tex) return;  // a texture without pixels draws nothing
    while (count > 0) {
        size_t n = count < kMaxQuadsPerDraw ? count : kMaxQuadsPerDraw;
        bool fresh = noteDraw(state, uint32_t(n), uint32_t(n * 4));
        V2F_C4B_T2F* out = m.reserveQuads(state, tex, n, fresh);
        // A Quad is copied as four vertices in the order bl, br, tl, tr that the index buffer
        // expects. Changing the layout of Quad or V2F_C4B_T2F breaks this copy.
        std::memcpy(static_cast<void*>(out), quads, n * sizeof(Quad));
        quads += n;
        count -= n;
    }
}

void GLES2Renderer::drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                                  size_t indexCount, const RenderState& state) {
    // Indices left over after the last full triangle are ignored: 8 indices give 2 triangles.
    size_t tris = indexCount / 3;
    if (!vertices || !indices || vertexCount == 0 || tris == 0) return;
    Impl& m = *impl_;
    GLuint tex = m.textureFor(state);
    if (!tex) return;
    // Each triangle becomes a quad with a repeated corner, so triangles share the quad index buffer
    // and join the batches of sprites.
    for (size_t done = 0; done < tris;) {
        size_t n = std::min(tris - done, kMaxTrianglesPerBatch);
        bool fresh = noteDraw(state, 0, uint32_t(n * 4));
        V2F_C4B_T2F* out = m.reserveQuads(state, tex, n, fresh);
        for (size_t i = 0; i < n; ++i, out += 4) {
            const uint16_t* t = indices + (done + i) * 3;
            if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount) {
                // An index out of range gives an empty triangle rather than a read past the array.
                out[0] = out[1] = out[2] = out[3] = vertices[0];
            } else {
                // Indices 3, 4, 5 become the corners 3, 4, 5, 5. The index buffer draws 3-4-5 and
                // then 5-5-4, which has no area and so puts nothing on screen.
                out[0] = vertices[t[0]];
                out[1] = vertices[t[1]];
                out[2] = vertices[t[2]];
                out[3] = vertices[t[2]];
            }
        }
        done += n;
    }
}

// Starts a clip. The expected order is beginClipMask, draw the shape, beginClipContent, draw the
// content, endClip; clips may nest inside the content.
void GLES2Renderer::beginClipMask(bool inverted, float alphaThreshold) {
    Impl& m = *impl_;
    m.flushPending();
    noteBreak(BatchBreak::Stencil);
    int level = int(m.clips.size());
    if (level >= kMaxClipLevels) {
        // The key 0x10000 lies above the GL error codes stored in the same set. The clip is still
        // pushed, so that endClip stays balanced, but with no bit: it adds nothing to the stencil
        // test and its content is cut by the outer clips only.
        if (m.errorsSeen.insert(0x10000).second) ENG_LOGE(kTag, "clipping nested deeper than %d levels", kMaxClipLevels);
        m.clips.push_back({inverted, 0});
    } else {
        m.clips.push_back({inverted, GLuint(1u << level)});
    }
    m.maskPhase = true;
    m.maskThreshold = alphaThreshold;
    GLuint bit = m.clips.back().bit;
    glEnable(GL_STENCIL_TEST);
    // The write mask applies to glClear as well, so only this clip's bit is wiped and the shapes
    // of outer clips survive.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    m.applyClipState();
}

void GLES2Renderer::beginClipContent() {
    Impl& m = *impl_;
    m.flushPending();
    noteBreak(BatchBreak::Stencil);
    m.maskPhase = false;
    m.applyClipState();
}

void GLES2Renderer::endClip() {
    Impl& m = *impl_;
    m.flushPending();
    noteBreak(BatchBreak::Stencil);
    // Outer clips need no new mask, since their bits are still in the stencil buffer;
    // applyClipState builds the test from the clips that remain.
    if (!m.clips.empty()) m.clips.pop_back();
    m.maskPhase = false;
    m.applyClipState();
}

// Creates a framebuffer that draws into the texture, or returns an empty handle if the size or the
// driver doesn't allow it. `format` goes both ways: on return it is the format really used, which
// may be RGBA8888 where RGB565 was asked for.
TargetHandle GLES2Renderer::createTarget(Texture2D& texture, int pw, int ph, PixelFormat& format,
                                        const Rect& designArea, bool stencil) {
    Impl& m = *impl_;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pw < 1 || ph < 1 || pw > maxSize || ph > maxSize) {
        ENG_LOGE(kTag, "target of %dx%d pixels refused (GL limit %d)", pw, ph, int(maxSize));
        return {};
    }
    m.flushPending();
    GLuint tex = 0, fbo = 0, depthStencil = 0;
    glGenTextures(1, &tex);
    m.bindTexture(0, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto allocate = [&](PixelFormat f) {
        if (f == PixelFormat::RGB565)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pw, ph, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    };
    allocate(format);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The framebuffer was bound directly above, so the cached name is no longer true; without
    // this, applyTargetState could skip binding the old one again.
    m.invalidateFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (stencil) depthStencil = gl::attachDepthStencil(pw, ph);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && format == PixelFormat::RGB565) {
        // Not every driver renders to 5-6-5 textures; RGBA8 shows the same picture.
        format = PixelFormat::RGBA8888;
        allocate(format);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENG_LOGE(kTag, "framebuffer incomplete (0x%04x) for %dx%d", unsigned(status), pw, ph);
        glDeleteFramebuffers(1, &fbo);
        // Without a stencil this name is 0, which GL ignores in a delete.
        glDeleteRenderbuffers(1, &depthStencil);
        glDeleteTextures(1, &tex);
        m.forgetTextureBinding(tex);
        m.applyTargetState();
        return {};
    }
    texture.initGpuOnly(pw, ph);
    m.registerGpuTexture(texture.getUniqueId(), tex);
    // A new target starts clear (transparent, or black for the opaque format).
    glClearColor(0, 0, 0, format == PixelFormat::RGB565 ? 1.f : 0.f);
    glClearStencil(0);
    // An active clip may have left the write mask at 0 or at one bit, and the clear would then
    // miss stencil bits. applyClipState below puts the clip's mask back.
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m.applyTargetState();
    m.applyClipState();
    m.checkErrors("render target");
    TargetInfo info;
    info.pixelsWide = pw;
    info.pixelsHigh = ph;
    info.format = format;
    info.designArea = designArea;
    info.framebuffer = fbo;
    info.depthStencil = depthStencil;
    info.textureName = tex;
    info.textureId = texture.getUniqueId();
    // A 256 x 256 RGB565 target has 131072 colour bytes; a depth-stencil buffer adds 262144, so
    // 393216 are held. The two are kept apart because removeTarget goes back to the colour bytes
    // alone.
    info.colourBytes = size_t(pw) * size_t(ph) * (format == PixelFormat::RGB565 ? 2 : 4);
    info.heldBytes = info.colourBytes + (stencil ? size_t(pw) * size_t(ph) * 4 : 0);  // and the depth-stencil buffer
    return addTarget(std::move(info));
}

void GLES2Renderer::releaseTarget(TargetHandle target) {
    const TargetInfo* t = findTarget(target);
    if (!t) return;
    Impl& m = *impl_;
    // Pending runs may be meant for this target, so they are drawn while its framebuffer still
    // exists.
    m.flushPending();
    // A pass still open on it ends here: its frame leaves the stack.
    for (size_t i = m.targets.size(); i-- > 0;)
        if (m.targets[i].framebuffer == t->framebuffer) m.targets.erase(m.targets.begin() + long(i));
    glDeleteFramebuffers(1, &t->framebuffer);
    glDeleteRenderbuffers(1, &t->depthStencil);
    // The colour texture goes with its Texture2D, which a sprite elsewhere may still show.
    m.invalidateFramebuffer();
    // Deleting a bound framebuffer makes GL fall back to framebuffer 0, so the right one is bound
    // again here. The base class call comes last because it empties the slot t points to.
    m.applyTargetState();
    Renderer::releaseTarget(target);
}

void GLES2Renderer::pushTarget(TargetHandle target) {
    const TargetInfo* t = findTarget(target);
    if (!t) return;
    Impl& m = *impl_;
    m.flushPending();
    noteBreak(BatchBreak::Target);
    targetStack_.push_back(target);
    // A target starts without clipping; the clips of the outer target come back on pop.
    m.targets.push_back({t->framebuffer, t->pixelsWide, t->pixelsHigh, t->designArea, std::move(m.clips),
                         m.maskPhase, m.maskThreshold});
    // A moved-from vector has no promised contents, so it is emptied explicitly before
    // applyClipState reads it.
    m.clips.clear();
    m.maskPhase = false;
    m.applyClipState();
    m.applyTargetState();
}

void GLES2Renderer::popTarget() {
    Impl& m = *impl_;
    if (m.targets.empty()) return;
    m.flushPending();
    noteBreak(BatchBreak::Target);
    if (!targetStack_.empty()) targetStack_.pop_back();
    // The frame is taken off before the state is applied, because applyTargetState looks at the
    // top of the stack. The outer target's stencil buffer was not drawn to meanwhile, so its clips
    // go on without drawing their masks again.
    Impl::TargetFrame f = std::move(m.targets.back());
    m.targets.pop_back();
    m.clips = std::move(f.clips);
    m.maskPhase = f.maskPhase;
    m.maskThreshold = f.maskThreshold;
    m.applyTargetState();
    m.applyClipState();
}

void GLES2Renderer::clearTarget(TargetHandle target, const Color4F& color) {
    const TargetInfo* t = findTarget(target);
    if (!t) return;
    Impl& m = *impl_;
    m.flushPending();
    closeBatch();
    // Bound directly (no push): a clear outside a pass breaks no batch of the frame around it.
    m.bindFramebuffer(t->framebuffer);
    // The 5-6-5 format has no alpha to store, so it is cleared as opaque whatever the colour says.
    float a = t->format == PixelFormat::RGB565 ? 1.f : color.a;
    glClearColor(color.r, color.g, color.b, a);
    glClearStencil(0);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m.applyTargetState();
    m.applyClipState();
}

bool GLES2Renderer::readTarget(TargetHandle target, std::vector<uint8_t>& rgba, int& width, int& height) {
    const TargetInfo* t = findTarget(target);
    if (!t) return false;
    Impl& m = *impl_;
    m.flushPending();
    closeBatch();
    m.bindFramebuffer(t->framebuffer);
    // Always four bytes per pixel, whatever the target's format, since RGBA with unsigned bytes is
    // the combination GL ES 2 guarantees for glReadPixels.
    std::vector<uint8_t> raw(size_t(t->pixelsWide) * size_t(t->pixelsHigh) * 4);
    glReadPixels(0, 0, t->pixelsWide, t->pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    m.checkErrors("read target");
    m.applyTargetState();
    // GL delivers the bottom row first, so the rows are turned over for the caller.
    pixels::flipRows(raw.data(), t->pixelsWide, t->pixelsHigh, rgba);
    if (t->format == PixelFormat::RGB565)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    width = t->pixelsWide;
    height = t->pixelsHigh;
    return true;
}

void GLES2Renderer::releaseTexture(uint64_t textureId) { impl_->textureDestroyed(textureId); }

void GLES2Renderer::flush() { impl_->flushPending(); }

// Reads the framebuffer that is bound now: the innermost open target, or the default one if none
// is open. applyTargetState keeps that binding in step with the stack, so no bind is needed, only
// the matching size.
bool GLES2Renderer::readCurrentTarget(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& m = *impl_;
    m.flushPending();
    closeBatch();
    int w = m.defaultW, h = m.defaultH;
    if (!m.targets.empty()) {
        w = m.targets.back().pixelsWide;
        h = m.targets.back().pixelsHigh;
    }
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    m.checkErrors("read pixels");
    pixels::flipRows(raw.data(), w, h, rgba);
    width = w;
    height = h;
    return true;
}

// ---------------------------------------------------------------------------------------------
// GLProgram

// Draws already queued with this program keep the values they were queued with.
static void flushDrawsUsing(const GLProgram* p) {
    // Uniform values are read at the flush, not when a draw is queued, so they may change only
    // after the draws that use them are out. With no renderer there is nothing queued.
    if (!g_currentImpl) return;
    for (const auto& e : g_currentImpl->entries)
        if (e.program.get() == p) {
            g_currentImpl->flushPending();
            return;
        }
}

void GLProgramGL::set(const std::string& name, int kind, float a, float b, float c, float d) {
    flushDrawsUsing(this);
    // The reference is good until the next slot() call, which may grow the list and move its
    // elements.
    Uniform& u = slot(name);
    u.kind = kind;
    u.v[0] = a; u.v[1] = b; u.v[2] = c; u.v[3] = d;
    // Turning a texture uniform into a number lets go of the texture it held.
    u.texture = RefPtr<Texture2D>();
}

void GLProgramGL::setUniformTexture(const std::string& name, Texture2D* texture) {
    flushDrawsUsing(this);
    Uniform& u = slot(name);
    u.kind = 0;
    u.texture = RefPtr<Texture2D>(texture);
}

// Finds a uniform by name or appends a new one. Setting a name again keeps its place in the list,
// and the list order decides which texture unit applyUniforms hands out.
GLProgramGL::Uniform& GLProgramGL::slot(const std::string& name) {
    for (auto& u : uniforms_)
        if (u.name == name) return u;
    uniforms_.push_back(Uniform{});
    uniforms_.back().name = name;
    return uniforms_.back();
}

// Gives back a program object even when the files don't build; it then draws with the default
// program. The object is autoreleased, so a caller that wants to keep it must retain it.
GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* p = new GLProgramGL(vertexFile, fragmentFile, false);
    // Built now when a renderer exists (so the error shows at once); otherwise on first draw.
    if (g_currentImpl) g_currentImpl->linkedFor(*p);
    p->autorelease();
    return p;
}

}  // namespace eng
