// Layers: full-screen nodes that can take keys and accelerometer samples; LayerColor fills a colour.
#pragma once
#include "eng/Event.h"
#include "eng/Node.h"

namespace eng {

class EventListenerKeyboard;
class EventListenerAcceleration;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // While enabled (and the layer is running), key presses and releases reach onKeyPressed/Released.
    virtual void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }
    virtual void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelListener_ != nullptr; }

    virtual void onKeyPressed(EventKeyboard::KeyCode code, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode code, Event* event);
    virtual void onAcceleration(Acceleration* acc, Event* event);

protected:
    Layer();
    EventListenerKeyboard* keyboardListener_ = nullptr;    // retained
    EventListenerAcceleration* accelListener_ = nullptr;   // retained
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidthAndHeight(float w, float h);
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    LayerColor();
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
