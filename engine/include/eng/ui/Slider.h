// A horizontal slider: bar, progress bar and a ball with three pictures. Percent runs 0 at the left
// to the maximum (100) at the right; rotate it by 90 degrees for a vertical slider (0 at the top).
#pragma once
#include <functional>
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    ~Slider() override;
    bool init() override;

    bool loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..max. Setting it in code does not call the listener.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return maxPercent_; }

    // ON_PERCENTAGE_CHANGED whenever a touch changes the percent (pressing on the bar jumps there).
    void addEventListener(const ccSliderCallback& callback) { sliderCallback_ = callback; }

    // The percent a world point on the bar stands for.
    int percentForWorldPoint(const Vec2& worldPoint) const;

    Size getVirtualRendererSize() const override;
    // The bar, widened to the ball's height so a thin bar is still easy to catch.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    Slider();
    void setPercentFromTouch(const Vec2& worldPoint);
    void emit(EventType type);

    Sprite* bar_ = nullptr;       // retained; drawn, never children
    Sprite* progress_ = nullptr;
    Sprite* ballNormal_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;
    int percent_ = 0;
    int maxPercent_ = 100;
    ccSliderCallback sliderCallback_;
};

}  // namespace eng::ui
