// The pliers take out a tooth: a front tooth is shaken out at once; a back tooth is pulled first
// (the screen's tools lock meanwhile), and only the end of the pull lets it be shaken out.
#include "Entity/AniIds.h"
#include "Entity/Monster.h"
#include "Entity/Notifications.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Armature.h"
#include "eng/ui/ImageView.h"

namespace {

constexpr int kFirstBackTooth = 9;  // teeth from 9 on are pulled, not shaken out

bool onBackTooth(const ItemWidget& tool) {
    const MonsterWidget* target = tool.getTarget();
    return target && target->getRecord() && target->getRecord()->yaId >= kFirstBackTooth;
}

class Pliers : public ToolKind {
public:
    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        tool.setState(ITEM_STATE_DOCKED);
        if (!onBackTooth(tool)) {
            ItemWidget::post(notify::kItemTargetShake);
        } else {
            ItemWidget::post(notify::kItemTargetMax);
            if (eng::Armature* a = tool.getAnimation()) {
                a->getAnimation()->setMovementEventCallFunc(
                    [&tool](eng::Armature*, eng::MovementEventType e, const std::string& id) { pulled(tool, e, id); });
            }
        }
        tool.dockOnTarget();
        return false;
    }

    // On a back tooth the pull plays, even over the pick-up movement; without a pull to play the
    // tooth can be shaken out at once, so the targets are never left locked.
    bool onTriggerStep(ItemWidget& tool) override {
        if (!onBackTooth(tool)) return false;
        eng::Armature* a = tool.getAnimation();
        if (!a || !tool.hasAni(ani::kPliersPull)) {
            if (!a) tool.ItemShowImg();
            ItemWidget::post(notify::kItemTargetShake);
            return true;
        }
        tool.getTarget()->runParticle(false);
        tool.playAni(ani::kPliersPull);
        tool.playSoundSlot(ITEM_SOUND_TRIGGER);
        return true;
    }

    void onHit(ItemWidget& tool) override {
        for (MonsterWidget* m : tool.getTargets()) m->runParticle(false);
    }

private:
    static void pulled(ItemWidget& tool, eng::MovementEventType e, const std::string& movementID) {
        if (e != eng::MovementEventType::COMPLETE || movementID != "qianzi2") return;
        ItemWidget::post(notify::kItemTargetShake);
        if (tool.hasAni(ani::kPliersAfterPull) && tool.getAnimation()) tool.getAnimation()->getAnimation()->play("qianzi3");
    }
};

}  // namespace

std::unique_ptr<ToolKind> makePliers() { return std::make_unique<Pliers>(); }
