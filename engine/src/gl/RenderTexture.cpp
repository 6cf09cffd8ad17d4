/*
 * Draws nodes into an off-screen picture, shows it through a sprite, and reads it back or saves
 * it. With a current GL renderer the picture is a texture attached to a framebuffer; without one
 * it is a CPU texture that clear() fills. begin() pushes the object as the renderer's target and
 * end() pops it; drawNode() works only in between, while clearing and reading open a short pass of
 * their own if needed. Pixels are kept premultiplied, bottom row first, so the sprite is flipped
 * and newImage() converts to straight alpha for saveToFile().
 */
#include "eng/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLES2Renderer.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "gl/GLES2RendererImpl.h"

namespace eng {

namespace {
constexpr const char* kTag = "RenderTexture";

GLES2Renderer* glRendererOf(Renderer* r) { return dynamic_cast<GLES2Renderer*>(r); }
}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height, format)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

// Sizes come in design units and become pixels through the content scale, cut to whole numbers:
// width 101 at scale 1.5 gives 151 pixels. A failure may leave members half set, which create()
// settles by deleting the object.
bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (!Node::init()) return false;
    float scale = Director::getInstance()->getContentScaleFactor();
    if (!(scale > 0)) scale = 1;
    int pw = int(float(width) * scale), ph = int(float(height) * scale);
    if (width < 1 || height < 1 || pw < 1 || ph < 1 || pw > Image::kMaxSide || ph > Image::kMaxSide) {
        ENG_LOGE(kTag, "refused size %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixelsW_ = pw;
    pixelsH_ = ph;
    format_ = format;
    setContentSize(Size(float(width), float(height)));

    texture_ = new Texture2D();
    GLES2Renderer* gr = GLES2Renderer::current();
    if (gr) {
        auto& m = gr->impl();
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (pw > maxSize || ph > maxSize) {
            ENG_LOGE(kTag, "%dx%d pixels exceed the GL limit %d", pw, ph, int(maxSize));
            texture_->release();
            texture_ = nullptr;
            return false;
        }
        // Quads still waiting belong to the target bound now, so they are drawn before the
        // bindings change.
        m.flushPending();
        GLuint tex = 0;
        glGenTextures(1, &tex);
        m.bindTexture(0, tex);
        // ES 2 samples a texture whose sides are not powers of two only with clamped edges and no
        // mipmaps; with the default filter and wrap it would read as black.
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
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // The framebuffer was bound past the renderer's cache, which must not go on believing the
        // old one is bound.
        m.invalidateFramebuffer();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pw, ph);
        // ES 2 has no joint depth-stencil attachment point, so the one packed buffer is attached
        // to both.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE && format == PixelFormat::RGB565) {
            // Not every driver renders to 5-6-5 textures; RGBA8 shows the same picture.
            format_ = PixelFormat::RGBA8888;
            allocate(format_);
            status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            ENG_LOGE(kTag, "framebuffer incomplete (0x%04x) for %dx%d", unsigned(status), pw, ph);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &depthStencil_);
            glDeleteTextures(1, &tex);
            // GL may hand out the freed name again, and a stale cached binding could then skip a
            // bind that is needed.
            m.forgetTextureBinding(tex);
            fbo_ = depthStencil_ = 0;
            texture_->release();
            texture_ = nullptr;
            m.applyTargetState();
            return false;
        }
        texture_->initGpuOnly(pw, ph, tex);
        // From here the GL name is freed along with the texture, so the destructor leaves it
        // alone.
        m.registerGpuTexture(texture_->getUniqueId(), tex);
        generation_ = m.generation;
        // A new texture starts clear (transparent, or black for the opaque format).
        glClearColor(0, 0, 0, format_ == PixelFormat::RGB565 ? 1.f : 0.f);
        glClearStencil(0);
        // glClear obeys the stencil mask, which clipping may have narrowed; applyClipState() sets
        // the clip state again afterwards.
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m.applyTargetState();
        m.applyClipState();
        m.checkErrors("render texture");
    } else {
        std::vector<uint8_t> clearPixels(size_t(pw) * size_t(ph) * 4, 0);
        if (format == PixelFormat::RGB565)
            for (size_t i = 3; i < clearPixels.size(); i += 4) clearPixels[i] = 255;
        texture_->initWithData(clearPixels.data(), pw, ph, true);
        // Without GL its pixels are the only copy that read-back has.
        texture_->setKeepCpuData(true);
    }
    texture_->setContentScale(scale);

    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    sprite_->retain();
    sprite_->setFlippedY(true);
    // Blending onto a transparent target leaves colours already multiplied by alpha; multiplying
    // them again would darken soft edges.
    sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

RenderTexture::~RenderTexture() {
    // An open pass would leave the renderer with a target that no longer exists.
    if (passRenderer_) end();
    GLES2Renderer* gr = GLES2Renderer::current();
    // Names from an earlier context could belong to other objects in the new one, so they are
    // deleted only in the generation that made them.
    if (gr && fbo_ && gr->impl().generation == generation_) {
        gr->impl().flushPending();
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &depthStencil_);
        gr->impl().invalidateFramebuffer();
        gr->impl().applyTargetState();
    }
    // The GL texture goes with the texture itself, which a sprite elsewhere may still show.
    if (sprite_) sprite_->release();
    if (texture_) texture_->release();
}

// passRenderer_ marks the pass as open, so a second begin() does nothing, and end() pops the
// renderer that was pushed even if the director has since changed its own.
void RenderTexture::begin() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r || passRenderer_) return;
    passRenderer_ = r;
    r->pushTarget(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!passRenderer_) return;
    passRenderer_->popTarget();
    passRenderer_ = nullptr;
}

