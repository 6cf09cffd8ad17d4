// Input routing. The order of scene-graph listeners follows the running scene's draw order (z-sorted,
// invisible subtrees skipped), so it always matches what is on screen. The ordered list of each kind
// is kept until a listener, the scene graph or the running scene changes; a dispatch walks a copy in
// a buffer kept for its nesting depth, so steady input allocates nothing.
// Listeners removed while an event is being delivered stay alive (unregistered) until it is done.
#include "eng/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {

// The dispatcher's whole state. listeners holds one reference per registration, while byNode
// points at the same scene-graph listeners without a reference of its own. add() and remove() must
// change both together, or currentOrder() would miss a listener or hand out a dead one.
struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners;  // retained, in order of registration
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    std::vector<EventListener*> garbage;  // removed during a dispatch; released when it ends
    // How many DepthGuards are alive. Above 0, some caller may be walking a copied list, so
    // remove() parks the listener in garbage instead of releasing it.
    int depth = 0;

    // The ordered listeners of one kind, valid while the versions and the scene are unchanged.
    struct Order {
        std::vector<EventListener*> list;
        uint64_t graphVersion = 0, listenerVersion = 0;
        // Only compared with the running scene, never dereferenced, so it needs no reference.
        const Scene* scene = nullptr;
        bool valid = false;
    };
    std::array<Order, 3> orders;
    uint64_t listenerVersion = 0;
    std::vector<EventListener*> before, after, graph;  // reused while rebuilding an order
    std::deque<std::vector<EventListener*>> snapshots;  // one per dispatch depth; stable addresses
    // Copies a dispatch walks while callbacks may change the originals, one per depth, kept so that
    // a steady stream of input allocates nothing.
    std::deque<std::vector<Touch*>> touchSnapshots;
    std::deque<std::vector<EventListenerTouchOneByOne*>> claimerSnapshots;
    template <class T>
    static std::vector<T>& atDepth(std::deque<std::vector<T>>& pool, int depth) {
        // Depth 1 uses slot 0, depth 2 slot 1; depth 0 shares slot 0. The pool is a deque because
        // growing it at the end leaves references to earlier slots valid, and an outer dispatch
        // may still be walking one of them.
        const size_t at = depth > 0 ? size_t(depth - 1) : 0;
        while (pool.size() <= at) pool.emplace_back();
        return pool[at];
    }

    // A touch some listeners claimed on its began; they alone get its moves and its end.
    struct Claim {
        int id = 0;
        Touch* touch = nullptr;                             // retained
        std::vector<EventListenerTouchOneByOne*> claimers;  // retained, in order of claiming
    };
    // Holds at most one claim per touch id, since beginTouch() cancels an older one before adding.
    // findClaim() relies on this when it returns the first match.
    std::vector<Claim> claims;

    // One waiting input, held by value. kind tells which fields count: code, id and location for a
    // touch, key and pressed for a key, acc for a sample. The others keep their defaults.
    struct Queued {
        enum class Kind { Touch, Key, Accel } kind = Kind::Touch;
        EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
        int id = 0;
        Vec2 location;
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
        bool pressed = false;
        Acceleration acc;
    };
    std::vector<Queued> queue;
    std::vector<Queued> draining;  // the queue being dispatched; its storage is reused
    // Keeps a callback from starting a second drain, which would clear the list the first one is
    // iterating and reuse queuedTouch while it is being delivered.
    bool isDraining = false;
    EventTouch queuedTouch;        // sent for every queued touch

    void add(EventListener* l, Node* node, int fixedPriority);
    void remove(EventListener* l);
    void setPaused(Node* target, bool recursive, bool paused);
    bool eligible(const EventListener* l) const;
    // The listeners of `type` in the order they are asked, copied for the dispatch at this depth.
    const std::vector<EventListener*>& ordered(EventListener::Type type);
    const std::vector<EventListener*>& currentOrder(EventListener::Type type);
    void beginTouch(Touch* touch, EventTouch& ev);
    void moveTouch(Touch* touch, EventTouch& ev);
    void endTouch(Touch* touch, EventTouch& ev);
    void endClaim(Claim claim, EventTouch::EventCode code);
    // Returns an index rather than a pointer, or -1 if nobody claimed the id. The index holds only
    // until claims next changes, so use it before running any callback.
    ptrdiff_t findClaim(int id) const {
        for (size_t i = 0; i < claims.size(); ++i)
            if (claims[i].id == id) return ptrdiff_t(i);
        return -1;
    }
    struct DepthGuard;
    void releaseGarbage() {
        // The list is moved out first because a release can destroy a listener and whatever its
        // callbacks captured, and that may lead back here and change garbage during the loop.
        auto g = std::move(garbage);
        garbage.clear();
        for (EventListener* l : g) l->release();
    }
};

