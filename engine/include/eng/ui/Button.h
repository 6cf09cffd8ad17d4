// A button with normal, pressed and disabled pictures, an optional title and an optional zoom of
// its picture while pressed. Touch is on from creation.
#pragma once
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class Text;

class Button : public Widget {
public:
    static Button* create();
    // Missing pictures log one assertion line each; the button is still made.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    ~Button() override;
    bool init() override;

    // Empty names leave that picture unset; a missing pressed or disabled picture falls back to the
    // normal one. False when any named picture is missing.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }

    // The picture grows by zoomScale (0.1 = 110 %) about its centre while pressed.
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // A centred label over the picture.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    Text* getTitleRenderer() const { return title_; }

    // Which picture is shown now: 0 normal, 1 pressed, 2 disabled.
    int getDisplayedState() const { return state_; }
    // The picture being drawn now (null when that state has none).
    Sprite* getDisplayedPicture() const;
    // Current scale of the picture (1, or 1 + zoomScale while pressed with the action on).
    float getPictureZoom() const { return zoom_; }

    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Button();
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    bool loadInto(Sprite*& slot, std::string& nameSlot, const std::string& name, TextureResType type);

    Sprite* normal_ = nullptr;    // retained; drawn, never children
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
    Text* title_ = nullptr;  // retained; drawn over the picture, never a child
    bool scale9_ = false;
    Rect capInsets_;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    float zoom_ = 1.f;
    int state_ = 0;
};

}  // namespace eng::ui