// Works inside or outside a pass; outside, the target is pushed just for the clear and popped
// again.
void RenderTexture::clear(float r, float g, float b, float a) {
    GLES2Renderer* gr = glRendererOf(Director::getInstance()->getRenderer());
    if (!gr) gr = GLES2Renderer::current();
    if (gr && fbo_) {
        bool open = passRenderer_ != nullptr;
        if (!open) gr->pushTarget(this);
        if (format_ == PixelFormat::RGB565) a = 1;
        gr->clearCurrentTarget(Color4F{r, g, b, a});
        if (!open) gr->popTarget();
        return;
    }
    if (texture_ && !texture_->isGpuOnly()) {
        // CPU-side texture (no GL): keep it in the cleared colour so read-back is consistent.
        auto to8 = [](float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); };
        if (format_ == PixelFormat::RGB565) a = 1;
        // Stored premultiplied and rounded: clear(1, 0, 0, 0.5) gives 128, 0, 0, 128.
        uint8_t px[4] = {to8(r * a), to8(g * a), to8(b * a), to8(a)};
        std::vector<uint8_t> pixels(size_t(pixelsW_) * size_t(pixelsH_) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], px, 4);
        texture_->initWithData(pixels.data(), pixelsW_, pixelsH_, true);
    }
}

void RenderTexture::drawNode(Node* node) {
    if (!node || !passRenderer_) return;
    // The identity transform leaves out the node's real parents, and the dirty flag is true
    // because that differs from what an ordinary visit passes down.
    node->visit(*passRenderer_, AffineTransform::identity(), true);
}

// Gives RGBA rows from the top, still premultiplied. Returns false when there is neither a
// framebuffer of the current context nor CPU pixels.
bool RenderTexture::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    GLES2Renderer* gr = GLES2Renderer::current();
    if (gr && fbo_ && gr->impl().generation == generation_) {
        bool open = passRenderer_ == gr;
        if (!open) gr->pushTarget(this);
        bool ok = gr->readCurrentTarget(rgba, width, height);
        if (!open) gr->popTarget();
        if (ok && format_ == PixelFormat::RGB565)
            for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return ok;
    }
    if (texture_ && !texture_->isGpuOnly() && !texture_->getData().empty()) {
        // The CPU texture is stored bottom row first like the GL one; hand it out upright.
        const auto& src = texture_->getData();
        width = pixelsW_;
        height = pixelsH_;
        size_t row = size_t(width) * 4;
        rgba.resize(src.size());
        for (int y = 0; y < height; ++y) std::memcpy(&rgba[size_t(y) * row], &src[size_t(height - 1 - y) * row], row);
        return true;
    }
    return false;
}

std::unique_ptr<Image> RenderTexture::newImage() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return nullptr;
    // Files and callers expect straight alpha.
    for (size_t i = 0; i < px.size(); i += 4) {
        unsigned a = px[i + 3];
        // Alpha 0 holds no colour to recover and would divide by zero; 255 needs no change.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Rounded division: 64 at alpha 128 becomes 16384 / 128 = 128. A channel above its
            // alpha, such as 200 at 100, comes to 510 and is cut to 255.
            unsigned v = (px[i + c] * 255u + a / 2) / a;
            px[i + c] = uint8_t(v > 255 ? 255 : v);
        }
    }
    auto img = std::make_unique<Image>();
    if (!img->initWithRawData(px.data(), w, h, false)) return nullptr;
    return img;
}

// A name starting with a slash is used as it is, others go below the writable path. The ending
// picks the format in any letter case; whatever is not .jpg or .jpeg, including no ending, is
// written as PNG.
bool RenderTexture::saveToFile(const std::string& name) {
    if (name.empty()) return false;
    std::string path = name[0] == '/' ? name : FileUtils::getInstance()->getWritablePath() + name;
    auto img = newImage();
    if (!img) {
        ENG_LOGE(kTag, "cannot read the picture for %s", path.c_str());
        return false;
    }
    std::string ext = path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool ok = false;
    if (ext == ".jpg" || ext == ".jpeg") {
        // JPEG has no alpha: the picture over black, as an opaque photo shows it.
        std::vector<uint8_t> rgb(size_t(img->getWidth()) * size_t(img->getHeight()) * 3);
        const auto& src = img->getData();
        // newImage() has divided by alpha, so the product brings back the colour over black: 128
        // at alpha 128 gives 64.
        for (size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3)
            for (int c = 0; c < 3; ++c) rgb[o + size_t(c)] = uint8_t(src[i + size_t(c)] * src[i + 3] / 255);
        std::vector<uint8_t> out;
        // The encoder delivers its output in pieces, so each call appends.
        auto sink = [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        };
        ok = stbi_write_jpg_to_func(sink, &out, img->getWidth(), img->getHeight(), 3, rgb.data(), 90) && !out.empty() &&
             FileUtils::getInstance()->writeDataToFile(out.data(), out.size(), path);
    } else {
        ok = img->saveToPNG(path);
    }
    if (!ok) ENG_LOGE(kTag, "cannot write %s", path.c_str());
    return ok;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible() || !sprite_) return;
    // The sprite is not a child, so it needs this node's full transform, while Node::visit() takes
    // the parent's. That call comes last, so the children lie over the picture.
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The sprite is centred on the node's anchor point.
    Vec2 anchor = getAnchorPointInPoints();
    sprite_->setPosition(anchor);
    sprite_->visit(renderer, world, parentDirty);
    Node::visit(renderer, parentTransform, parentDirty);
}

}  // namespace eng
