// The crown goes on last: while the pliers or the clip still have work on its page they blink as
// the tools to use first; then the crown sits on the tooth and the crooked teeth straighten. Its
// picture stays in the tray the whole time.
#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Actions.h"

namespace {

bool pageHolds(int page, int type) {
    Player* p = EntityMgr::getInstance()->player;
    const MonsterVec* list = (p && p->monsterList) ? p->monsterList->getMonsters(page, type) : nullptr;
    return list && !list->empty();
}

class Crown : public ToolKind {
public:
    void onTouchEnd(ItemWidget& tool) override {
        tool.setState(ITEM_STATE_IDLE);
        if (ToolHost* host = tool.getHost()) {
            host->blinkTool(ITEM_QIANZI, false);
            host->blinkTool(ITEM_JIAZI, false);
        }
    }

    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        ToolHost* host = tool.getHost();
        // The crown goes on last: while the pliers or the clip still have work on this page.
        Player* p = EntityMgr::getInstance()->player;
        const int page = p ? p->getCurrPage() : -1;
        for (int first : {ITEM_QIANZI, ITEM_JIAZI}) {
            if (!pageHolds(page, first)) continue;
            if (host) host->blinkTool(first, true);
            return true;
        }
        tool.setState(ITEM_STATE_HIT);
        tool.onItemHit();
        tool.startHitMonster();
        tool.TurnPos(tool.dockingPosition(), eng::CallFunc::create([&tool] { tool.ItemShowImgWhenTouch(); }));
        tool.setState(ITEM_STATE_IDLE);
        if (host) host->straightenTeeth();
        return false;
    }

    bool glidesPicture() const override { return false; }

    bool waitsForOthers() const override {
        Player* p = EntityMgr::getInstance()->player;
        const int page = p ? p->getCurrPage() : -1;
        return pageHolds(page, ITEM_QIANZI) || pageHolds(page, ITEM_JIAZI);
    }
};

}  // namespace

std::unique_ptr<ToolKind> makeCrown() { return std::make_unique<Crown>(); }
