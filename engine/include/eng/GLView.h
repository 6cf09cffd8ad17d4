// The drawing surface: window size in pixels, design resolution and its policy, input conversion.
// Platform backends (desktop window, headless off-screen surface) derive from it.
#pragma once
#include <functional>
#include <string>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch to the window
    NO_BORDER,     // fill the window, cropping the design area
    SHOW_ALL,      // the whole design area, aspect kept, letterboxed
    FIXED_HEIGHT,  // design height kept, width follows the window
    FIXED_WIDTH,   // design width kept, height follows the window
};

class GLView : public Ref {
public:
    // Creates a view through the platform's factory (a plain view of that frame size when none is set).
    static GLView* createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor);
    using Factory = std::function<GLView*(const std::string& title, const Rect& rect, float zoom)>;
    static void setFactory(Factory factory);
    static GLView* createPlain(float frameWidth, float frameHeight);

    // Window size in pixels.
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // What part of the design area is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lies in the window (pixels, bottom-left origin).
    const Rect& getViewPortRect() const { return viewport_; }
    // Window pixel (top-left origin) to design units.
    Vec2 screenToDesign(const Vec2& pixel) const;
    // Whether a window pixel (top-left origin) lies on the design area rather than on a bar.
    bool isOnDesignArea(const Vec2& pixel) const;
    // screenToDesign held to the design area's edges.
    Vec2 screenToDesignClamped(const Vec2& pixel) const;

    const std::string& getTitle() const { return title_; }

protected:
    GLView() = default;
    void updateDesignResolution();

    std::string title_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace eng
