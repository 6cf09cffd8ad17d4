// Design resolution policies: the scale from design units to window pixels and where the design
// area lies in the window.
#include "eng/GLView.h"

#include <algorithm>
#include <cmath>

#include "eng/Log.h"

namespace eng {

namespace {
GLView::Factory& factory() {
    // Allocated once and never freed, so the factory stays usable while statics are destroyed at
    // exit.
    static auto* f = new GLView::Factory();
    return *f;
}
}  // namespace

void GLView::setFactory(Factory f) { factory() = std::move(f); }

GLView* GLView::createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor) {
    if (factory()) {
        // The factory gets the unzoomed rect and the factor separately. A null result falls
        // through to the plain view.
        if (GLView* v = factory()(title, rect, frameZoomFactor)) return v;
        ENG_LOGE("GLView", "the platform could not make a view; using a plain one");
    }
    // A zero, negative or NaN factor counts as 1. A 960x640 rect at 0.5 gives a 480x320 frame.
    float zoom = frameZoomFactor > 0 ? frameZoomFactor : 1.f;
    GLView* v = createPlain(rect.size.width * zoom, rect.size.height * zoom);
    v->title_ = title;
    return v;
}

GLView* GLView::createPlain(float frameWidth, float frameHeight) {
    auto* v = new GLView();
    v->frameSize_ = Size(frameWidth, frameHeight);
    v->designSize_ = v->frameSize_;
    v->updateDesignResolution();
    // The caller must retain the view to keep it beyond the next pool drain.
    v->autorelease();
    return v;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Without a usable design size the frame's own size is taken, which gives a scale of 1.
    if (designSize_.width <= 0 || designSize_.height <= 0) designSize_ = frameSize_;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Written as !(x > 0) so that NaN is refused too. A refused call leaves the old size and
    // policy in force.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        ENG_LOGE("GLView", "bad design resolution %gx%g", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

// Derives scale and viewport from frame size, design size and policy, so it must run after a
// change to one of them. The FIXED policies also overwrite the free side of designSize_.
void GLView::updateDesignResolution() {
    const float fw = frameSize_.width, fh = frameSize_.height;
    if (!(fw > 0) || !(fh > 0) || !(designSize_.width > 0) || !(designSize_.height > 0)) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, std::max(fw, 0.f), std::max(fh, 0.f));
        return;
    }
    float sx = fw / designSize_.width, sy = fh / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            // For a 1920x1080 frame and design height 640 the scale is 1.6875, and 1137.78 rounds
            // up to 1138 units. The viewport is then 1920.375 wide and starts at -0.1875, so no
            // gap is left at the sides.
            designSize_.width = std::ceil(fw / sx);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            designSize_.height = std::ceil(fh / sy);
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    const float vw = designSize_.width * sx, vh = designSize_.height * sy;
    // Centred in the frame. A 500x500 design in a 1000x500 frame starts at x 250 under SHOW_ALL
    // (scale 1), and at y -250 under NO_BORDER (scale 2), where the overhang is cut off.
    viewport_ = Rect((fw - vw) * 0.5f, (fh - vh) * 0.5f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && scaleX_ > 0 && scaleY_ > 0)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        Size v = getVisibleSize();
        // In that NO_BORDER case 500x250 units are visible, starting at (0, 125).
        return Vec2((designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f);
    }
    return Vec2();
}

Vec2 GLView::screenToDesign(const Vec2& pixel) const {
    const float sx = scaleX_ > 0 ? scaleX_ : 1.f, sy = scaleY_ > 0 ? scaleY_ : 1.f;
    // Pixel y counts down from the top while the viewport origin counts up from the bottom, hence
    // the flip through the frame height.
    return Vec2((pixel.x - viewport_.origin.x) / sx, (frameSize_.height - pixel.y - viewport_.origin.y) / sy);
}

bool GLView::isOnDesignArea(const Vec2& pixel) const {
    const Vec2 p = screenToDesign(pixel);
    return p.x >= 0 && p.y >= 0 && p.x <= designSize_.width && p.y <= designSize_.height;
}

Vec2 GLView::screenToDesignClamped(const Vec2& pixel) const {
    const Vec2 p = screenToDesign(pixel);
    // std::clamp needs an upper bound no lower than the lower one, so a negative design size is
    // raised to 0.
    return Vec2(std::clamp(p.x, 0.f, std::max(designSize_.width, 0.f)), std::clamp(p.y, 0.f, std::max(designSize_.height, 0.f)));
}

}  // namespace eng
