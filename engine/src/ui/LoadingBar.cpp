/*
 * Shows one picture cut off at a fraction of its width, so that it reads as a bar filling from one
 * side. loadTexture fills picture_, setPercent sets the fraction, and draw hands both to the
 * shared picture helper, so the two setters may be called in either order.
 */
#include "eng/ui/LoadingBar.h"

#include <algorithm>

#include "ui/Picture.h"

namespace eng::ui {

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() { detail::assign(picture_, nullptr); }

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    (void)b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    Sprite* s = detail::loadPicture(name, type);
    if (!s) return false;
    // Reached only once the new picture has loaded, so a failed load leaves the old one in place.
    detail::assign(picture_, s);
    updateContentSizeFromRenderer();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN from a caller must not reach the drawing maths.
    percent_ = percent == percent ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

Size LoadingBar::getVirtualRendererSize() const { return detail::pictureSize(picture_); }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world) {
    if (!picture_ || percent_ <= 0) return;
    detail::DrawSpec spec;
    spec.dest = contentSize_;
    const Color3B d = getDisplayedColor();
    spec.color = {d.r, d.g, d.b, getDisplayedOpacity()};
    spec.program = program_;
    const float f = percent_ / 100.f;
    // At 25 percent, LEFT draws the span 0 to 0.25 of the picture and the other direction 0.75 to
    // 1.
    if (direction_ == Direction::LEFT) {
        spec.clipTo = f;
    } else {
        spec.clipFrom = 1.f - f;
    }
    detail::drawPicture(renderer, world, picture_, spec);
}

}  // namespace eng::ui