// Marks a dispatch in progress; the outermost one frees what was removed meanwhile.
struct EventDispatcher::Impl::DepthGuard {
    Impl* impl;
    explicit DepthGuard(Impl* i) : impl(i) { ++impl->depth; }
    ~DepthGuard() {
        if (--impl->depth == 0) impl->releaseGarbage();
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl()) {}

// Drops the references held by claims, registrations and garbage without calling any callback, so
// touches still held get no cancel.
EventDispatcher::~EventDispatcher() {
    for (auto& c : impl_->claims) {
        for (auto* l : c.claimers) l->release();
        c.touch->release();
    }
    for (EventListener* l : impl_->listeners) {
        // A listener that someone else still holds must not look registered, or add() would refuse
        // it later.
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    impl_->releaseGarbage();
    delete impl_;
}

// --- registration --------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ENG_ASSERT_LINE();
        return;
    }
    impl_->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        ENG_ASSERT_LINE();
        return;
    }
    // Zero is how eligible() and currentOrder() recognise a scene-graph listener. A listener with
    // priority 0 and no node would land in no list and never be eligible.
    if (fixedPriority == 0) {
        ENG_LOGE("EventDispatcher", "fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    impl_->add(listener, nullptr, fixedPriority);
}

// A scene-graph listener (fixed priority 0) hangs on node; a fixed-priority one on none.
void EventDispatcher::Impl::add(EventListener* l, Node* node, int fixedPriority) {
    // A second registration would put the listener in the lists twice and overwrite its node and
    // priority. To move a listener, remove it first.
    if (l->registered_) {
        ENG_LOGE("EventDispatcher", "listener is already registered");
        return;
    }
    l->retain();
    l->registered_ = true;
    // Each registration starts unpaused, even if the node's other listeners were paused earlier.
    l->paused_ = false;
    l->node_ = node;
    l->fixedPriority_ = fixedPriority;
    listeners.push_back(l);
    if (node) byNode[node].push_back(l);
    // Makes each cached Order stale, so the next currentOrder() call for a kind rebuilds its list.
    ++listenerVersion;
}

// Undoes add(). Null or unregistered listeners are ignored, so removing twice does no harm.
void EventDispatcher::Impl::remove(EventListener* l) {
    if (!l || !l->registered_) return;
    // A dispatch in progress may still have this listener in its copied list; eligible() reads
    // this flag and skips it there.
    l->registered_ = false;
    ++listenerVersion;
    auto it = std::find(listeners.begin(), listeners.end(), l);
    if (it != listeners.end()) listeners.erase(it);
    if (l->node_) {
        auto n = byNode.find(l->node_);
        if (n != byNode.end()) {
            auto& v = n->second;
            v.erase(std::remove(v.begin(), v.end(), l), v.end());
            if (v.empty()) byNode.erase(n);
        }
    }
    l->node_ = nullptr;
    // The reference taken by add() is given up here or parked until the outermost dispatch ends.
    // If the listener is added again meanwhile, add() takes a fresh reference, so the later
    // release does not undo the new registration.
    if (depth > 0)
        garbage.push_back(l);
    else
        l->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) { impl_->remove(listener); }

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = impl_->byNode.find(target);
    if (it != impl_->byNode.end()) {
        // remove() erases from this very vector and drops the map entry once it is empty, so the
        // loop needs a copy.
        std::vector<EventListener*> copy = it->second;
        for (EventListener* l : copy) impl_->remove(l);
    }
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
}

