// A region of a texture: possibly trimmed (offset, original size) and stored rotated 90 degrees clockwise.
#pragma once
#include "eng/Ref.h"
#include "eng/Texture2D.h"
#include "eng/Types.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // rect: pixels in the texture, top-left origin, size before rotation; offset: pixels, y up.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    // The same in design units (pixels divided by the texture's content scale).
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;  // retained
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace eng
