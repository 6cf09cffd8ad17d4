/*
 * Gives a node touch handling, a normal, pressed or disabled look, and a size that is either its
 * own or that of its content. A touch listener forwards to the four onTouch handlers; they update
 * the highlight, tell the widget ancestors and then run the user's callbacks. highlighted_ ties
 * these together: it picks the look and, at release, decides between a click and a cancel. The
 * searches at the end find widgets in a subtree by name or tag.
 */
#include "eng/ui/Widget.h"

#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/ui/Layout.h"
#include "eng/ui/Timeline.h"

namespace eng::ui {

Widget::Widget() = default;

Widget::~Widget() {
    if (touchListener_) {
        // The listener's callbacks hold a plain this pointer, so it must be gone before the widget
        // is.
        if (touchListener_->isRegistered()) getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
    if (!layoutFile_.empty()) TimelineManager::getInstance()->forgetRoot(this);
}

Widget* Widget::create() {
    auto* w = new Widget();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Sets both the touch gate and the look. setBright on its own dims the widget but leaves it
// touchable.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateBrightState();
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly; the hooks run only on a real change.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateBrightState();
}

// Dimmed wins over highlighted, so a disabled widget never shows the pressed look.
void Widget::updateBrightState() {
    if (!bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setTouchEnabled(bool enabled) {
    // Prevents a second listener, which would handle each touch twice.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        auto* l = EventListenerTouchOneByOne::create();
        // Own reference, kept because setSwallowTouches and the destructor use the listener later;
        // it is released when touch is turned off.
        l->retain();
        l->setSwallowTouches(swallowTouches_);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
        touchListener_ = l;
    } else if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
        highlighted_ = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered even without a listener, so it can be set before or after enabling touch.
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

// Tests in the node's own space, so position, rotation and scale of the widget and its parents are
// accounted for.
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// Keeps parts cut off by a clipping layout from reacting. Every ancestor is checked, and nodes
// that are not layouts are passed over.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

// Looks at the direct parent only. A plain Node in between gives null, which ends both the enabled
// check and the passing on of touch events there.
Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

bool Widget::isAncestorsEnabled() const {
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}

void Widget::setContentSize(const Size& size) {
    // Stored even while ignored, so it can come back: asking for 100x40 on a widget showing a
    // 64x64 picture keeps 64x64 until ignoreContentAdaptWithSize(false).
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // Turning the custom size on without one keeps the size shown now.
    if (!ignore && customSize_.width <= 0 && customSize_.height <= 0) customSize_ = contentSize_;
    ignoreSize_ = ignore;
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

// For subclasses to call after their picture or text changed; a custom size is left as it is.
void Widget::updateContentSizeFromRenderer() {
    if (ignoreSize_) {
        Node::setContentSize(getVirtualRendererSize());
        onSizeChanged();
    }
}

// --- touch -------------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Set directly, without the hooks. A highlight left from before would otherwise make
    // setHighlighted(true) below return early and skip the pressed look.
    highlighted_ = false;
    touchBeganPosition_ = touch->getLocation();
    const bool hit = isVisibleInTree() && enabled_ && isAncestorsEnabled() && hitTest(touchBeganPosition_) &&
                     isClippingParentContainsPoint(touchBeganPosition_);
    if (!hit) return false;
    RefPtr<Widget> keep(this);  // a callback may remove this widget
    setHighlighted(true);
    if (propagateTouches_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    // Sliding off the widget drops the highlight and sliding back restores it, so the last move
    // settles whether the release is a click.
    setHighlighted(hitTest(touchMovePosition_));
    if (propagateTouches_) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    // Ancestors hear of the release before the highlight is read, so one that clears it on the
    // sender turns the click into a cancel.
    if (propagateTouches_) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    const bool wasHighlighted = highlighted_;
    setHighlighted(false);
    if (wasHighlighted)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    if (propagateTouches_) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
}

// Hands the event up the chain of widget parents. sender stays the widget that was touched,
// however far the event travels.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* p = getWidgetParent()) p->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* p = getWidgetParent()) p->interceptTouchEvent(event, sender, touch);
}

// Callbacks run from copies: a callback may replace the listeners while it runs.
void Widget::pushDownEvent() {
    if (auto cb = touchCallback_) cb(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (auto cb = touchCallback_) cb(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // Both are copied before either runs, so a touch callback that replaces the click listener
    // does not affect this click. ENDED comes before the click.
    auto touch = touchCallback_;
    auto click = clickCallback_;
    if (touch) touch(this, TouchEventType::ENDED);
    if (click) click(this);
}

void Widget::cancelUpEvent() {
    if (auto cb = touchCallback_) cb(this, TouchEventType::CANCELED);
}

// --- searches ------------------------------------------------------------------------------------

namespace {
// Depth-first search that tests a node before its children and returns the first match, which may
// be the start node itself. Nodes that are not widgets cannot match, but their children are still
// searched.
template <class Pred>
Widget* seek(Node* node, const Pred& pred) {
    if (!node) return nullptr;
    auto* w = dynamic_cast<Widget*>(node);
    if (w && pred(w)) return w;
    for (Node* child : node->getChildren())
        if (Widget* found = seek(child, pred)) return found;
    return nullptr;
}
}  // namespace

// Timelines find their widgets this way, so with duplicate names only the first in search order is
// animated.
Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

}  // namespace eng::ui
