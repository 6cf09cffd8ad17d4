/*
 * Scrolls a container, inner_, behind a clipped view. Its position runs from minPosition, which is
 * zero or negative, up to zero; the lowest y shows the top of the content and y = 0 the bottom.
 * Touches arrive through handlePress, handleMove and handleRelease, and a release may start a
 * bounce-back or a fling, which update then advances frame by frame. Drags, jumps, flings and
 * plain automatic scrolls go through moveInner, which applies the direction and the limits and
 * reports the events.
 */
#include "eng/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/Easing.h"

namespace eng::ui {

namespace {
constexpr float kBounceSeconds = 0.3f;
constexpr float kInertiaWindow = 0.1f;     // seconds of recent moves that give the fling speed
constexpr float kInertiaMinSpeed = 60.f;   // design units per second
constexpr float kInertiaFriction = 3.f;    // per second: speed falls to 5 % in one second
// At 60 frames a second this takes about a third of the speed in each frame, as exp(-25/60) is
// 0.66.
constexpr float kOvershootFriction = 25.f; // past an end the fling dies quickly
}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    clipping_ = true;
    inner_ = Layout::create();
    if (!inner_) return false;
    inner_->setAnchorPoint({0, 0});
    inner_->setPosition(0, 0);
    // Qualified: the unqualified overloads end in this class's, which forward to the container.
    Node::addChild(inner_, 1, std::string());
    setTouchEnabled(true);
    // Flings, bounces and timed scrolls advance only in update, and so does the clock that times
    // the moves.
    scheduleUpdate();
    return true;
}

void ScrollView::setDirection(Direction d) { direction_ = d; }

// --- container geometry ---------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// A view 400 high over a container 1000 high gives -600. The cap at zero keeps the range valid for
// clamping when the container is no larger than the view.
Vec2 ScrollView::minPosition() const {
    const Size& is = inner_->getContentSize();
    return {std::min(0.f, contentSize_.width - is.width), std::min(0.f, contentSize_.height - is.height)};
}

Vec2 ScrollView::maxPosition() const { return {0, 0}; }

Vec2 ScrollView::clampToRange(const Vec2& p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

// The sign tells which end was passed: positive y is past the bottom end, negative y past the top,
// positive x past the left and negative x past the right.
Vec2 ScrollView::outOfBounds(const Vec2& p) const { return p - clampToRange(p); }

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The guard covers a call before init has made the container. Setting its own size again
    // widens it to the new view if needed and brings its position back into range.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = contentSize_;
    // The container is never smaller than the view. With a view 400 high, a container growing from
    // 600 to 1000 while at y = -200 moves to -200 + 600 - 1000 = -600, so the top stays in sight.
    const Size s{std::max(size.width, view.width), std::max(size.height, view.height)};
    const Vec2 old = inner_->getPosition();
    const float oldHeight = inner_->getContentSize().height;
    // The size must change before the position, because clampToRange works out its limits from it.
    inner_->setContentSize(s);
    // Keep the container's top edge where it was, so growing it reveals more below.
    inner_->setPosition(clampToRange({old.x, old.y + oldHeight - s.height}));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    const Vec2 p = clampToRange(position);
    if (p == inner_->getPosition()) return;
    moveInner(p - inner_->getPosition(), false);
}

