#include "GUI/Game/Treatment/TreatmentTrace.h"

#include <algorithm>

#include "Entity/Monster.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/StateJson.h"
#include "GUI/UIManager.h"
#include "eng/ui/ImageView.h"

namespace {
using statejson::shown;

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
        addOutlines(out, inside->tools(), inside->getBackground());
    } else if (auto* form = dynamic_cast<GameForm*>(ui->findForm(WINDOW_GAME))) {
        addOutlines(out, form->tools(), form->getMouth());
    }
    return out;
}
