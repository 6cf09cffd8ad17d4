#include "GUI/Game/GameStateTrace.h"

#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/UIManager.h"
#include "eng/ui/ImageView.h"

namespace {
// Visible on screen: the node and every ancestor shown.
bool shown(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void writeTools(rapidjson::Writer<rapidjson::StringBuffer>& w, GameForm& form) {
    Player* player = EntityMgr::getInstance()->player;
    w.Key("tools");
    w.StartArray();
    for (int type = 0; type < ITEM_TYPE_COUNT; ++type) {
        const ItemWidget& tool = form.items[type];
        eng::ui::ImageView* picture = tool.getPicture();
        if (!picture) continue;
        const eng::Size s = picture->getContentSize();
        const eng::Vec2 c = picture->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        w.StartObject();
        w.Key("type");
        w.Int(type);
        w.Key("name");
        w.String(picture->getName().c_str());
        w.Key("x");
        w.Double(c.x);
        w.Key("y");
        w.Double(c.y);
        w.Key("visible");
        w.Bool(shown(picture));
        w.Key("state");
        w.Int(tool.getState());
        w.Key("use");
        w.Int(player ? player->getItemUse(type) : 0);
        w.EndObject();
    }
    w.EndArray();
}

void writeTargets(rapidjson::Writer<rapidjson::StringBuffer>& w, GameForm& form) {
    w.Key("targets");
    w.StartArray();
    if (form.kouqiang) {
        for (eng::Node* child : form.kouqiang->getChildren()) {
            auto* target = dynamic_cast<MonsterWidget*>(child);
            if (!target || !target->getRecord()) continue;
            const Monster* record = target->getRecord();
            // The rectangle the tools test: from the widget's origin, the size of its picture.
            const eng::Vec2 o = target->convertToWorldSpace(eng::Vec2(0, 0));
            const eng::Size s = target->getImageSize();
            w.StartObject();
            w.Key("page");
            w.Int(record->sceneId);
            w.Key("id");
            w.Int(record->id);
            w.Key("type");
            w.Int(record->type);
            w.Key("yaId");
            w.Int(record->yaId);
            w.Key("remaining");
            w.Int(target->getRemaining());
            w.Key("valid");
            w.Bool(record->valid);
            w.Key("visible");
            w.Bool(shown(target));
            w.Key("x");
            w.Double(o.x + s.width / 2);
            w.Key("y");
            w.Double(o.y + s.height / 2);
            w.Key("w");
            w.Double(s.width);
            w.Key("h");
            w.Double(s.height);
            w.EndObject();
        }
    }
    w.EndArray();
}
}  // namespace

void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
    if (!form) return;

    w.Key("game");
    w.StartObject();
    w.Key("targetState");
    w.Int(form->targetState);
    w.Key("propPage");
    w.Int(form->propPage);
    w.Key("completeCount");
    w.Int(form->completeCount);
    w.Key("curItem");
    w.Int(form->curItem ? static_cast<int>(form->curItem->getType()) : -1);
    w.Key("lampOn");
    w.Bool(form->isLampOn());
    writeTools(w, *form);
    writeTargets(w, *form);
    w.Key("patient");
    w.StartObject();
    w.Key("expression");
    w.Int(form->playerControl ? form->playerControl->getExpression() : -1);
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
    w.Key("open");
    w.Bool(menu && menu->isOpen());
    w.Key("ready");
    w.Bool(menu && menu->isReady());
    w.Key("next");
    w.Bool(menu && menu->isNextVisible());
    w.EndObject();
}
