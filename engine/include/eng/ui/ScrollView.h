// A clipping view over a larger inner container that the finger drags. Children added to the
// scroll view go into the inner container. The container's position is its bottom-left corner in
// the view: y = -(container height - view height) shows the top, y = 0 the bottom.
// Bounce lets a drag go past the ends and springs back; inertia keeps a flung container moving.
#pragma once
#include <functional>
#include <vector>

#include "eng/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,      // 0: reached the top end
        SCROLL_TO_BOTTOM,   // 1
        SCROLL_TO_LEFT,     // 2
        SCROLL_TO_RIGHT,    // 3
        SCROLLING,          // 4: the container moved
        BOUNCE_TOP,         // 5: springing back from past an end
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,    // 9: any move, by touch, jump or automatic scroll
        SCROLLING_BEGAN,    // 10: a drag started moving the container
        SCROLLING_ENDED,    // 11: the drag let go
        AUTOSCROLL_ENDED,   // 12: an automatic scroll (inertia, bounce, scrollTo) arrived
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;

    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the view; the top edge stays where it was (as the finger sees it).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Moves the container, clamped to the scroll range; fires SCROLLING and CONTAINER_MOVED.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // Percent 0 is the top (vertical) or the left (horizontal), 100 the bottom or the right.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // The same, moving there over `seconds` (eased out when attenuated).
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToLeft(float seconds, bool attenuated = true);
    void scrollToRight(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    // Where the container is now, as percents (0 top/left .. 100 bottom/right; 0 when nothing scrolls).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(const ccScrollViewCallback& callback) { scrollCallback_ = callback; }

    // Children go to (and come from) the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    void removeChildByName(const std::string& name, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Shadow Node's lookups so a scroll view answers for its container's children.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;

    void setContentSize(const Size& size) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;

    // A drag this long (design units) takes the touch from the pressed child and scrolls.
    static constexpr float kChildFocusCancelOffset = 5.f;

protected:
    ScrollView();
    // Bounds of the container's position: min is the most negative (top / right shown).
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    void moveInner(const Vec2& delta, bool byTouch);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    void handlePress(const Vec2& worldPoint);
    void handleMove(const Vec2& worldPoint);
    void handleRelease(const Vec2& worldPoint);
    void emit(EventType type);
    Vec2 clampToRange(const Vec2& p) const;
    Vec2 outOfBounds(const Vec2& p) const;

    Layout* inner_ = nullptr;  // a real child
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    ccScrollViewCallback scrollCallback_;

    bool dragging_ = false;
    bool scrolledByDrag_ = false;
    Vec2 lastTouch_, pressTouch_;
    std::vector<std::pair<float, Vec2>> recentMoves_;  // (time, delta) of the last moves, for inertia
    float clock_ = 0;

    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoTime_ = 0, autoDuration_ = 0;
    bool autoAttenuated_ = true;
    bool autoIsBounce_ = false;
    Vec2 inertiaVelocity_;
    bool inertiaActive_ = false;
};

}  // namespace eng::ui
