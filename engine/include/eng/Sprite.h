// A textured quad; trimmed and rotated sheet frames are placed within their original size.
#pragma once
#include <string>

#include "eng/Node.h"
#include "eng/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create();
    // The factories below never return null for a missing asset: they log one assertion line and
    // return an empty sprite that draws nothing, so callers can go on.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;
    bool init() override;

    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }
    // rect in design units of the texture (top-left origin).
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A new frame describing what is shown (autoreleased).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The quad in node space (before the world transform), with displayed colour and opacity.
    const Quad& getQuad() const {
        if (quadDirty_) updateQuad();
        return quad_;
    }
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Sprite();
    void updateQuad() const;

    // Drawn every frame: first. The frame description below is read only when the quad is rebuilt.
    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    mutable bool quadDirty_ = true;
    mutable Quad quad_;
    Rect rect_;
    bool rectRotated_ = false;
    bool flipX_ = false, flipY_ = false;
    Vec2 offset_;  // of the trimmed rect inside the untrimmed size, design units
    Size untrimmed_;
};

}  // namespace eng
