#include "GUI/Game/Treatment/TreatmentTrace.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "GUI/StateJson.h"
#include "GUI/UIManager.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"

namespace {
using namespace statejson;
using JsonWriter = StateJson;

// Every bound tool of a screen's tool widgets.
void writeTools(JsonWriter& w, const ItemWidget (&items)[ITEM_TYPE_COUNT]) {
    Player* player = EntityMgr::getInstance()->player;
    w.Key("tools");
    w.StartArray();
    for (int type = 0; type < ITEM_TYPE_COUNT; ++type) {
        const ItemWidget& tool = items[type];
        eng::ui::ImageView* picture = tool.getPicture();
        if (!picture) continue;
        const eng::Vec2 c = worldCentre(picture);
        w.StartObject();
        put(w, "type", type);
        put(w, "name", picture->getName());
        put(w, "x", double(c.x));
        put(w, "y", double(c.y));
        put(w, "visible", shown(picture));
        put(w, "state", tool.getState());
        put(w, "use", player ? player->getItemUse(type) : 0);
        putRect(w, "zone", tool.getTriggerZone());
        putRect(w, "drawn", tool.getDrawnRect());
        w.EndObject();
    }
    w.EndArray();
}

// Every target widget among the children of `parent`; with `inside` also whether the lens uncovers it.
void writeTargets(JsonWriter& w, eng::Node* parent, const InsideForm* inside = nullptr) {
    w.Key("targets");
    w.StartArray();
    if (parent) {
        for (eng::Node* child : parent->getChildren()) {
            auto* target = dynamic_cast<MonsterWidget*>(child);
            if (!target || !target->getRecord()) continue;
            const Monster* record = target->getRecord();
            // The rectangle the tools test.
            const eng::Rect r = target->getHitRect();
            const eng::Vec2 c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
            w.StartObject();
            put(w, "page", record->sceneId);
            put(w, "id", record->id);
            put(w, "type", record->type);
            put(w, "yaId", record->yaId);
            put(w, "remaining", target->getRemaining());
            put(w, "valid", record->valid);
            put(w, "visible", shown(target));
            put(w, "x", double(c.x));
            put(w, "y", double(c.y));
            put(w, "w", double(r.size.width));
            put(w, "h", double(r.size.height));
            if (inside) put(w, "underLens", inside->isUnderLens(target));
            w.EndObject();
        }
    }
    w.EndArray();
}

// The inner tooth view: its tools, its targets, the lens and the back button.
void writeInsideState(JsonWriter& w, InsideForm& form) {
    w.Key("inside");
    w.StartObject();
    put(w, "back", form.getBackButton() && shown(form.getBackButton()));
    put(w, "curItem", form.curItem ? static_cast<int>(form.curItem->getType()) : -1);
    if (eng::ui::ImageView* lens = form.getLens()) {
        putPoint(w, "lens", lens->convertToWorldSpace(lens->getAnchorPointInPoints()));
    }
    writeTools(w, form.items);
    writeTargets(w, form.getBackground(), &form);
    w.EndObject();
}

// Every shown tool's trigger zone and the valid targets' hit rectangles of one screen: those of the
// held tool while one is held, else all of them.
void addOutlines(std::vector<eng::trace::Outline>& out, const ItemWidget (&items)[ITEM_TYPE_COUNT], eng::Node* parent) {
    const eng::Color4F zone{1.f, 0.2f, 0.3f, 1.f}, drawn{1.f, 0.85f, 0.2f, 0.8f}, target{0.2f, 0.9f, 1.f, 1.f};
    const ItemWidget* held = nullptr;
    for (const ItemWidget& tool : items) {
        if (!tool.getPicture() || !shown(tool.getPicture())) continue;
        out.push_back({tool.getTriggerZone(), zone});
        // What is drawn for the tool, while it is held.
        if (tool.getState() != ITEM_STATE_IDLE) {
            out.push_back({tool.getDrawnRect(), drawn});
            held = &tool;
        }
    }
    if (!parent) return;
    for (eng::Node* child : parent->getChildren()) {
        auto* m = dynamic_cast<MonsterWidget*>(child);
        if (!m || !m->getRecord() || !m->getRecord()->valid || !shown(m)) continue;
        if (held && std::find(held->getTargets().begin(), held->getTargets().end(), m) == held->getTargets().end()) continue;
        out.push_back({m->getHitRect(), target});
    }
}
}  // namespace

std::vector<eng::trace::Outline> gameScreenOutlines() {
    std::vector<eng::trace::Outline> out;
    if (!UIManager::hasInstance()) return out;
    UIManager* ui = UIManager::getInstance();
    // The inner view covers the game screen while it is open.
    if (auto* inside = dynamic_cast<InsideForm*>(ui->findForm(WINDOW_INSIDE))) {
        addOutlines(out, inside->items, inside->getBackground());
    } else if (auto* form = dynamic_cast<GameForm*>(ui->findForm(WINDOW_GAME))) {
        addOutlines(out, form->items, form->kouqiang);
    }
    return out;
}

void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
    if (!form) return;

    w.Key("game");
    w.StartObject();
    put(w, "targetState", form->targetState);
    put(w, "propPage", form->propPage);
    put(w, "completeCount", form->completeCount);
    put(w, "curItem", form->curItem ? static_cast<int>(form->curItem->getType()) : -1);
    put(w, "lampOn", form->isLampOn());
    writeTools(w, form->items);
    writeTargets(w, form->kouqiang);
    // The hotpot mode's small tray, where the tweezers put what they pick.
    if (form->tuopan) putPoint(w, "tray", worldCentre(form->tuopan));
    // The finger hint shown now: the name of the picture it points at, and where it is.
    if (eng::Node* finger = form->getFingerHint(); finger && shown(finger) && finger->getParent()) {
        w.Key("hint");
        w.StartObject();
        put(w, "on", finger->getParent()->getName());
        putPoint(w, "at", finger->getParent()->convertToWorldSpace(finger->getPosition()));
        w.EndObject();
    }
    w.Key("patient");
    w.StartObject();
    put(w, "expression", form->playerControl ? form->playerControl->getExpression() : -1);
    const eng::Vec2 eyes = form->playerControl ? form->playerControl->getEyeOffset() : eng::Vec2();
    w.Key("eyes");
    w.StartArray();
    w.Double(eyes.x);
    w.Double(eyes.y);
    w.EndArray();
    w.EndObject();
    w.EndObject();

    // The game screen's menu while it is the one on top.
    if (form->menu && form->menu->isOnTop()) form->menu->writeState(w);

    UIManager* ui = UIManager::getInstance();
    if (auto* inside = dynamic_cast<InsideForm*>(ui->findForm(WINDOW_INSIDE))) writeInsideState(w, *inside);
}
