// A whole treatment played in-process: where things are, and what to treat next (the first target of
// a page a bound tool of its kind still holds, the first target of the inner view still to treat).
#pragma once
#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/MonsterWidget.h"
#include "gameform/GameScreenSupport.h"

namespace gameform {

inline eng::Vec2 world(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// Where the tool's working end is when its picture is held at its centre.
inline eng::Vec2 tipOffset(ItemWidget& tool) {
    eng::ui::ImageView* pic = tool.getPicture();
    const eng::Rect zone = tool.getRecord()->trigger;
    return pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY())) - centre(pic);
}

inline MonsterWidget* nextTargetOnPage(GameForm* f, int page) {
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        if (!f->items[t].isBound()) continue;
        for (MonsterWidget* m : f->items[t].getTargets()) {
            Monster* r = m->getRecord();
            if (r && r->sceneId == page && r->valid && r->type == t && m->getRemaining() > 0) return m;
        }
    }
    return nullptr;
}

inline MonsterWidget* nextInsideTarget(InsideForm* inside) {
    for (MonsterWidget* m : inside->getTargets())
        if (m->getRecord() && m->getRecord()->valid && m->isVisible() && m->getRemaining() > 0) return m;
    return nullptr;
}

}  // namespace gameform
