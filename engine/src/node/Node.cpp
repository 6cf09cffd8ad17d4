// Scene-graph node: hierarchy with lazily sorted z-order, transforms, cascading appearance and the
// hooks into the Director's scheduler, action manager and event dispatcher.
#include "eng/Node.h"

#include <algorithm>
#include <cmath>

#include "eng/ActionManager.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/GLProgram.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"

namespace eng {

namespace {
// Global arrival counter: equal z keeps the order children were added (or reordered) in.
uint32_t g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;

// Children live scattered on the heap; asking for a sibling a few places ahead while the current
// one is drawn hides most of the wait for its memory. The hot members sit at the front of a node.
constexpr size_t kPrefetchAhead = 4;
// Touches six steps of 64 bytes, the first 384 bytes of the node. A prefetch is only a hint and
// changes no state.
inline void prefetchNode(const Node* n) {
    const char* p = reinterpret_cast<const char*>(n);
    for (int line = 0; line < 6; ++line) __builtin_prefetch(p + line * 64);
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    Node* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool Node::init() { return true; }

// Children that someone else retains outlive this node, so each loses its parent pointer before
// the list's reference is dropped. No exit callbacks or cleanup are run on them from here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    if (program_) program_->release();
    // Nothing may keep calling into a node that is gone.
    Director* d = Director::getInstance();
    if (d->getActionManager()) d->getActionManager()->removeAllActionsFromTarget(this);
    if (d->getScheduler()) d->getScheduler()->unscheduleAllForTarget(this);
    if (d->getEventDispatcher()) d->getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- hierarchy -----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        ENG_ASSERT_LINE();
        return;
    }
    addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        ENG_ASSERT_LINE();
        return;
    }
    // Set before the child is attached, so its onEnter already sees the new tag. A child that has
    // a parent keeps its old tag, because the add is refused below.
    if (!child->parent_ && child != this) child->tag_ = tag;
    addChild(child, localZOrder, child->name_);
}

// The other addChild overloads end here. The order matters: checks first, then the name, the list,
// the inherited opacity and colour, and last the enter callbacks, which therefore see a fully
// attached child.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        ENG_ASSERT_LINE();
        return;
    }
    if (child->parent_) {
        ENG_LOGE("Node", "addChild: the node already has a parent");
        return;
    }
    // Starting at this node also catches an attempt to add a node to itself.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {  // would make a cycle that visit and search could never leave
            ENG_LOGE("Node", "addChild: a node cannot be its own descendant");
            return;
        }
    }
    // The overloads without a name pass the child's own name_ by reference; comparing addresses
    // skips that self-assignment.
    if (&name != &child->name_) child->name_ = name;
    insertChild(child, localZOrder);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // A parent that is already running has had its own enter callbacks, so the child gets both at
    // once. Otherwise the child waits for the parent's onEnter to reach it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The list owns one reference to each child, taken here and dropped on removal or in the
// destructor. No checks are made: the caller must have ruled out null, a present parent and
// cycles.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_arrival;
    child->markTransformDirty();
    // Appending keeps the order unless the last child has a higher z. After z values 0 and 5,
    // adding another 5 needs no sort, as its arrival number is higher, while adding 3 sets the
    // flag.
    if (!children_.empty() && (children_.back()->localZOrder_ > z)) reorderDirty_ = true;
    children_.push_back(child);
    ++s_graphVersion;
}

