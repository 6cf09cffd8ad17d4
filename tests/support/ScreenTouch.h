// Touching a running screen the way a player does, for the drivers that play whole screens: where a
// node is, whether it shows, which widgets take touches now, and taps by node or by layout name.
#pragma once
#include <vector>

#include "eng/Node.h"
#include "eng/ui/Widget.h"
#include "headless/Harness.h"

namespace testsupport {

// World centre of a node's content rectangle.
inline eng::Vec2 centre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

inline bool shown(const eng::Node* n) { return n && n->isVisibleInTree(); }

// Visits node and everything below it, depth first in child order.
template <class F>
void walk(eng::Node* node, F&& visit) {
    if (!node) return;
    visit(node);
    for (eng::Node* child : node->getChildren()) walk(child, visit);
}

// The widgets under root that take a touch now: touch on, enabled, shown and of some width.
inline std::vector<eng::ui::Widget*> touchableWidgets(eng::Node* root) {
    std::vector<eng::ui::Widget*> out;
    walk(root, [&](eng::Node* node) {
        auto* w = dynamic_cast<eng::ui::Widget*>(node);
        if (w && w->isTouchEnabled() && w->isEnabled() && w->getContentSize().width > 0 && w->isVisibleInTree())
            out.push_back(w);
    });
    return out;
}

// Taps the top-most visible node of that name; false when there is none.
inline bool tapNamed(runner::Harness& h, const char* name) {
    auto p = h.findNode(name);
    if (p) h.tap(*p);
    return p.has_value();
}

// Taps the node's centre when it shows.
inline void tapNode(runner::Harness& h, const eng::Node* n) {
    if (shown(n)) h.tap(centre(n));
}

}  // namespace testsupport
