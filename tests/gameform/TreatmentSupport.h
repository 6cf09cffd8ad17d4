// Picking what to treat next in a whole treatment played in-process: the first target of a page a
// bound tool of its kind still holds, and the first target of the inner view still to treat.
#pragma once
#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/MonsterWidget.h"

namespace gameform {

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
