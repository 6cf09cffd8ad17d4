// UI widgets: nodes that take touches through their own one-touch listener, with a hit test against
// their content size and every clipping ancestor. Widgets built from layout files live in eng::ui.
#pragma once
#include <functional>
#include <string>

#include "eng/Event.h"
#include "eng/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
}

namespace eng::ui {

// Where a picture comes from: a frame of a loaded sprite sheet, or a file through the search paths.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // A disabled widget (or one with a disabled widget ancestor) takes no touches; it also shows
    // its disabled look (setBright(false)).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Normal versus disabled look, without changing whether touches are taken.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look; true while a claimed touch is over the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // Registers (or removes) the widget's touch listener. Off by default, except for buttons,
    // sliders and scroll views.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A claimed touch is not offered to widgets below (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // When set, touch phases are also handed to the enclosing widgets (scroll views use them to
    // scroll while a child is pressed). On by default.
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
    // Called on ENDED only.
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

    // World (design) positions of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Whether a world point lies on the widget's content rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping layout above this widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    // The size given by the layout or by code. While "ignore content adapt" is on (the default for
    // pictures and labels), the content size follows the picture or text instead.
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }

    // Touch handlers of the widget's listener; public so enclosing widgets and tests can drive them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Called by a child's touch phase when it propagates (see setPropagateTouchEvents).
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // Set on a layout root by the reader: its timelines are dropped when it goes.
    void setLayoutFile(const std::string& file) { layoutFile_ = file; }
    const std::string& getLayoutFile() const { return layoutFile_; }

protected:
    Widget();
    // The look for the current state; widgets with pictures switch them here.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged() {}
    // The natural size of the picture or text (used while ignoring the custom size).
    virtual Size getVirtualRendererSize() const { return contentSize_; }
    // Re-applies the content size after the picture or text changed.
    void updateContentSizeFromRenderer();
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    bool isAncestorsEnabled() const;
    void updateBrightState();

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool ignoreSize_ = false;
    Size customSize_;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained while touch is enabled
    std::string layoutFile_;
};

// Searches of a widget tree (the root included), depth first in child order.
class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

}  // namespace eng::ui
