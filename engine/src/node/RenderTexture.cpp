/*
 * Draws nodes into an off-screen texture, shows the result through a sprite, and can read it back
 * into an image or a file. Drawing runs as a pass: begin pushes the target on the renderer,
 * drawNode visits nodes into it, and end pops it. The renderer remembered by begin marks the pass
 * as open, so drawing outside a pass does nothing, while clearing and reading also work without
 * one. Sizes are given in node units and converted once, at creation, to pixels. Saving goes
 * through newImage, which reads the target and undoes premultiplied alpha.
 */
#include "eng/RenderTexture.h"

#include <cmath>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "base/Pixels.h"

namespace eng {

namespace {
constexpr const char* kTag = "RenderTexture";

Renderer* renderer() { return Director::getInstance()->getRenderer(); }
}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, float pixelScale, bool stencil) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height, format, pixelScale, stencil)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

// A pixel scale above zero can only lower the director's scale: with a content scale of 2, asking
// for 1 gives 1, and asking for 3 or 0 keeps 2. Pixel sides are rounded to nearest, so 101 units
// at scale 1.5 make 152 pixels.
bool RenderTexture::initWithSize(int width, int height, PixelFormat format, float pixelScale, bool stencil) {
    if (!Node::init()) return false;
    float scale = Director::getInstance()->getContentScaleFactor();
    if (!(scale > 0)) scale = 1;
    // Never finer than the pictures drawn into it.
    if (pixelScale > 0 && pixelScale < scale) scale = pixelScale;
    int pw = int(std::lround(float(width) * scale)), ph = int(std::lround(float(height) * scale));
    // Both sizes need the check: a width of 1 at scale 0.25 is valid in units but rounds to 0
    // pixels.
    if (width < 1 || height < 1 || pw < 1 || ph < 1 || pw > Image::kMaxSide || ph > Image::kMaxSide) {
        ENG_LOGE(kTag, "refused size %dx%d", width, height);
        return false;
    }
    Renderer* r = renderer();
    if (!r) {
        ENG_LOGE(kTag, "no renderer to make a %dx%d target", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixelsW_ = pw;
    pixelsH_ = ph;
    scale_ = scale;
    format_ = format;
    setContentSize(Size(float(width), float(height)));

    texture_ = new Texture2D();
    // The rectangle is in node units while pw and ph are pixels, so nodes drawn into the target
    // keep their usual coordinates whatever the scale.
    target_ = r->createTarget(*texture_, pw, ph, format_, Rect(0, 0, float(width), float(height)), stencil);
    if (!target_) {
        texture_->release();
        // Cleared so that the destructor, which create runs after a failure, does not release it a
        // second time.
        texture_ = nullptr;
        return false;
    }
    texture_->setContentScale(scale);

    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // This reference is the one the destructor gives back; the sprite is not added as a child, so
    // nothing else here keeps it alive.
    sprite_->retain();
    sprite_->setFlippedY(true);
    sprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

RenderTexture::~RenderTexture() {
    // An open pass is closed first, so the renderer does not keep a target on its stack that is
    // about to be released.
    if (passRenderer_) end();
    if (Renderer* r = renderer()) r->releaseTarget(target_);
    // The texture itself stays while a sprite elsewhere still shows it.
    if (sprite_) sprite_->release();
    if (texture_) texture_->release();
}

// Passes do not nest on one object: a second begin is ignored, and the first end closes the pass.
// The renderer is stored so that end pops from the same one that was pushed to.
void RenderTexture::begin() {
    Renderer* r = renderer();
    if (!r || passRenderer_ || !r->isTarget(target_)) return;
    passRenderer_ = r;
    r->pushTarget(target_);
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

void RenderTexture::clear(float r, float g, float b, float a) {
    if (Renderer* rr = passRenderer_ ? passRenderer_ : renderer()) rr->clearTarget(target_, Color4F{r, g, b, a});
}

// The identity parent leaves the node's ancestors out, so it lands where its own transform puts it
// in the target.
void RenderTexture::drawNode(Node* node) {
    if (!node || !passRenderer_) return;
    node->visit(*passRenderer_, AffineTransform::identity(), true);
}

bool RenderTexture::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Renderer* r = passRenderer_ ? passRenderer_ : renderer();
    return r && r->readTarget(target_, rgba, width, height);
}

std::unique_ptr<Image> RenderTexture::newImage() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return nullptr;
    // Files and callers expect straight alpha.
    pixels::unpremultiply(px.data(), px.size());
    auto img = std::make_unique<Image>();
    if (!img->initWithRawData(px.data(), w, h, false)) return nullptr;
    return img;
}

bool RenderTexture::saveToFile(const std::string& name, std::string* error) { return save(name, error, false); }

bool RenderTexture::saveToNewFile(const std::string& name, std::string* error) { return save(name, error, true); }

// A name starting with a slash is used as it stands; another is placed under the writable folder.
// The reason for a failure goes to the caller's string when there is one, and otherwise to the
// log.
bool RenderTexture::save(const std::string& name, std::string* error, bool newFile) {
    if (name.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    std::string path = name[0] == '/' ? name : FileUtils::getInstance()->getWritablePath() + name;
    auto img = newImage();
    std::string why;
    bool ok = img && (newFile ? img->saveToNewFile(path, &why) : img->saveToFile(path, &why));
    if (ok) return true;
    if (!img) why = "cannot read the picture for " + path;
    // Every reason names the file.
    if (error) *error = why;
    else ENG_LOGE(kTag, "%s", why.c_str());
    return false;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible() || !sprite_) return;
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The sprite is centred on the node's anchor point.
    Vec2 anchor = getAnchorPointInPoints();
    sprite_->setPosition(anchor);
    // Visited by hand before Node::visit, so children are drawn over the picture. The sprite gets
    // this node's world transform, while Node::visit gets the parent's.
    sprite_->visit(renderer, world, parentDirty);
    Node::visit(renderer, parentTransform, parentDirty);
}

}  // namespace eng
