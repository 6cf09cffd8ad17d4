/*
 * Renders a string into a texture and draws it as one quad inside the widget's box. The setters
 * that affect the picture compare first, store the new value and call rasterize, which rebuilds
 * the texture, records its size in textSize_ and lets Widget refit the content size. Pixels are
 * made at the screen's content scale, while the sizes kept here are in layout units. draw only
 * places and tints the finished picture.
 */
#include "eng/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/FontRasterizer.h"
#include "eng/Log.h"
#include "eng/Texture2D.h"
#include "ui/Picture.h"

namespace eng::ui {

const char* const Text::kDefaultFont = "fonts/Andika-Regular.ttf";

namespace {
// Where Debian's fonts-sil-andika puts the font, for trees that do not ship it.
constexpr const char* kSystemAndika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

// Tries the named font, then the default from the assets, then the system path. An unusable name
// costs a warning, not the text; the log shows at most 80 characters of it.
std::string resolveFont(const std::string& name) {
    auto* fu = FileUtils::getInstance();
    if (!name.empty()) {
        // Font names come from layouts: inside the asset tree only.
        std::string p = FileUtils::isAssetName(name) ? fu->fullPathForFilename(name) : std::string();
        if (!p.empty()) return p;
        ENG_LOGW("ui", "font \"%.80s\" not found; using the default font", name.c_str());
    }
    std::string p = fu->fullPathForFilename(Text::kDefaultFont);
    if (!p.empty()) return p;
    return kSystemAndika;
}

// Scales each colour channel by the tint, rounding down: 200 with a tint of 128 gives 100. The
// alpha of c is dropped in favour of opacity.
Color4B modulate(Color4B c, Color3B d, uint8_t opacity) {
    return {uint8_t(c.r * d.r / 255), uint8_t(c.g * d.g / 255), uint8_t(c.b * d.b / 255), opacity};
}
}  // namespace

Text::Text() = default;

Text::~Text() {
    if (texture_) texture_->release();
}

Text* Text::create() {
    auto* t = new Text();
    if (t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // Font and size are stored directly, not through their setters, so that the picture is made
    // once, by setString.
    t->fontName_ = fontName;
    t->fontSize_ = std::clamp(fontSize, 1.f, 512.f);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

void Text::setString(const std::string& text) {
    // The counter lets the first call through even when the text equals the initial one, so a new
    // label always gets one rasterize pass.
    if (text == text_ && rasterCount_ > 0) return;
    text_ = text;
    rasterize();
}

// Counts UTF-8 code points by skipping continuation bytes, which have the form 10xxxxxx. An
// accented letter stored as C3 A9 counts as one; a separate combining mark counts on its own.
size_t Text::getStringLength() const {
    size_t n = 0;
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Text::setFontSize(float size) {
    // Clamped before the comparison, so asking for 600 while at 512 does not redraw.
    size = std::clamp(size, 1.f, 512.f);
    if (size == fontSize_) return;
    fontSize_ = size;
    rasterize();
}

void Text::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    rasterize();
}

void Text::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    rasterize();
}

void Text::enableOutline(const Color4B& color, int size) {
    size = std::clamp(size, 0, 16);
    if (color == outlineColor_ && size == outlineSize_) return;
    outlineColor_ = color;
    outlineSize_ = size;
    rasterize();
}

void Text::disableEffect() {
    if (outlineSize_ == 0) return;
    outlineSize_ = 0;
    rasterize();
}

// Zero in a direction means no fixed size there. The width also sets where lines wrap; the height
// only affects the box and the vertical placement.
void Text::setTextAreaSize(const Size& size) {
    Size s{std::clamp(size.width, 0.f, 16384.f), std::clamp(size.height, 0.f, 16384.f)};
    if (s == areaSize_) return;
    areaSize_ = s;
    rasterize();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    // Lines of different lengths are aligned inside the picture itself, so it has to be made
    // again.
    rasterize();
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;  // placement only: no new picture needed
}

Size Text::getVirtualRendererSize() const {
    Size s = textSize_;
    if (areaSize_.width > 0) s.width = areaSize_.width;
    if (areaSize_.height > 0) s.height = areaSize_.height;
    return s;
}

void Text::rasterize() {
    ++rasterCount_;
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    // Reset first, so that empty text or any failure below ends with no texture and a zero text
    // size.
    textSize_ = Size();
    const float scale = std::max(1.f, Director::getInstance()->getContentScaleFactor());
    if (!text_.empty()) {
        TextStyle style;
        style.fontFile = resolveFont(fontName_);
        // With a scale of 2, a font size of 24 is drawn at 48 pixels, and a bitmap 200 pixels wide
        // is recorded below as 100 units.
        style.pixelSize = fontSize_ * scale;
        style.color = textColor_;
        style.outlinePixels = int(std::lround(outlineSize_ * scale));
        style.outlineColor = outlineColor_;
        style.wrapWidthPixels = int(areaSize_.width * scale);
        style.align = hAlign_ == TextHAlignment::LEFT ? 0 : hAlign_ == TextHAlignment::CENTER ? 1 : 2;
        TextBitmap bmp;
        if (FontRasterizer::get()->rasterize(text_, style, bmp) && bmp.width > 0 && bmp.height > 0) {
            auto* tex = new Texture2D();
            if (tex->initWithData(bmp.rgba.data(), bmp.width, bmp.height, true)) {
                tex->setContentScale(scale);
                // Takes over the reference from new; the next rasterize or the destructor releases
                // it.
                texture_ = tex;
                textSize_ = Size(bmp.width / scale, bmp.height / scale);
            } else {
                tex->release();
            }
        }
    }
    // Runs on failure too, so a label sized by its text does not keep the size of the old one.
    updateContentSizeFromRenderer();
}

void Text::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_) return;
    const Size box = contentSize_;
    // Offset of the picture's lower left corner; left and bottom alignment keep 0. A 100x30 text
    // centred in a 300x100 box starts at (100, 35). Text larger than the box gets a negative
    // offset and sticks out on both sides.
    float x = 0, y = 0;
    if (hAlign_ == TextHAlignment::CENTER) x = (box.width - textSize_.width) * 0.5f;
    if (hAlign_ == TextHAlignment::RIGHT) x = box.width - textSize_.width;
    if (vAlign_ == TextVAlignment::TOP) y = box.height - textSize_.height;
    if (vAlign_ == TextVAlignment::CENTER) y = (box.height - textSize_.height) * 0.5f;
    Quad q;
    q.bl.pos = world.apply({x, y});
    q.br.pos = world.apply({x + textSize_.width, y});
    q.tl.pos = world.apply({x, y + textSize_.height});
    q.tr.pos = world.apply({x + textSize_.width, y + textSize_.height});
    q.bl.u = 0, q.bl.v = 1, q.br.u = 1, q.br.v = 1, q.tl.u = 0, q.tl.v = 0, q.tr.u = 1, q.tr.v = 0;
    // The text colour is already in the bitmap, so the tint starts from white; using textColor_
    // here would apply it twice.
    const Color4B c = detail::premultiply(modulate({255, 255, 255, 255}, getDisplayedColor(), getDisplayedOpacity()));
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
    RenderState state;
    state.texture = texture_;
    state.program = program_;
    renderer.drawQuads(&q, 1, state);
}

}  // namespace eng::ui
