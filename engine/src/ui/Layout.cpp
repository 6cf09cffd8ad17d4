/*
 * Draws a container's background and can clip its contents to the content rectangle. draw() paints
 * a solid colour first and the background image over it, both tinted by the displayed colour and
 * opacity. visit() wraps the normal widget traversal in a stencil mask when clipping is on.
 */
#include "eng/ui/Layout.h"

#include "ui/Picture.h"

namespace eng::ui {

Layout::Layout() = default;

Layout::~Layout() { detail::assign(bgImage_, nullptr); }

Layout* Layout::create() {
    auto* l = new Layout();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    // A container takes its size from the caller, not from a background picture, so loading one
    // does not resize it.
    ignoreSize_ = false;
    return true;
}

bool Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    Sprite* s = detail::loadPicture(name, type);
    if (!s) return false;
    detail::assign(bgImage_, s);
    bgImageName_ = name;
    return true;
}

void Layout::removeBackGroundImage() {
    detail::assign(bgImage_, nullptr);
    bgImageName_.clear();
}

void Layout::draw(Renderer& renderer, const AffineTransform& world) {
    if (colorType_ == BackGroundColorType::SOLID) {
        const Color3B c = bgColor_;
        const Color3B d = getDisplayedColor();
        // Both opacities multiply: 128 under a displayed opacity of 200 gives 25600 / 255 = 100,
        // rounded down.
        const uint8_t a = uint8_t(unsigned(bgOpacity_) * getDisplayedOpacity() / 255);
        detail::drawSolidRect(renderer, world, Rect(0, 0, contentSize_.width, contentSize_.height),
                              {uint8_t(c.r * d.r / 255), uint8_t(c.g * d.g / 255), uint8_t(c.b * d.b / 255), a});
    }
    if (bgImage_) {
        detail::DrawSpec spec;
        spec.dest = contentSize_;
        spec.scale9 = bgScale9_;
        spec.capInsets = bgCapInsets_;
        const Color3B d = getDisplayedColor();
        spec.color = {d.r, d.g, d.b, getDisplayedOpacity()};
        spec.program = program_;
        detail::drawPicture(renderer, world, bgImage_, spec);
    }
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    // Leaving before the mask calls means a hidden layout costs no stencil work.
    if (!visible_) return;
    if (!clipping_) {
        Widget::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The stencil is the content rectangle; what the children draw outside it is masked away.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The order is fixed: draw the mask shape, switch to content, visit, then end. Each begin must
    // reach endClip(), so an early return between them would leave clipping active.
    renderer.beginClipMask(false, 0.f);
    detail::drawSolidRect(renderer, world, Rect(0, 0, contentSize_.width, contentSize_.height), {255, 255, 255, 255});
    renderer.beginClipContent();
    // Gets the parent transform, as in the unclipped path; world serves the stencil rectangle
    // alone.
    Widget::visit(renderer, parentTransform, parentDirty);
    renderer.endClip();
}

}  // namespace eng::ui
