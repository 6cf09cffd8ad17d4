// Sprites: one textured quad. A trimmed frame's quad sits inside the untrimmed size at its offset;
// a rotated frame (stored turned 90 degrees clockwise in its page) gets its UVs turned back.
#include "eng/Sprite.h"

#include <cmath>
#include <utility>

#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"

namespace eng {

Sprite::Sprite() = default;

// Balances the retain in setTexture; the sprite holds one reference to its current texture and
// none to the frame it was set from.
Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() {
    Sprite* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

// Returns a sprite even when the file cannot be loaded: it then has no texture, and draw returns
// early for it. Callers need no null check here, and a missing picture shows as nothing.
Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = create();
    if (Texture2D* tex = TextureCache::getInstance()->addImage(filename)) {  // logs when missing
        s->setTexture(tex);
        s->setTextureRect(Rect(Vec2(), tex->getContentSize()));
    }
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (!texture) {
        ENG_ASSERT_LINE();
        return s;
    }
    s->setTexture(texture);
    s->setTextureRect(Rect(Vec2(), texture->getContentSize()));
    return s;
}

// The rectangle is in points, like rect_ itself, while SpriteFrame::create takes pixels.
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated) {
    Sprite* s = create();
    if (!texture) {
        ENG_ASSERT_LINE();
        return s;
    }
    s->setTexture(texture);
    // The three-argument setTextureRect leaves offset_ alone, so it is set here.
    s->offset_ = Vec2();
    s->setTextureRect(rectInPoints, rotated, rectInPoints.size);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (!frame) {
        ENG_ASSERT_LINE();
        return s;
    }
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    // The cache writes the assertion line for an unknown name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    quadDirty_ = true;
    return true;
}

// Changes the texture but keeps an existing rectangle. Only a sprite whose rectangle is still
// empty is sized to the whole texture; when swapping to a texture with another layout, the caller
// has to set the rectangle too.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    if (texture_ && rect_.size.width == 0 && rect_.size.height == 0)
        setTextureRect(Rect(Vec2(), texture_->getContentSize()));
    quadDirty_ = true;
}

// A file that fails to load leaves the current texture and rectangle in place.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return;
    setTexture(tex);
    setTextureRect(Rect(Vec2(), tex->getContentSize()));
}

// The content size becomes the untrimmed size, so the anchor point and layout do not shift when a
// frame was trimmed. offset_ is not touched here: callers with a trimmed picture set it
// themselves.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    untrimmed_ = untrimmedSize;
    setContentSize(untrimmedSize);
    quadDirty_ = true;
}

void Sprite::setTextureRect(const Rect& rect) {
    offset_ = Vec2();
    setTextureRect(rect, false, rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENG_ASSERT_LINE();
        return;
    }
    frame->retain();  // the frame may hold the last reference to its texture
    setTexture(frame->getTexture());
    // Assigned after setTexture, because on a sprite with an empty rectangle that call goes
    // through the one-argument setTextureRect, which resets offset_ to zero.
    offset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

// Builds a new autoreleased frame on each call, so its pointer never equals the one given to
// setSpriteFrame; use isFrameDisplayed to compare. The sprite's values are in points and are
// multiplied back to pixels: at content scale 2, a width of 50 points becomes 100 pixels.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    float s = texture_->getContentScale() > 0 ? texture_->getContentScale() : 1.f;
    return SpriteFrame::create(texture_, Rect(rect_.origin * s, rect_.size * s), rectRotated_, offset_ * s,
                               untrimmed_ * s);
}

// Compares texture, rotation and rectangle, but not the offset or untrimmed size. The tolerance of
// 0.01 points absorbs rounding from dividing pixels by the content scale.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || frame->getTexture() != texture_ || frame->isRotated() != rectRotated_) return false;
    Rect r = frame->getRect();
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    return near(r.origin.x, rect_.origin.x) && near(r.origin.y, rect_.origin.y) &&
           near(r.size.width, rect_.size.width) && near(r.size.height, rect_.size.height);
}

void Sprite::setFlippedX(bool f) {
    if (flipX_ == f) return;
    flipX_ = f;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool f) {
    if (flipY_ == f) return;
    flipY_ = f;
    quadDirty_ = true;
}

