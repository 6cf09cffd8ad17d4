// A progress bar: the part of its picture from one end up to the percent is drawn.
#pragma once
#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };  // LEFT: fills from the left edge

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);
    ~LoadingBar() override;
    bool init() override;

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    LoadingBar();

    Sprite* picture_ = nullptr;  // retained; drawn, never a child
    Direction direction_ = Direction::LEFT;
    float percent_ = 0;
};

}  // namespace eng::ui
