/*
 * Ties a retained texture to a rectangle, offset and untrimmed size stored in pixels. The getters
 * convert to points on each call with the texture's current content scale, so a later change of
 * scale shows in existing frames. Copies go through the same factory, and each frame holds its own
 * texture reference until it is destroyed.
 */
#include "eng/SpriteFrame.h"

#include "eng/Log.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    if (!texture) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto* f = new SpriteFrame();
    texture->retain();
    f->texture_ = texture;
    f->rectInPixels_ = rectInPixels;
    f->rotated_ = rotated;
    f->offsetInPixels_ = offsetInPixels;
    f->originalSizeInPixels_ = originalSizeInPixels;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2(), rectInPixels.size);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

// Falls back to 1 for no texture or a scale that is not positive, which keeps the getters from
// dividing by zero.
static float scaleOf(const Texture2D* t) {
    float s = t ? t->getContentScale() : 1.f;
    return s > 0 ? s : 1.f;
}

Rect SpriteFrame::getRect() const {
    float s = scaleOf(texture_);
    return {rectInPixels_.origin / s, rectInPixels_.size * (1.f / s)};
}

Vec2 SpriteFrame::getOffset() const { return offsetInPixels_ / scaleOf(texture_); }

Size SpriteFrame::getOriginalSize() const { return originalSizeInPixels_ * (1.f / scaleOf(texture_)); }

SpriteFrame* SpriteFrame::clone() const {
    return create(texture_, rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
}

}  // namespace eng
