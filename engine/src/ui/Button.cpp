/*
 * Draws a push button as one of three pictures, chosen by the press state, with an optional title
 * on top. The load methods fill the picture slots, the onPressStateChanged callbacks set state_
 * and zoom_, and draw() reads both to pick and scale what it shows. The title is a retained Text
 * created on first use; because it is not a child, its position, opacity and colour are passed on
 * from here by hand. The natural size comes from the normal picture, or from the title when there
 * is none.
 */
#include "eng/ui/Button.h"

#include "eng/ui/Text.h"
#include "ui/Picture.h"

namespace eng::ui {

Button::Button() = default;

Button::~Button() {
    detail::assign(normal_, nullptr);
    detail::assign(pressed_, nullptr);
    detail::assign(disabled_, nullptr);
    if (title_) title_->release();
}

Button* Button::create() {
    auto* b = new Button();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) (void)b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    setTouchEnabled(true);
    return true;
}

// An empty name counts as success and leaves the slot alone, so a caller can load some states and
// skip others. On failure the old picture and the old name both stay, which keeps the two in step.
bool Button::loadInto(Sprite*& slot, std::string& nameSlot, const std::string& name, TextureResType type) {
    if (name.empty()) return true;
    Sprite* s = detail::loadPicture(name, type);
    if (!s) return false;
    detail::assign(slot, s);
    nameSlot = name;
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    bool ok = loadTextureNormal(normal, type);
    // The load stands left of && so that it runs even after an earlier failure; the other way
    // round, one missing picture would stop the later ones from loading.
    ok = loadTexturePressed(pressed, type) && ok;
    ok = loadTextureDisabled(disabled, type) && ok;
    return ok;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    const bool ok = loadInto(normal_, normalName_, name, type);
    updateContentSizeFromRenderer();
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadInto(pressed_, pressedName_, name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadInto(disabled_, disabledName_, name, type);
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    // A stretched picture needs a size that is not taken from the picture itself. Switching scale9
    // off again does not restore the automatic size.
    if (enabled && ignoreSize_) ignoreContentAdaptWithSize(false);
}

Size Button::getVirtualRendererSize() const {
    if (normal_) return detail::pictureSize(normal_);
    if (title_) return title_->getContentSize();
    return {};
}

Sprite* Button::getDisplayedPicture() const {
    // A state without a picture of its own shows the normal one.
    if (state_ == 1 && pressed_) return pressed_;
    if (state_ == 2 && disabled_) return disabled_;
    return normal_;
}

void Button::onPressStateChangedToNormal() {
    state_ = 0;
    zoom_ = 1.f;
}

void Button::onPressStateChangedToPressed() {
    state_ = 1;
    // With zoomScale_ at 0.1 a press draws at 1.1 times the size; a negative value shrinks the
    // button. The content size stays as it was.
    zoom_ = pressedAction_ ? 1.f + zoomScale_ : 1.f;
}

void Button::onPressStateChangedToDisabled() {
    state_ = 2;
    zoom_ = 1.f;
}

void Button::onSizeChanged() {
    if (title_) title_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void Button::setTitleText(const std::string& text) {
    if (!title_) {
        title_ = Text::create();
        if (!title_) return;
        // This reference is given back by release() in the destructor.
        title_->retain();
        title_->setAnchorPoint({0.5f, 0.5f});
        // A title made late has to catch up with the button's opacity, colour and size, because
        // the update methods skip a null title_.
        title_->updateDisplayedOpacity(getDisplayedOpacity());
        title_->updateDisplayedColor(getDisplayedColor());
        onSizeChanged();
    }
    title_->setString(text);
    if (!normal_) updateContentSizeFromRenderer();
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    // Empty text creates the title object, so a style can be set before the text; draw() skips the
    // title while it is empty.
    if (!title_) setTitleText("");
    if (title_) title_->setTextColor({color.r, color.g, color.b, 255});
}

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::WHITE;
    const Color4B c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

void Button::setTitleFontSize(float size) {
    if (!title_) setTitleText("");
    if (title_) title_->setFontSize(size);
}

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 0.f; }

void Button::setTitleFontName(const std::string& fontName) {
    if (!title_) setTitleText("");
    if (title_) title_->setFontName(fontName);
}

void Button::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first so that getDisplayedOpacity() below reads the updated value.
    Widget::updateDisplayedOpacity(parentOpacity);
    if (title_) title_->updateDisplayedOpacity(getDisplayedOpacity());
}

void Button::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    if (title_) title_->updateDisplayedColor(getDisplayedColor());
}

void Button::draw(Renderer& renderer, const AffineTransform& world) {
    if (Sprite* pic = getDisplayedPicture()) {
        detail::DrawSpec spec;
        spec.dest = contentSize_;
        spec.scale9 = scale9_;
        spec.capInsets = capInsets_;
        const Color3B d = getDisplayedColor();
        spec.color = {d.r, d.g, d.b, getDisplayedOpacity()};
        spec.program = program_;
        spec.zoom = zoom_;
        spec.zoomCentre = {contentSize_.width * 0.5f, contentSize_.height * 0.5f};
        detail::drawPicture(renderer, world, pic, spec);
    }
    if (title_ && !title_->getString().empty()) {
        // The title is not a child: draw it here, above the picture, in the button's space.
        AffineTransform t = world;
        if (zoom_ != 1.f) {
            const Vec2 c{contentSize_.width * 0.5f, contentSize_.height * 0.5f};
            // Scales about the centre: for width 100 and zoom 1.1 the x shift is 50 - 55 = -5, so
            // x = 50 maps to 55 - 5 = 50 and stays put.
            AffineTransform z{zoom_, 0, 0, zoom_, c.x - c.x * zoom_, c.y - c.y * zoom_};
            t = world.concat(z);
        }
        title_->visit(renderer, t, true);
    }
}

}  // namespace eng::ui
