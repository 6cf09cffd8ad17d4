/*
 * Writes what the game and drawing screens show at this moment as members of a JSON object that
 * the caller has open. Each public writer looks its screen up by window id and adds nothing when
 * it is not there. The helpers write one array each and close what they open, so the caller's
 * object stays well formed. The screens are only read, not changed.
 */
#include "GUI/Game/GameStateTrace.h"

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/UIManager.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"

namespace {
// One member of the open object.
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
void put(JsonWriter& w, const char* key, int v) {
    w.Key(key);
    w.Int(v);
}
void put(JsonWriter& w, const char* key, double v) {
    w.Key(key);
    w.Double(v);
}
// A plain character pointer would land here, since it converts to bool sooner than to std::string;
// that is why the tool name further down is wrapped in std::string.
void put(JsonWriter& w, const char* key, bool v) {
    w.Key(key);
    w.Bool(v);
}
void put(JsonWriter& w, const char* key, const std::string& v) {
    w.Key(key);
    // The length is passed along, so the text needs no closing zero and may hold one inside.
    w.String(v.data(), rapidjson::SizeType(v.size()));
}

// Visible on screen: the node and every ancestor shown.
bool shown(const eng::Node* node) {
    // One hidden ancestor is enough to hide the node. A null node would count as shown, as the
    // loop never runs, so callers test for null first.
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void writeTools(JsonWriter& w, GameForm& form) {
    Player* player = EntityMgr::getInstance()->player;
    w.Key("tools");
    w.StartArray();
    for (int type = 0; type < ITEM_TYPE_COUNT; ++type) {
        const ItemWidget& tool = form.items[type];
        eng::ui::ImageView* picture = tool.getPicture();
        // Tools without a picture are left out, so a reader must go by "type" and not by the place
        // in the array: with type 1 missing, type 2 is the second entry.
        if (!picture) continue;
        const eng::Size s = picture->getContentSize();
        // The middle is taken in the picture's own space and then converted, so the scale and
        // place of its parents count: a picture of 80 by 60 asks for the point (40, 30).
        const eng::Vec2 c = picture->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        w.StartObject();
        put(w, "type", type);
        put(w, "name", picture->getName());
        put(w, "x", double(c.x));
        put(w, "y", double(c.y));
        put(w, "visible", shown(picture));
        put(w, "state", tool.getState());
        put(w, "use", player ? player->getItemUse(type) : 0);
        w.EndObject();
    }
    w.EndArray();
}

void writeTargets(JsonWriter& w, GameForm& form) {
    w.Key("targets");
    w.StartArray();
    // Without kouqiang the array is still written, but empty.
    if (form.kouqiang) {
        for (eng::Node* child : form.kouqiang->getChildren()) {
            auto* target = dynamic_cast<MonsterWidget*>(child);
            // Other children may hang on the same node; only target widgets that have a record are
            // listed.
            if (!target || !target->getRecord()) continue;
            const Monster* record = target->getRecord();
            // The rectangle the tools test.
            const eng::Rect r = target->getHitRect();
            w.StartObject();
            put(w, "page", record->sceneId);
            put(w, "id", record->id);
            put(w, "type", record->type);
            put(w, "yaId", record->yaId);
            put(w, "remaining", target->getRemaining());
            put(w, "valid", record->valid);
            put(w, "visible", shown(target));
            // The centre of the rectangle, not its corner: an origin of 100 and a width of 40 give
            // 120.
            put(w, "x", double(r.origin.x + r.size.width / 2));
            put(w, "y", double(r.origin.y + r.size.height / 2));
            put(w, "w", double(r.size.width));
            put(w, "h", double(r.size.height));
            w.EndObject();
        }
    }
    w.EndArray();
}
}  // namespace

void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    // Asked first, so that writing the state before the manager exists does not go through
    // getInstance.
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
    if (!form) return;

    w.Key("game");
    w.StartObject();
    put(w, "targetState", form->targetState);
    put(w, "propPage", form->propPage);
    put(w, "completeCount", form->completeCount);
    // Tool types start at 0, so -1 stands for no tool in hand.
    put(w, "curItem", form->curItem ? static_cast<int>(form->curItem->getType()) : -1);
    put(w, "lampOn", form->isLampOn());
    writeTools(w, *form);
    writeTargets(w, *form);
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

    MenuControl* menu = form->menu;
    w.Key("menu");
    w.StartObject();
    // With no menu the three members are still written, all false.
    put(w, "open", menu && menu->isOpen());
    put(w, "ready", menu && menu->isReady());
    put(w, "next", menu && menu->isNextVisible());
    w.EndObject();
}

void writeDrawScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<DrawForm*>(UIManager::getInstance()->findForm(WINDOW_DRAW));
    if (!form) return;
    w.Key("draw");
    w.StartObject();
    put(w, "drawEnabled", form->drawEnabled);
    put(w, "lineMode", form->lineMode);
    // The selected tool is the one drawn large.
    const char* tool = "brushes";
    if (form->eraserButton && form->eraserButton->getScaleX() > 1.0f) tool = "eraser";
    // Tested last, so the picture tool wins should both buttons be enlarged.
    if (form->pictureButton && form->pictureButton->getScaleX() > 1.0f) tool = "picture";
    put(w, "tool", std::string(tool));
    put(w, "undoSteps", form->board ? static_cast<int>(form->board->undoSteps()) : 0);
    const bool sticker = form->adornImage && form->adornImage->isVisible();
    put(w, "sticker", sticker);
    // The position is present only while the sticker shows, and it is in the space of the
    // sticker's parent, unlike the world centres of the tools.
    if (sticker) {
        const eng::Vec2 at = form->adornImage->getPosition();
        w.Key("stickerPos");
        w.StartArray();
        w.Double(at.x);
        w.Double(at.y);
        w.EndArray();
    }
    put(w, "menuNext", form->menu && form->menu->isNextVisible());
    w.EndObject();
}
