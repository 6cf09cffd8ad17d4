/*
 * Turns a touch position into a whole-number percentage and draws a bar, a fill cut at that
 * percentage and a ball at the fill's end. Touches come through the Widget handlers, which do the
 * hit test, the highlight and the general callbacks; the overrides here add the percentage and the
 * slider's own events. percent_ and maxPercent_ link the two halves: touches and setters write
 * them, draw reads them.
 */
#include "eng/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/Picture.h"

namespace eng::ui {

Slider::Slider() = default;

Slider::~Slider() {
    detail::assign(bar_, nullptr);
    detail::assign(progress_, nullptr);
    detail::assign(ballNormal_, nullptr);
    detail::assign(ballPressed_, nullptr);
    detail::assign(ballDisabled_, nullptr);
}

Slider* Slider::create() {
    auto* s = new Slider();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& name, TextureResType type) {
    Sprite* s = detail::loadPicture(name, type);
    // A failed load leaves the old bar and the old size in place.
    if (!s) return false;
    detail::assign(bar_, s);
    updateContentSizeFromRenderer();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    Sprite* s = detail::loadPicture(name, type);
    if (!s) return false;
    detail::assign(progress_, s);
    // The bar decides the size when there is one; the fill only counts without it.
    if (!bar_) updateContentSizeFromRenderer();
    return true;
}

// An empty name leaves its slot alone and is no failure. A name that fails to load makes the
// result false, yet the other balls still load, so false can mean a partly changed set.
bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    bool ok = true;
    auto load = [&](Sprite*& slot, const std::string& name) {
        if (name.empty()) return;
        Sprite* s = detail::loadPicture(name, type);
        if (s)
            detail::assign(slot, s);
        else
            ok = false;
    };
    load(ballNormal_, normal);
    load(ballPressed_, pressed);
    load(ballDisabled_, disabled);
    return ok;
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, maxPercent_); }

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because draw divides by it. The percentage is cut, not rescaled: 80 of 100
    // becomes 50 of 50.
    maxPercent_ = std::max(1, maxPercent);
    percent_ = std::min(percent_, maxPercent_);
}

Size Slider::getVirtualRendererSize() const {
    if (bar_) return detail::pictureSize(bar_);
    return detail::pictureSize(progress_);
}

// Widens the box so that a ball hanging over the bar can be grabbed. A 200x10 bar with a 30x30
// ball gives ballW 15 and pad 10, so the area starts at (-15, -10) and measures 230x30. ballH is
// never below the content height, which keeps pad from going negative.
bool Slider::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const float ballH = std::max({detail::pictureSize(ballNormal_).height, detail::pictureSize(ballPressed_).height,
                                  contentSize_.height});
    const float ballW = detail::pictureSize(ballNormal_).width * 0.5f;
    const float pad = (ballH - contentSize_.height) * 0.5f;
    return Rect(-ballW, -pad, contentSize_.width + 2 * ballW, contentSize_.height + 2 * pad).containsPoint(p);
}

int Slider::percentForWorldPoint(const Vec2& worldPoint) const {
    const float w = contentSize_.width;
    if (w <= 0) return 0;
    const float x = convertToNodeSpace(worldPoint).x;
    // Touches on the overhanging half of the ball fall outside 0..1 and are pulled to the ends. On
    // a width of 200 with a maximum of 100, x = 50 gives 25 and x = -15 gives 0.
    const float f = std::clamp(x / w, 0.f, 1.f);
    return int(std::lround(f * float(maxPercent_)));
}

void Slider::emit(EventType type) {
    if (auto cb = sliderCallback_) cb(this, type);
}

void Slider::setPercentFromTouch(const Vec2& worldPoint) {
    const int p = percentForWorldPoint(worldPoint);
    setPercent(p);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    RefPtr<Slider> keep(this);
    setPercentFromTouch(touchBeganPosition_);
    // The percentage is already set, so listeners of either event read the new value. A press
    // reports a change even when the value stayed the same; a move does not.
    emit(EventType::ON_SLIDEBALL_DOWN);
    emit(EventType::ON_PERCENTAGE_CHANGED);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    touchMovePosition_ = touch->getLocation();
    // Taken before the base handler runs its callbacks, so a percentage they set is also noticed
    // by the comparison below.
    const int before = percent_;
    setPercentFromTouch(touchMovePosition_);
    Widget::onTouchMoved(touch, event);
    if (percent_ != before) emit(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    // Comes after the base handler's callbacks. The release point is not read: the value of the
    // last press or move stands.
    emit(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    emit(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& world) {
    const Color3B d = getDisplayedColor();
    const Color4B col{d.r, d.g, d.b, getDisplayedOpacity()};
    const float f = float(percent_) / float(maxPercent_);
    detail::DrawSpec spec;
    spec.dest = contentSize_;
    spec.color = col;
    spec.program = program_;
    if (bar_) detail::drawPicture(renderer, world, bar_, spec);
    if (progress_) {
        spec.clipTo = f;
        detail::drawPicture(renderer, world, progress_, spec);
    }
    // A dimmed slider without a disabled picture falls through to the pressed or normal ball.
    Sprite* ball = !bright_ && ballDisabled_ ? ballDisabled_ : highlighted_ && ballPressed_ ? ballPressed_ : ballNormal_;
    if (ball) {
        const Size bs = detail::pictureSize(ball);
        const Vec2 c{contentSize_.width * f, contentSize_.height * 0.5f};
        // Centres the ball on the fill's end: at a quarter of a 200x10 bar a 30x30 ball is centred
        // on (50, 5), so its corner goes to (35, -10).
        const AffineTransform at = world.concat({1, 0, 0, 1, c.x - bs.width * 0.5f, c.y - bs.height * 0.5f});
        detail::DrawSpec b;
        b.dest = bs;
        b.color = col;
        b.program = program_;
        detail::drawPicture(renderer, at, ball, b);
    }
}

}  // namespace eng::ui
