// The tool tray of a treatment screen: binds the tool pictures of a layout to the screen's tool
// widgets (tag, touch routing, the widget's record and host) and shows the rocking hint of the tool
// in hand. The game screen and the inner tooth view each have one.
#pragma once
#include <cstdint>
#include <functional>

#include "Entity/GameDefine.h"
#include "GUI/Game/Shared/StuckHint.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class ImageView;
}

class MonsterWidget;
class ToolHost;

class ToolTray {
public:
    using TouchHandler = std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>;

    // items: the screen's tool widgets by type; onTouch receives every touch on a bound picture.
    ToolTray(ItemWidget (&items)[ITEM_TYPE_COUNT], ToolHost& host, TouchHandler onTouch);

    // Binds a tool picture (an image view of the layout) to the widget of type; false when there is
    // no such picture or type.
    bool bind(eng::ui::Widget* picture, int type);
    // The tool widget of a type, or null outside the tool types.
    ItemWidget* tool(int type) { return type >= 0 && type < ITEM_TYPE_COUNT ? &items_[type] : nullptr; }
    const ItemWidget* tool(int type) const { return type >= 0 && type < ITEM_TYPE_COUNT ? &items_[type] : nullptr; }

    // The layout's hint picture ("Image_tips"); null leaves the hint out.
    void setHintImage(eng::ui::ImageView* hint) { hint_ = hint; }
    // Shows the hint of a tool (its record's picture) rocking, or hides it again.
    void showHint(const ItemWidget& tool);
    void hideHint();

    // --- what the screens' stuck hints ask ------------------------------------------------------
    // Whether a target can be treated now: in play, with hits left, and shown.
    static bool treatable(const MonsterWidget* target);
    // Whether the tool is doing its work on a target (hitting, carrying, in its target phase).
    static bool working(const ItemWidget& tool);
    // The squared distance from the centre of a target's hit rectangle to a world point.
    static float distanceSq(const MonsterWidget& target, eng::Vec2 world);
    // The treatable target of the tool nearest to a world point (of those accept takes, when given), or
    // null.
    static MonsterWidget* nearestTarget(const ItemWidget& tool, eng::Vec2 world,
                                        const std::function<bool(const MonsterWidget*)>& accept = nullptr);
    // The hint step that carries the tool, held by its working end where it is drawn, onto target.
    static HintStep carry(const ItemWidget& tool, const MonsterWidget& target);
    // A mark of the work left on the tools' targets: it changes with every hit that advances a target,
    // a target that completes, leaves or comes into play.
    uint64_t workMark() const;

    // The "tools" member of the state dump: every bound tool, by type.
    void writeState(StateJson& w) const;

private:
    ItemWidget (&items_)[ITEM_TYPE_COUNT];
    ToolHost& host_;
    TouchHandler onTouch_;
    eng::ui::ImageView* hint_ = nullptr;
};
