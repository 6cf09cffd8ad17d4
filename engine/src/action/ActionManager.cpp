// Actions are kept per target in the order they were added. A removed action is stopped at once;
// while update() runs nothing is erased or released: it leaves an empty slot and waits in a list
// released once the loop is over, so an action may remove itself, others, or its own node (kept
// alive by the manager) while it is being stepped.
#include "eng/ActionManager.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "eng/Action.h"
#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

struct ActionManager::Impl {
    struct Element {
        Node* target = nullptr;         // retained while it has actions
        std::vector<Action*> actions;   // retained; null: removed during an update
        bool paused = false;
    };

    std::vector<Element*> elements;  // stepping order: the order targets got their first action
    // Elements live side by side (a deque never moves them) and are reused, so stepping many nodes
    // walks memory in order and a steady scene allocates nothing.
    std::deque<Element> storage;
    std::vector<Element*> spare;

    Element* newElement() {
        if (spare.empty()) return &storage.emplace_back();
        Element* e = spare.back();
        spare.pop_back();
        return e;
    }
    void freeElement(Element* e) {
        e->target = nullptr;
        e->actions.clear();
        e->paused = false;
        spare.push_back(e);
    }
    std::unordered_map<const Node*, Element*> byTarget;
    std::vector<Ref*> graveyard;     // released after the update loop
    bool updating = false;
    bool dirty = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void dropAt(Element* e, size_t i) {
        Action* a = e->actions[i];
        if (!a) return;
        // Stopped at once: an action removed in the middle of its own step (a call-back that stops
        // the node's actions, a node that removes itself) runs nothing more of itself.
        a->stop();
        if (updating) {
            e->actions[i] = nullptr;
            graveyard.push_back(a);
            dirty = true;
        } else {
            e->actions.erase(e->actions.begin() + long(i));
            if (e->actions.empty()) dropElement(e);
            a->release();  // last: its destructor may call back into the manager
        }
    }

    void dropElement(Element* e) {
        byTarget.erase(e->target);
        elements.erase(std::find(elements.begin(), elements.end(), e));
        // Released through the pool: the target may be in the middle of one of its own methods
        // (stopAllActions from cleanup) and must outlive it.
        e->target->autorelease();
        freeElement(e);
    }

    // After an update: erase the empty slots and the targets left without actions.
    void compact() {
        if (!dirty) return;
        dirty = false;
        size_t out = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            Element* e = elements[i];
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            if (e->actions.empty()) {
                byTarget.erase(e->target);
                e->target->autorelease();
                freeElement(e);
            } else {
                elements[out++] = e;
            }
        }
        elements.resize(out);
    }

    void releaseGraveyard() {
        // Releasing may run destructors that call back into the manager; they see a settled state.
        while (!graveyard.empty()) {
            std::vector<Ref*> dead;
            dead.swap(graveyard);
            for (Ref* r : dead) r->release();
        }
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    impl_->compact();
    impl_->releaseGraveyard();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENG_ASSERT_LINE();
        return;
    }
    // One action runs on one node at a time (clone() it for another); a second start would move it
    // away from the node whose list holds it.
    if (Node* other = action->getOriginalTarget(); other && other != target) {
        if (Impl::Element* oe = impl_->find(other);
            oe && std::find(oe->actions.begin(), oe->actions.end(), action) != oe->actions.end()) {
            ENG_LOGW("action", "the action is already running on another node");
            return;
        }
    }
    Impl::Element* e = impl_->find(target);
    if (!e) {
        e = impl_->newElement();
        e->target = target;
        e->paused = paused;
        target->retain();
        impl_->elements.push_back(e);
        impl_->byTarget.emplace(target, e);
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        ENG_LOGW("action", "the action is already running on this node");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Copy: removing the last action of a target erases its element.
    std::vector<Node*> targets;
    targets.reserve(impl_->elements.size());
    for (auto* e : impl_->elements) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (size_t i = e->actions.size(); i-- > 0;) {
        if (!impl_->find(target)) break;  // the element went with its last action
        impl_->dropAt(e, i);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Element* e = impl_->find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            impl_->dropAt(e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            impl_->dropAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (size_t i = e->actions.size(); i-- > 0;) {
        if (!impl_->find(target)) break;
        if (e->actions[i] && e->actions[i]->getTag() == tag) impl_->dropAt(e, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto* e : impl_->elements)
        n += size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    if (impl_->updating) return;  // a nested update from inside an action would step twice
    impl_->updating = true;
    // Targets and actions added during the loop start stepping at the next update.
    const size_t count = impl_->elements.size();
    for (size_t i = 0; i < count; ++i) {
        Impl::Element* e = impl_->elements[i];
        if (e->paused) continue;
        const size_t n = e->actions.size();
        for (size_t j = 0; j < n; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action (its slot is empty then).
            if (e->actions[j] == a && a->isDone()) impl_->dropAt(e, j);
        }
    }
    impl_->updating = false;
    impl_->compact();
    impl_->releaseGraveyard();
}

}  // namespace eng
