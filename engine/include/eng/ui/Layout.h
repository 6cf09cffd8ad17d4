// Panels: a widget with an optional colour or picture background that can clip its children to its
// content rectangle (stencil clipping; touches outside a clipping panel miss its children too).
#pragma once
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE };  // children keep the positions they are given
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    ~Layout() override;
    bool init() override;

    void setLayoutType(Type) {}
    Type getLayoutType() const { return Type::ABSOLUTE; }

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    // Stretched over the content rectangle (nine-slice when enabled). False, with one assertion
    // line, when the picture is missing; the panel then has no picture.
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageName() const { return bgImageName_; }
    void setBackGroundImageScale9Enabled(bool enabled) { bgScale9_ = enabled; }
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    // Cap insets in design units of the picture (left, bottom, width, height of the centre).
    void setBackGroundImageCapInsets(const Rect& insets) { bgCapInsets_ = insets; }
    const Rect& getBackGroundImageCapInsets() const { return bgCapInsets_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    Layout();

    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    Sprite* bgImage_ = nullptr;  // retained; drawn, never a child
    std::string bgImageName_;
    bool bgScale9_ = false;
    Rect bgCapInsets_;
    bool clipping_ = false;
};

}  // namespace eng::ui
