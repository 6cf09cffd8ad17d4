// A picture: a sprite-sheet frame or an image file, drawn at its own size, stretched to a custom
// size, or nine-sliced.
#pragma once
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    // Never null: a missing picture logs one assertion line and leaves an empty image view.
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    ~ImageView() override;
    bool init() override;

    // False, with one assertion line, when the frame or file is missing (the old picture stays). A
    // frame of a sheet that is known but not resident (SpriteFrameCache::isFrameAbsent) is taken
    // when first drawn with its sheet resident, without a line: false until then.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return textureName_; }
    bool hasTexture() const;

    // Nine-slice drawing; turning it on also makes the custom size count.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // Cap insets in design units of the picture (left, bottom, width, height of the centre).
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // The picture's own size in design units.
    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ImageView();

    Sprite* picture_ = nullptr;  // retained; drawn, never a child
    std::string textureName_;
    std::string waitingFor_;  // a frame whose sheet is not resident yet
    bool scale9_ = false;
    Rect capInsets_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng::ui