// Rebuilds positions, colours and UVs together from the sprite's current state. Positions are in
// the sprite's own space, with the origin at the bottom-left of the untrimmed size; draw applies
// the world transform.
void Sprite::updateQuad() const {
    quadDirty_ = false;
    const float w = rect_.size.width, h = rect_.size.height;
    // The trimmed rectangle's corner inside the untrimmed size; flips mirror it within that size.
    float x0 = (untrimmed_.width - w) * 0.5f + offset_.x;
    float y0 = (untrimmed_.height - h) * 0.5f + offset_.y;
    // With an untrimmed width of 100, a trimmed width of 60 and an offset of 5, x0 is 20 + 5 = 25;
    // flipped it becomes 100 - 25 - 60 = 15, so the empty margins change sides.
    if (flipX_) x0 = untrimmed_.width - x0 - w;
    if (flipY_) y0 = untrimmed_.height - y0 - h;
    quad_.bl.pos = {x0, y0};
    quad_.br.pos = {x0 + w, y0};
    quad_.tl.pos = {x0, y0 + h};
    quad_.tr.pos = {x0 + w, y0 + h};

    // The colour channels are multiplied by the opacity: red 200 at opacity 128 gives 200 * 128 /
    // 255 = 100 after truncation.
    const uint8_t a = displayedOpacity_;
    Color4B c{uint8_t(unsigned(displayedColor_.r) * a / 255), uint8_t(unsigned(displayedColor_.g) * a / 255),
              uint8_t(unsigned(displayedColor_.b) * a / 255), a};
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = c;

    // Without a usable page size the divisions below would be by zero, so the UVs are set to zero.
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) {
        quad_.bl.u = quad_.bl.v = quad_.br.u = quad_.br.v = 0;
        quad_.tl.u = quad_.tl.v = quad_.tr.u = quad_.tr.v = 0;
        return;
    }
    const float s = texture_->getContentScale() > 0 ? texture_->getContentScale() : 1.f;
    const float W = float(texture_->getPixelsWide()), H = float(texture_->getPixelsHigh());
    const float px = rect_.origin.x * s, py = rect_.origin.y * s;  // top-left origin, v grows downwards
    const float pw = w * s, ph = h * s;
    struct UV { float u, v; } bl, br, tl, tr;
    if (!rectRotated_) {
        // With x 10, width 20, scale 2 and a page 200 pixels wide, l is 20 / 200 = 0.1 and r is 60
        // / 200 = 0.3. The bottom corners take b, the larger v.
        float l = px / W, r = (px + pw) / W, t = py / H, b = (py + ph) / H;
        bl = {l, b};
        br = {r, b};
        tl = {l, t};
        tr = {r, t};
    } else {
        // Stored turned clockwise in a ph-by-pw region: the picture's top edge became the region's
        // right edge and its bottom-left corner the region's top-left corner.
        float l = px / W, r = (px + ph) / W, t = py / H, b = (py + pw) / H;
        // A picture 40 by 20 pixels occupies 20 by 40 in the page. At (100, 0) in a 200 by 200
        // page that gives l 0.5, r 0.6, t 0 and b 0.2, so the picture's top-left reads (0.6, 0)
        // and its bottom-right (0.5, 0.2).
        tl = {r, t};
        tr = {r, b};
        br = {l, b};
        bl = {l, t};
    }
    // The swaps work on the picture's corners after rotation has been undone, so a flip means the
    // same for rotated and upright frames. They mirror the pixels; the position step above has
    // mirrored where the trimmed rectangle sits.
    if (flipX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flipY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    quad_.bl.u = bl.u, quad_.bl.v = bl.v;
    quad_.br.u = br.u, quad_.br.v = br.v;
    quad_.tl.u = tl.u, quad_.tl.v = tl.v;
    quad_.tr.u = tr.u, quad_.tr.v = tr.v;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_) return;
    const Quad& local = getQuad();
    // Works on a copy, so the cached quad stays in local coordinates and can be reused when only
    // the world transform changes.
    Quad q = local;
    q.bl.pos = world.apply(local.bl.pos);
    q.br.pos = world.apply(local.br.pos);
    q.tl.pos = world.apply(local.tl.pos);
    q.tr.pos = world.apply(local.tr.pos);
    RenderState state;
    state.texture = texture_;
    state.program = program_;
    state.blend = blend_;
    renderer.drawQuads(&q, 1, state);
}

// The vertex colours have the displayed opacity multiplied in, so a change coming from a parent
// must also mark the quad for rebuilding.
void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    quadDirty_ = true;
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    quadDirty_ = true;
}

}  // namespace eng
