// Layers take key presses and accelerometer samples through listeners bound to themselves, so the
// dispatcher's scene-graph rules (running, visible, not paused) apply to them too.
#include "eng/Layer.h"

#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"

namespace eng {

Layer::Layer() = default;

// Both listeners hold lambdas that capture this, so they are taken off the dispatcher and released
// here, before the object they call into is gone.
Layer::~Layer() {
    setKeyboardEnabled(false);
    setAccelerometerEnabled(false);
}

// A failed init deletes the half-built layer and gives the caller null. On success the autorelease
// pool takes over the reference, so a caller that keeps the layer must retain it or add it to a
// parent.
Layer* Layer::create() {
    Layer* l = new Layer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position now places the bottom left corner, while scale and rotation still pivot on the
    // centre: a 480x320 layer at (0, 0) gets its anchor moved to (240, 160) and so covers (0, 0)
    // to (480, 320).
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) return;
    if (!enabled) {
        // The layer's own reference keeps the listener alive through this call, so the release has
        // to come after it.
        getEventDispatcher()->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
        return;
    }
    keyboardListener_ = EventListenerKeyboard::create();
    keyboardListener_->retain();
    keyboardListener_->onKeyPressed = [this](EventKeyboard::KeyCode c, Event* e) { onKeyPressed(c, e); };
    keyboardListener_->onKeyReleased = [this](EventKeyboard::KeyCode c, Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == isAccelerometerEnabled()) return;
    if (!enabled) {
        getEventDispatcher()->removeEventListener(accelListener_);
        accelListener_->release();
        accelListener_ = nullptr;
        return;
    }
    accelListener_ = EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    accelListener_->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(accelListener_, this);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}
void Layer::onAcceleration(Acceleration*, Event*) {}

// --- LayerColor ----------------------------------------------------------------------------------

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    // Alpha is kept as the node's opacity, so a parent's cascading opacity scales it too.
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    const float w = contentSize_.width, h = contentSize_.height;
    const uint8_t a = displayedOpacity_;
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, a};
    // Premultiplied blending adds the source colour as it stands, so the colour must already carry
    // its alpha: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
    if (blend_.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        c.r = uint8_t(unsigned(c.r) * a / 255);
        c.g = uint8_t(unsigned(c.g) * a / 255);
        c.b = uint8_t(unsigned(c.b) * a / 255);
    }
    Quad q;
    // The corners are moved to world space here, so a rotated or scaled layer needs no matrix in
    // the render state.
    q.bl = {world.apply(Vec2(0, 0)), c, 0, 0};
    q.br = {world.apply(Vec2(w, 0)), c, 0, 0};
    q.tl = {world.apply(Vec2(0, h)), c, 0, 0};
    q.tr = {world.apply(Vec2(w, h)), c, 0, 0};
    RenderState state;
    state.texture = nullptr;
    state.program = program_;
    state.blend = blend_;
    renderer.drawQuads(&q, 1, state);
}

}  // namespace eng