// Sets the flag on listeners registered now, and with recursive on those of the current
// descendants. The version is not raised because the cached order keeps paused listeners;
// eligible() filters them at delivery.
void EventDispatcher::Impl::setPaused(Node* target, bool recursive, bool paused) {
    if (!target) return;
    auto it = byNode.find(target);
    if (it != byNode.end())
        for (EventListener* l : it->second) l->paused_ = paused;
    if (recursive)
        for (Node* c : target->getChildren()) setPaused(c, true, paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    impl_->setPaused(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    impl_->setPaused(target, recursive, false);
}

void EventDispatcher::removeAllEventListeners() {
    // remove() erases from listeners, so the loop walks a copy.
    std::vector<EventListener*> copy = impl_->listeners;
    for (EventListener* l : copy) impl_->remove(l);
    // Claimed touches now have no one to end them.
    auto claims = std::move(impl_->claims);
    impl_->claims.clear();
    for (auto& c : claims) {
        for (auto* l : c.claimers) l->release();
        c.touch->release();
    }
}

// Drops only input that has not started draining. A batch dispatchQueued() is already working
// through sits in draining and goes on.
void EventDispatcher::discardQueued() { impl_->queue.clear(); }

// --- ordering ------------------------------------------------------------------------------------

bool EventDispatcher::Impl::eligible(const EventListener* l) const {
    // Asked again right before each callback, not while the order is built, because an earlier
    // callback may have removed, disabled or paused the listener, or hidden its node.
    // Fixed-priority listeners need no node, so the scene checks apply only to priority 0.
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    if (l->fixedPriority_ != 0) return true;
    const Node* n = l->node_;
    return n && n->isRunning() && n->isVisibleInTree();
}

// Rebuilds the list only when something it depends on has changed. The result runs from negative
// priorities through the scene graph to positive ones: with fixed priorities 10, -1, 3 and -5 it
// is -5, -1, the graph listeners, 3, 10. The reference points into the cache, so code that runs
// callbacks should walk ordered() instead.
const std::vector<EventListener*>& EventDispatcher::Impl::currentOrder(EventListener::Type type) {
    const Scene* scene = Director::getInstance()->getRunningScene();
    Order& o = orders[size_t(type) % orders.size()];
    if (o.valid && o.graphVersion == Node::graphVersion() && o.listenerVersion == listenerVersion &&
        o.scene == scene)
        return o.list;
    before.clear();
    after.clear();
    graph.clear();
    for (EventListener* l : listeners) {
        if (l->type_ != type || l->fixedPriority_ == 0) continue;
        (l->fixedPriority_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    // The sort must be stable so that listeners with equal priority stay in order of registration.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Without a running scene only fixed-priority listeners are listed.
    if (scene) {
        const_cast<Scene*>(scene)->walkDrawOrder([&](Node* node) {
            auto it = byNode.find(node);
            if (it == byNode.end()) return;
            // Reversed here so that, after the whole list is reversed, one node's listeners keep their
            // order of registration.
            for (auto l = it->second.rbegin(); l != it->second.rend(); ++l)
                if ((*l)->type_ == type) graph.push_back(*l);
        });
    }
    o.list.clear();
    o.list.insert(o.list.end(), before.begin(), before.end());
    // If node X with listeners A and B is drawn before node Y with C, graph holds B, A, C and the
    // reversed copy gives C, A, B.
    o.list.insert(o.list.end(), graph.rbegin(), graph.rend());  // drawn last, asked first
    o.list.insert(o.list.end(), after.begin(), after.end());
    o.graphVersion = Node::graphVersion();
    o.listenerVersion = listenerVersion;
    o.scene = scene;
    o.valid = true;
    return o.list;
}

// The returned list stays unchanged until the next call at the same depth. A nested dispatch runs
// one level deeper and so fills another slot.
const std::vector<EventListener*>& EventDispatcher::Impl::ordered(EventListener::Type type) {
    // Callbacks may add or remove listeners (and so rebuild the order): each depth walks its own copy.
    size_t at = depth > 0 ? size_t(depth - 1) : 0;
    while (snapshots.size() <= at) snapshots.emplace_back();
    std::vector<EventListener*>& snap = snapshots[at];
    const std::vector<EventListener*>& order = currentOrder(type);
    snap.assign(order.begin(), order.end());
    return snap;
}

// --- touches -------------------------------------------------------------------------------------

void EventDispatcher::Impl::beginTouch(Touch* touch, EventTouch& ev) {
    // A began for an id that is still claimed means its end never arrived. The old claim leaves
    // claims before its callbacks run, so they cannot find it again, and its claimers get a cancel
    // before the new touch is offered.
    if (ptrdiff_t old = findClaim(touch->getId()); old >= 0) {
        Claim c = std::move(claims[size_t(old)]);
        claims.erase(claims.begin() + old);
        endClaim(std::move(c), EventTouch::EventCode::CANCELLED);
    }
    Claim claim;
    claim.id = touch->getId();
    claim.touch = touch;
    for (EventListener* l : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        if (!eligible(l)) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        if (!tl->onTouchBegan) continue;
        // Null for a fixed-priority listener, which has no node.
        ev.setCurrentTarget(tl->node_);
        bool claimed = tl->onTouchBegan(touch, &ev);
        // A listener that removed itself in its callback does not become a claimer, though its
        // swallow setting still counts below.
        if (claimed && tl->registered_) {
            tl->retain();
            claim.claimers.push_back(tl);
        }
        // Without swallowing, several listeners can claim one touch: if A claims without
        // swallowing and B claims and swallows, both become claimers and C is never asked.
        if ((claimed && tl->isSwallowTouches()) || ev.isStopped()) break;
    }
    ev.setCurrentTarget(nullptr);
    // An unclaimed touch leaves no record, so its later moves and end find no claim and are
    // dropped.
    if (!claim.claimers.empty()) {
        touch->retain();
        claims.push_back(std::move(claim));
    }
}

// Delivers a move to the claimers in the order they claimed. A stopped event does not reach the
// remaining ones, but the claim stays for the next move.
void EventDispatcher::Impl::moveTouch(Touch* touch, EventTouch& ev) {
    ptrdiff_t idx = findClaim(touch->getId());
    if (idx < 0) return;
    // A callback may end or cancel the touch; work on a retained copy of the claimers.
    std::vector<EventListenerTouchOneByOne*>& claimers = atDepth(claimerSnapshots, depth);
    claimers.assign(claims[size_t(idx)].claimers.begin(), claims[size_t(idx)].claimers.end());
    // These references keep claimers and touch alive if a callback ends the claim, which gives up
    // the claim's own references.
    for (auto* l : claimers) l->retain();
    touch->retain();
    for (auto* l : claimers) {
        if (!eligible(l)) continue;
        ev.setCurrentTarget(l->getSceneGraphNode());
        if (l->onTouchMoved) l->onTouchMoved(touch, &ev);
        if (ev.isStopped()) break;
    }
    ev.setCurrentTarget(nullptr);
    touch->release();
    for (auto* l : claimers) l->release();
}

// Ends a claim already taken out of claims and releases the references it carries. It uses an
// event of its own because beginTouch() calls it while the caller's event still says began. Run it
// under a DepthGuard, since its callbacks may remove listeners.
void EventDispatcher::Impl::endClaim(Claim claim, EventTouch::EventCode code) {
    EventTouch ev;
    ev.setEventCode(code);
    ev.setTouches({claim.touch});
    for (auto* l : claim.claimers) {
        if (!eligible(l)) continue;
        ev.setCurrentTarget(l->getSceneGraphNode());
        auto& cb = code == EventTouch::EventCode::CANCELLED ? l->onTouchCancelled : l->onTouchEnded;
        if (cb) cb(claim.touch, &ev);
        if (ev.isStopped()) break;
    }
    for (auto* l : claim.claimers) l->release();
    claim.touch->release();
}

// Handles both the normal end and a cancel; the event code picks the callback. Claimers that are
// no longer eligible get no callback but are still released.
void EventDispatcher::Impl::endTouch(Touch* touch, EventTouch& ev) {
    ptrdiff_t idx = findClaim(touch->getId());
    if (idx < 0) return;
    Claim claim = std::move(claims[size_t(idx)]);
    // Taken out before any callback runs, so a callback that cancels all touches cannot end this
    // one a second time.
    claims.erase(claims.begin() + idx);
    for (auto* l : claim.claimers) {
        if (!eligible(l)) continue;
        ev.setCurrentTarget(l->getSceneGraphNode());
        auto& cb = ev.getEventCode() == EventTouch::EventCode::CANCELLED ? l->onTouchCancelled : l->onTouchEnded;
        if (cb) cb(touch, &ev);
        if (ev.isStopped()) break;
    }
    ev.setCurrentTarget(nullptr);
    for (auto* l : claim.claimers) l->release();
    // The claim's own touch is released, not the parameter: a caller of dispatchEvent() may pass a
    // different Touch object with the same id.
    claim.touch->release();
}

void EventDispatcher::cancelAllTouches() {
    // Callbacks run here outside dispatchEvent(), so the guard is needed to keep listeners they
    // remove alive until the loop is over.
    Impl::DepthGuard guard(impl_);
    // With claims emptied first, a callback that calls this again finds nothing to cancel.
    auto claims = std::move(impl_->claims);
    impl_->claims.clear();
    for (auto& c : claims) impl_->endClaim(std::move(c), EventTouch::EventCode::CANCELLED);
}

// --- dispatch ------------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    // While disabled, events are dropped, not stored. cancelAllTouches() does not check this flag,
    // so held touches can still be cancelled then.
    if (!enabled_ || !event) return;
    Impl::DepthGuard guard(impl_);
    switch (event->getType()) {
        case Event::Type::TOUCH: {
            auto* ev = static_cast<EventTouch*>(event);
            std::vector<Touch*>& touches = Impl::atDepth(impl_->touchSnapshots, impl_->depth);
            // Copied because a callback may change the event's touches during the loop. The guard
            // has already raised depth, so a nested dispatch uses another slot.
            touches.assign(ev->getTouches().begin(), ev->getTouches().end());
            for (Touch* t : touches) {
                if (!t) continue;
                switch (ev->getEventCode()) {
                    case EventTouch::EventCode::BEGAN: impl_->beginTouch(t, *ev); break;
                    case EventTouch::EventCode::MOVED: impl_->moveTouch(t, *ev); break;
                    case EventTouch::EventCode::ENDED:
                    case EventTouch::EventCode::CANCELLED: impl_->endTouch(t, *ev); break;
                }
            }
            break;
        }
        case Event::Type::KEYBOARD: {
            auto* ev = static_cast<EventKeyboard*>(event);
            for (EventListener* l : impl_->ordered(EventListener::Type::KEYBOARD)) {
                if (!impl_->eligible(l)) continue;
                auto* kl = static_cast<EventListenerKeyboard*>(l);
                ev->setCurrentTarget(kl->getSceneGraphNode());
                // Press and release are offered separately: unlike touches, nothing records who
                // handled the press, so a release goes through the full order again.
                auto& cb = ev->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
                if (cb) cb(ev->getKeyCode(), ev);
                if (ev->isStopped()) break;
            }
            ev->setCurrentTarget(nullptr);
            break;
        }
        case Event::Type::ACCELERATION: {
            auto* ev = static_cast<EventAcceleration*>(event);
            // One local copy serves the whole loop. Listeners get a pointer to it, so a change
            // made by one is seen by the next but does not alter the event.
            Acceleration acc = ev->getAcceleration();
            for (EventListener* l : impl_->ordered(EventListener::Type::ACCELERATION)) {
                if (!impl_->eligible(l)) continue;
                auto* al = static_cast<EventListenerAcceleration*>(l);
                ev->setCurrentTarget(al->getSceneGraphNode());
                if (al->onAcceleration) al->onAcceleration(&acc, ev);
                if (ev->isStopped()) break;
            }
            ev->setCurrentTarget(nullptr);
            break;
        }
    }
}

// Stores plain values only; the Touch object is made or looked up when the queue is drained. The
// queue takes no lock, so this must not overlap with dispatchQueued() on another thread.
void EventDispatcher::queueTouch(EventTouch::EventCode code, int touchId, Vec2 location) {
    Impl::Queued q;
    q.kind = Impl::Queued::Kind::Touch;
    q.code = code;
    q.id = touchId;
    q.location = location;
    impl_->queue.push_back(q);
}

void EventDispatcher::queueKey(EventKeyboard::KeyCode code, bool pressed) {
    Impl::Queued q;
    q.kind = Impl::Queued::Kind::Key;
    q.key = code;
    q.pressed = pressed;
    impl_->queue.push_back(q);
}

void EventDispatcher::queueAcceleration(const Acceleration& sample) {
    Impl::Queued q;
    q.kind = Impl::Queued::Kind::Accel;
    q.acc = sample;
    impl_->queue.push_back(q);
}

void EventDispatcher::dispatchQueued() {
    if (impl_->queue.empty() || impl_->isDraining) return;
    // Input queued by a callback waits for the next frame.
    impl_->draining.clear();
    // The swap leaves queue empty for input that callbacks add, so growing it cannot disturb the
    // loop below. It also comes before the enabled check, so input collected while disabled is
    // discarded instead of arriving late.
    impl_->draining.swap(impl_->queue);
    if (!enabled_) return;
    impl_->isDraining = true;
    for (const Impl::Queued& q : impl_->draining) {
        switch (q.kind) {
            case Impl::Queued::Kind::Touch: {
                EventTouch& ev = impl_->queuedTouch;
                // The same event object serves each queued touch, so a stop left from the previous
                // one would end delivery after the first listener.
                ev.resetPropagation();
                ev.setEventCode(q.code);
                if (q.code == EventTouch::EventCode::BEGAN) {
                    auto* t = new Touch();
                    t->setTouchInfo(q.id, q.location, true);
                    ev.setTouch(t);
                    dispatchEvent(&ev);
                    // Gives up the creator's reference. If a listener claimed the touch,
                    // beginTouch() has taken another and the object lives on in the claim.
                    t->release();
                } else {
                    ptrdiff_t idx = impl_->findClaim(q.id);
                    if (idx < 0) break;  // nobody claimed this touch
                    // Moves and ends reuse the object from the began, so listeners see the same
                    // Touch from start to finish.
                    Touch* t = impl_->claims[size_t(idx)].touch;
                    t->setTouchInfo(q.id, q.location, false);
                    ev.setTouch(t);
                    dispatchEvent(&ev);
                }
                ev.setTouch(nullptr);
                break;
            }
            case Impl::Queued::Kind::Key: {
                EventKeyboard ev(q.key, q.pressed);
                dispatchEvent(&ev);
                break;
            }
            case Impl::Queued::Kind::Accel: {
                EventAcceleration ev(q.acc);
                dispatchEvent(&ev);
                break;
            }
        }
    }
    impl_->draining.clear();
    impl_->isDraining = false;
}

}  // namespace eng
