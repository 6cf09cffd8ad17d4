// A text label: UTF-8 text rasterised with a TrueType font (Andika by default) into one texture,
// again only when the text or its style changes. Optional outline, wrapping area and alignment.
#pragma once
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Texture2D;
}

namespace eng::ui {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Text : public Widget {
public:
    // The font file used when none is given ("fonts/Andika-Regular.ttf" in the asset tree, else
    // the system's Andika).
    static const char* const kDefaultFont;

    static Text* create();
    // fontName: a .ttf path through the search paths; empty for the default font.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    ~Text() override;
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of UTF-8 characters (code points).
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Outline of `size` design units around every glyph.
    void enableOutline(const Color4B& color, int size = 1);
    void disableEffect();
    bool isOutlineEnabled() const { return outlineSize_ > 0; }
    // Lines wrap at the width (0: no wrapping); the height (0: as needed) sets the label's size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return areaSize_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    // Size of the rasterised text in design units.
    Size getVirtualRendererSize() const override;
    // How many times this label has been rasterised (each change of text or style once).
    unsigned getRasterCount() const { return rasterCount_; }
    Texture2D* getTexture() const { return texture_; }
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    Text();
    void rasterize();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineSize_ = 0;
    Size areaSize_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Texture2D* texture_ = nullptr;  // retained
    Size textSize_;
    unsigned rasterCount_ = 0;
};

}  // namespace eng::ui