void Node::detachChild(Node* child, size_t index, bool doCleanup) {
    (void)index;
    child->retain();  // keep it alive through its exit callbacks
    // Exit callbacks run while the child is still in the list and parent_ is set, so they can
    // still reach the parent and the scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and scheduled callbacks stay registered, paused by onExit, and go
    // on when the node enters a running tree again.
    if (doCleanup) child->cleanup();
    // Callbacks may have changed the list; look the child up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        ++s_graphVersion;
        child->parent_ = nullptr;
        // 255 is the neutral parent value: a child with opacity 200 that showed 100 under a parent
        // at 128 shows 200 again.
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    // Drops the guard taken at the top and may delete the child. If a callback had already removed
    // it, the lookup failed and this is the only release made here.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> kids;
    // With the list emptied first, callbacks that add or remove children cannot disturb the loop.
    // Until its turn each child is kept alive by the reference the list held, and a removeChild on
    // it finds nothing and returns, so that reference is not dropped twice.
    kids.swap(children_);
    ++s_graphVersion;
    for (Node* child : kids) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    reorderDirty_ = false;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and does not sort first, so among equal tags the first in the
// list's present order wins. INVALID_TAG marks an untagged node and matches nothing.
Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Depth first: the whole subtree of one child is searched before its next sibling, so a deep match
// under the first child beats a direct child further on. The node itself is not tested.
Node* Node::findDescendantByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : getChildren()) {
        if (c->name_ == name) return c;
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

// Sorts on demand, hence the const_cast. The result is the live list, not a copy: adding or
// removing children while iterating over it invalidates the iteration.
const std::vector<Node*>& Node::getChildren() const {
    const_cast<Node*>(this)->sortAllChildren();
    return children_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root of the tree counts as the scene only if it is one; a detached subtree gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// With a parent the change goes through reorderChild, so that the parent knows its list needs
// sorting. Without one the value is just stored, and addChild(child) uses it later.
void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after siblings of equal z. This holds even if z is
    // unchanged, so a direct call can bring a node to the front of its z level, whereas
    // setLocalZOrder returns early.
    child->orderOfArrival_ = ++g_arrival;
    reorderDirty_ = true;
    ++s_graphVersion;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // std::sort is not stable, so the arrival number has to break ties between equal z values.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::setUserObject(Ref* object) {
    // Retaining first matters when the same object is set again: releasing it first could destroy
    // it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- transform -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

// Turns the fractional anchor into node units: (0.5, 0.5) of a 100x40 node is (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}
void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

// The box is in the parent's coordinates and covers this node's own content size; children that
// stick out are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

namespace {
// Scale, then rotate (clockwise, y up) about the anchor, then move the anchor to `position`.
// Unrotated nodes (most of them) skip the trigonometry. Inline so that visit computes it in place.
inline AffineTransform nodeToParent(Vec2 position, Vec2 anchor, Size size, float scaleX, float scaleY,
                                    float rotation, bool ignoreAnchor) {
    AffineTransform t;
    if (rotation == 0.f) {
        // The same products as below with cos 1 and sin 0, signed zeros included.
        t.a = scaleX;
        t.b = -0.f * scaleX;
        t.c = 0.f * scaleY;
        t.d = scaleY;
    } else {
        // At 90 degrees with scale 1 the cosine is about 0 and the sine 1, which sends (1, 0) to
        // (0, -1): a clockwise turn with y up.
        float rad = rotation * kPi / 180.f;
        float c = std::cos(rad), s = std::sin(rad);
        t.a = c * scaleX;
        t.b = -s * scaleX;
        t.c = s * scaleY;
        t.d = c * scaleY;
    }
    const float apx = anchor.x * size.width, apy = anchor.y * size.height;
    float px = position.x, py = position.y;
    if (ignoreAnchor) px += apx, py += apy;
    // The translation is chosen so that the anchor lands on (px, py). For position (100, 50), size
    // 40x20, anchor (0.5, 0.5) and scale 2, tx = 100 - 2 * 20 = 60 and ty = 50 - 2 * 10 = 30, and
    // the anchor (20, 10) maps back to (100, 50).
    t.tx = px - (t.a * apx + t.c * apy);
    t.ty = py - (t.b * apx + t.d * apy);
    return t;
}
}  // namespace

// Setters only mark the transform dirty, so several changes in a row cost one computation here or
// in visit. A new setter for a value that nodeToParent reads must set the flag too, or the old
// matrix stays in use.
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const AffineTransform t =
        nodeToParent(position_, anchorPoint_, contentSize_, scaleX_, scaleY_, rotation_, ignoreAnchor_);
    transform_ = t;
    transformDirty_ = false;
    return t;  // the local copy: reading the member back just after the store would stall
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied to a point first and
    // the root's last. The result is not cached: every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the bottom left corner: for a 100x40 node anchored at its
// centre, node point (50, 20) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- appearance ----------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    ++s_graphVersion;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // Only a parent that cascades counts; otherwise 255 leaves the node's own opacity unchanged.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

// The set value stays in realOpacity_, so repeated fades of a parent lose no precision: 200 under
// 128 shows 200 * 128 / 255 = 100, and under 255 it shows 200 again. The walk stops at a node that
// does not cascade.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = uint8_t(unsigned(realOpacity_) * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Works per channel like the opacity, with white as the neutral parent colour.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r = uint8_t(unsigned(realColor_.r) * parentColor.r / 255);
    displayedColor_.g = uint8_t(unsigned(realColor_.g) * parentColor.g / 255);
    displayedColor_.b = uint8_t(unsigned(realColor_.b) * parentColor.b / 255);
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Children show their own opacity alone when the cascade is off.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

void Node::setProgram(GLProgram* program) {
    if (program) program->retain();
    if (program_) program_->release();
    program_ = program;
}

// --- drawing -------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    // Read before the flag is cleared below, so the children are told of a change here as well as
    // one further up.
    bool dirty = parentDirty || transformDirty_;
    AffineTransform local = transform_;
    if (transformDirty_) {
        local = nodeToParent(position_, anchorPoint_, contentSize_, scaleX_, scaleY_, rotation_, ignoreAnchor_);
        transform_ = local;
        transformDirty_ = false;
    }
    const AffineTransform world = parentTransform.concat(local);
    if (children_.empty()) {  // leaves (most sprites) draw and are done
        draw(renderer, world);
        return;
    }
    // The order of walkDrawOrder, with prefetching and a list that may change while drawing.
    if (reorderDirty_) sortAllChildren();
    size_t i = 0;
    // Children with negative z come first in the sorted list and are drawn before this node, so
    // they lie behind it. The count relies on the sort just above.
    const size_t n = children_.size(), below = childrenBelowZero();
    for (size_t k = 0; k < kPrefetchAhead && k < n; ++k) prefetchNode(children_[k]);
    for (; i < below; ++i) {
        if (i + kPrefetchAhead < n) prefetchNode(children_[i + kPrefetchAhead]);
        children_[i]->visit(renderer, world, dirty);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        // The list may change while drawing (a child removed from within draw): check it each time.
        if (i + kPrefetchAhead < children_.size()) prefetchNode(children_[i + kPrefetchAhead]);
        children_[i]->visit(renderer, world, dirty);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- life cycle ----------------------------------------------------------------------------------

namespace {
// Calls `fn` on a retained snapshot of the children, skipping any that left meanwhile.
template <class Fn>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    std::vector<Node*> snapshot(children);
    // All are retained before the first callback runs, since a callback may remove and release a
    // sibling that is still to come.
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot)
        if (c->getParent() == parent) fn(c);
    for (Node* c : snapshot) c->release();
}
}  // namespace

void Node::onEnter() {
    if (running_) return;
    // Set before the children are walked: a child added from a callback then gets its onEnter from
    // addChild, as it is missing from the snapshot. The check above makes a second call do
    // nothing.
    running_ = true;
    resume();
    forEachChildSafely(this, children_, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(this, children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

// Mirrors onEnter, and also goes from parent to children: by the time a child exits, this node is
// paused and no longer running.
void Node::onExit() {
    if (!running_) return;
    pause();
    running_ = false;
    forEachChildSafely(this, children_, [](Node* c) { c->onExit(); });
}

// Runs on the whole subtree, whether or not it is running, and removes actions and callbacks for
// good, unlike pause.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(this, children_, [](Node* c) { c->cleanup(); });
}

// --- actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_ASSERT_LINE();
        return nullptr;
    }
    // An action given to a node that is not running is added paused; the resume in onEnter starts
    // it.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ----------------------------------------------------------------------------------

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // Starts paused outside a running tree, as actions do. The key names the callback within this
    // node and is what unschedule and isScheduled look up.
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

// A repeat count of 0 means no further calls after the first.
void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
    // Removing everything for the target also takes out the per-frame update, so the flag has to
    // follow.
    updateScheduled_ = false;
}

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdate(this, 0, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

// Stops callbacks, actions and listeners of this node alone. Children are not touched; onEnter and
// onExit reach them by calling each child in turn.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace eng