// Takes a step rather than a target, so that the axes the direction excludes can simply be
// dropped. A step that ends where it began sends no events.
void ScrollView::moveInner(const Vec2& deltaIn, bool byTouch) {
    Vec2 delta = deltaIn;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::NONE) delta = {0, 0};
    const Vec2 from = inner_->getPosition();
    Vec2 to = from + delta;
    if (!bounce_) {
        to = clampToRange(to);
    } else {
        // Past an end a drag moves the container at half speed, at most half the view further.
        if (byTouch) {
            const Vec2 was = outOfBounds(from), now = outOfBounds(to);
            // With the end at 0, a drag from 10 to 30 past it is cut by half of 20 and lands at
            // 20. Dragging back towards the range isn't slowed.
            auto resist = [](float& t, float w, float n) {
                // Only the part that goes further out on the same side is halved.
                if (std::fabs(n) > std::fabs(w) && (w == 0 || (n > 0) == (w > 0))) t -= (n - w) * 0.5f;
            };
            resist(to.x, was.x, now.x);
            resist(to.y, was.y, now.y);
        }
        const Vec2 lo = minPosition(), hi = maxPosition();
        const float mx = contentSize_.width * 0.5f, my = contentSize_.height * 0.5f;
        // This limit also holds for flings, which reach this point without the drag resistance.
        to.x = std::clamp(to.x, lo.x - mx, hi.x + mx);
        to.y = std::clamp(to.y, lo.y - my, hi.y + my);
    }
    if (to == from) return;
    inner_->setPosition(to);
    // A callback may drop the last outside reference to this view, and members are still read
    // after the events below.
    RefPtr<ScrollView> keep(this);
    emit(EventType::SCROLLING);
    emit(EventType::CONTAINER_MOVED);
    // Read after the callbacks, since one of them may have resized the container.
    const Vec2 lo = minPosition();
    const bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    const bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    if (vertical && to.y != from.y) {
        // The end events mark a crossing, not a state: with a minimum of -600, going from -590 to
        // -605 sends one, and moving on to -620 sends none.
        if (to.y <= lo.y && from.y > lo.y) emit(EventType::SCROLL_TO_TOP);
        if (to.y >= 0 && from.y < 0) emit(EventType::SCROLL_TO_BOTTOM);
    }
    if (horizontal && to.x != from.x) {
        if (to.x >= 0 && from.x < 0) emit(EventType::SCROLL_TO_LEFT);
        if (to.x <= lo.x && from.x > lo.x) emit(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::emit(EventType type) {
    // Calling a copy keeps the function alive even if the callback replaces scrollCallback_ while
    // it runs.
    if (auto cb = scrollCallback_) cb(this, type);
}

// --- jumps and automatic scrolls -------------------------------------------------------------------

namespace {
// Turns a percentage into a fraction from 0 to 1, with NaN counted as 0 so it can't reach a
// position.
float pct(float p) { return p == p ? std::clamp(p, 0.f, 100.f) / 100.f : 0.f; }
}  // namespace

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll still running would pull the container away again in the next update.
    stopAutoScroll();
    const Vec2 p = inner_->getPosition();
    // Percent counts down from the top, where y is lowest, hence the inversion: with a minimum of
    // -600, 25 percent gives -600 * 0.75 = -450. The horizontal counterpart needs none, because x
    // = 0 is the left end.
    setInnerContainerPosition({p.x, minPosition().y * (1.f - pct(percent))});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const Vec2 p = inner_->getPosition();
    setInnerContainerPosition({minPosition().x * pct(percent), p.y});
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    const Vec2 lo = minPosition();
    setInnerContainerPosition({lo.x * pct(percent.x), lo.y * (1.f - pct(percent.y))});
}

void ScrollView::scrollToTop(float s, bool a) { scrollToPercentVertical(0, s, a); }
void ScrollView::scrollToBottom(float s, bool a) { scrollToPercentVertical(100, s, a); }
void ScrollView::scrollToLeft(float s, bool a) { scrollToPercentHorizontal(0, s, a); }
void ScrollView::scrollToRight(float s, bool a) { scrollToPercentHorizontal(100, s, a); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const Vec2 p = inner_->getPosition();
    // No stop is needed first, as startAutoScroll replaces whatever scroll or fling is running.
    startAutoScroll({p.x, minPosition().y * (1.f - pct(percent))}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 p = inner_->getPosition();
    startAutoScroll({minPosition().x * pct(percent), p.y}, seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    const Vec2 lo = minPosition();
    startAutoScroll({lo.x * pct(percent.x), lo.y * (1.f - pct(percent.y))}, seconds, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    inertiaActive_ = false;
    // Callers that want a bounce must set this flag after the call, not before it.
    autoIsBounce_ = false;
    // Without a usable duration the move happens at once and the end is reported before returning,
    // which also keeps a zero out of the division in update.
    if (!(seconds > 0)) {  // also NaN
        autoScrolling_ = false;
        moveInner(target - inner_->getPosition(), false);
        emit(EventType::AUTOSCROLL_ENDED);
        return;
    }
    autoScrolling_ = true;
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoTime_ = 0;
    autoDuration_ = seconds;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
    inertiaActive_ = false;
}

float ScrollView::getScrolledPercentVertical() const {
    const float lo = minPosition().y;
    // Content that fits the view has no range, so it reports 0 and the division by zero is
    // avoided.
    if (lo >= 0) return 0;
    // The inverse of the jump: with a minimum of -600, y = -450 gives (1 - 0.75) * 100 = 25.
    return std::clamp((1.f - inner_->getPosition().y / lo) * 100.f, 0.f, 100.f);
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float lo = minPosition().x;
    if (lo >= 0) return 0;
    return std::clamp(inner_->getPosition().x / lo * 100.f, 0.f, 100.f);
}

void ScrollView::update(float dt) {
    // Summed frame time is the time base for recentMoves_, so moves that arrive within one frame
    // share a time stamp.
    clock_ += dt;
    if (autoScrolling_) {
        autoTime_ += dt;
        const float f = std::min(1.f, autoTime_ / autoDuration_);
        const float e = autoAttenuated_ ? tween::ease(tween::EaseType::CubicOut, f) : f;
        // Each position is worked out from the start point, not from the previous frame, so
        // rounding doesn't build up and f = 1 lands on the target.
        const Vec2 want = autoStart_ + (autoTarget_ - autoStart_) * e;
        // Bounce-backs come from past the ends, where a plain move would be clamped.
        if (autoIsBounce_) {
            // Going round moveInner also means that a bounce-back sends no SCROLL_TO events.
            inner_->setPosition(want);
            emit(EventType::SCROLLING);
            emit(EventType::CONTAINER_MOVED);
        } else {
            moveInner(want - inner_->getPosition(), false);
        }
        if (f >= 1.f) {
            // Both flags are cleared before the event, so a callback can start the next scroll and
            // have it last.
            autoScrolling_ = false;
            autoIsBounce_ = false;
            emit(EventType::AUTOSCROLL_ENDED);
        }
        // A timed scroll takes the whole frame; a fling is not advanced beside it.
        return;
    }
    if (inertiaActive_) {
        const Vec2 before = inner_->getPosition();
        moveInner(inertiaVelocity_ * dt, false);
        const bool out = outOfBounds(inner_->getPosition()) != Vec2();
        const float friction = out ? kOvershootFriction : kInertiaFriction;
        // Exponential decay makes two half steps slow the fling as much as one full step, whatever
        // the frame rate.
        inertiaVelocity_ = inertiaVelocity_ * std::exp(-friction * dt);
        // With bounce_ off, the clamp holds the container at an end while speed remains; an
        // unchanged position ends the fling there at once.
        const bool stuck = inner_->getPosition() == before;
        if (inertiaVelocity_.length() < 10.f || stuck) {
            inertiaActive_ = false;
            // A fling that stops past an end becomes a bounce-back, and AUTOSCROLL_ENDED then
            // waits until that has finished.
            if (outOfBounds(inner_->getPosition()) != Vec2()) {
                startAutoScroll(clampToRange(inner_->getPosition()), kBounceSeconds, true);
                autoIsBounce_ = true;
            } else {
                emit(EventType::AUTOSCROLL_ENDED);
            }
        }
    }
}

// --- touches --------------------------------------------------------------------------------------

void ScrollView::handlePress(const Vec2& worldPoint) {
    // Pressing catches a moving container and holds it where it is.
    stopAutoScroll();
    dragging_ = true;
    scrolledByDrag_ = false;
    lastTouch_ = pressTouch_ = worldPoint;
    // Moves of an earlier drag must not count towards the speed of this one.
    recentMoves_.clear();
}

void ScrollView::handleMove(const Vec2& worldPoint) {
    if (!dragging_) return;
    // Both points are converted before subtracting, so the step is in the view's own units and
    // follows the finger even when the view is scaled.
    const Vec2 delta = convertToNodeSpace(worldPoint) - convertToNodeSpace(lastTouch_);
    lastTouch_ = worldPoint;
    if (delta == Vec2()) return;
    if (!scrolledByDrag_) {
        // Set on the first real movement, so SCROLLING_BEGAN is sent once per drag and a still
        // press sends nothing.
        scrolledByDrag_ = true;
        emit(EventType::SCROLLING_BEGAN);
    }
    moveInner(delta, true);
    // The finger's own step is kept, not the distance the container moved after resistance and
    // clamping.
    recentMoves_.push_back({clock_, delta});
    if (recentMoves_.size() > 16) recentMoves_.erase(recentMoves_.begin());
}

void ScrollView::handleRelease(const Vec2& worldPoint) {
    if (!dragging_) return;
    // The last stretch has to be applied while dragging_ is still set, or handleMove would ignore
    // it.
    handleMove(worldPoint);
    dragging_ = false;
    RefPtr<ScrollView> keep(this);
    if (scrolledByDrag_) emit(EventType::SCROLLING_ENDED);
    const Vec2 pos = inner_->getPosition();
    const Vec2 out = outOfBounds(pos);
    if (out != Vec2()) {
        startAutoScroll(clampToRange(pos), kBounceSeconds, true);
        // Must follow startAutoScroll, which clears the flag; otherwise update would take the
        // plain path through moveInner.
        autoIsBounce_ = true;
        // With a minimum of -600, y = 40 leaves out.y at 40 and reports the bottom, while y = -630
        // leaves -30 and reports the top.
        if (out.y > 0) emit(EventType::BOUNCE_BOTTOM);
        if (out.y < 0) emit(EventType::BOUNCE_TOP);
        if (out.x > 0) emit(EventType::BOUNCE_LEFT);
        if (out.x < 0) emit(EventType::BOUNCE_RIGHT);
        return;
    }
    if (!inertia_ || recentMoves_.empty()) return;
    // Speed over the last moves; moves of one frame count as one frame long.
    Vec2 sum;
    float first = clock_;
    for (const auto& [t, d] : recentMoves_) {
        // Older moves are left out, so a finger that rests before lifting starts no fling.
        if (clock_ - t > kInertiaWindow) continue;
        sum += d;
        first = std::min(first, t);
    }
    // Moves adding up to 30 units since 0.05 seconds ago give 600 units per second. If they all
    // share the current time stamp, the lower bound of one frame prevents a division by zero.
    const float span = std::max(clock_ - first, 1.f / 60.f);
    const Vec2 v = sum / span;
    if (v.length() >= kInertiaMinSpeed) {
        inertiaVelocity_ = v;
        inertiaActive_ = true;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // The base class may refuse the touch, and then no drag begins.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touchBeganPosition_);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touchMovePosition_);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touchEndPosition_);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch ends like a lifted one, so a container dragged past an end still bounces
    // back.
    handleRelease(touchEndPosition_);
}

// Handles touches that began on a child widget. The press is recorded at once, but the container
// stays still until the finger has gone far enough to count as a drag.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || direction_ == Direction::NONE) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    const Vec2 p = touch->getLocation();
    switch (event) {
        case TouchEventType::BEGAN:
            handlePress(p);
            break;
        case TouchEventType::MOVED:
            // Past a few units the drag belongs to the scroll view: the child lets go (it ends cancelled).
            if ((sender->getTouchBeganPosition() - p).length() > kChildFocusCancelOffset) {
                sender->setHighlighted(false);
                // lastTouch_ is still the press point on the first call, so the container catches
                // up with the distance covered below the threshold.
                handleMove(p);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            // When no scrolling took place the touch was the child's own, so the drag is dropped
            // without an end event or a fling.
            if (scrolledByDrag_) {
                handleRelease(p);
            } else {
                dragging_ = false;
            }
            break;
    }
}

// --- children live in the container ----------------------------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container itself is a direct child of this view, so the base class has to remove it.
    if (child == inner_)
        Layout::removeChild(child, cleanup);
    else
        inner_->removeChild(child, cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) { inner_->removeChildByTag(tag, cleanup); }
void ScrollView::removeChildByName(const std::string& name, bool cleanup) { inner_->removeChildByName(name, cleanup); }
// Empties the container but keeps it, as the other methods rely on inner_ being there.
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }
Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
// Lists the container's children, so inner_ itself doesn't appear.
const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }
size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }

}  // namespace eng::ui
