// The tweezers pick a piece off the teeth: it sticks to them when they reach it, they carry it over
// to the small tray that slid in as they were taken, and a copy of it stays on the tray.
#include "Entity/Monster.h"
#include "Entity/Notifications.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Armature.h"
#include "eng/ui/ImageView.h"

namespace {

constexpr int kPieceTag = 8888;  // the piece the tweezers carry, on the tool picture

class Tweezers : public ToolKind {
public:
    void onBound(ItemWidget& tool) override {
        if (eng::Armature* a = tool.getAnimation()) {
            a->getAnimation()->setMovementEventCallFunc(
                [&tool](eng::Armature* arm, eng::MovementEventType e, const std::string& id) {
                    tool.AnimationMovementEventListener(arm, e, id);
                });
        }
    }

    void onTouchBegin(ItemWidget& tool) override {
        if (ToolHost* host = tool.getHost()) host->slidePieceTray(true);
    }

    void onTouchEnd(ItemWidget& tool) override {
        tool.setState(ITEM_STATE_IDLE);
        if (ToolHost* host = tool.getHost()) host->slidePieceTray(false);
    }

    // The piece leaves its target for the tweezers; the target phase carries it to the tray.
    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        tool.setState(ITEM_STATE_IDLE);
        ItemWidget::post(notify::kItemTargetTrigger);
        eng::ui::ImageView* picture = tool.getPicture();
        eng::ui::ImageView* piece = tool.getTarget() ? tool.getTarget()->getPicture() : nullptr;
        if (piece && piece->getParent() != picture) {
            piece->retain();
            piece->removeFromParentAndCleanup(false);
            picture->addChild(piece, 1, kPieceTag);
            piece->setCascadeOpacityEnabled(false);
            // The piece shows at its own opacity while the tool picture gives way to its armature.
            piece->updateDisplayedOpacity(255);
            const eng::Size& s = picture->getContentSize();
            piece->setPosition(0.5f * s.width, s.height);
            piece->release();
        }
        tool.onItemTrigger();
        return false;
    }

    void onHit(ItemWidget& tool) override {
        if (tool.getTarget()) copyPieceToTray(tool);
    }

    bool hitsWhenTargetBegins() const override { return false; }

    // The piece goes where the finger takes it; over the tray the hit drops it there.
    void onTargetMove(ItemWidget& tool) override {
        const eng::Vec2 p = tool.dragPosition();
        tool.getPicture()->setPosition(p);
        if (tool.getAnimation()) tool.getAnimation()->setPosition(p);
        if (overTray(tool)) {
            tool.setState(ITEM_STATE_TARGET);
            tool.onItemHit();
        }
    }

    // Let go before the tray: the piece goes back onto its target.
    void onTargetEnd(ItemWidget& tool) override {
        MonsterWidget* target = tool.getTarget();
        if (!target) return;
        if (ToolHost* host = tool.getHost()) host->slidePieceTray(false);
        if (eng::Node* piece = tool.getPicture()->getChildByTag(kPieceTag)) {
            piece->retain();
            piece->removeFromParentAndCleanup(false);
            target->addChild(piece);
            piece->setPosition(0, 0);
            piece->setCascadeOpacityEnabled(true);
            piece->release();
        }
        ItemWidget::post(notify::kItemTargetNormal);
    }

    // A carried piece that completes ends the target phase.
    void onTargetCompleted(ItemWidget& tool, bool continuous) override {
        if (continuous) tool.TargetEnd();
    }

    // The tweezers treat by their hit animation's end, not frame by frame.
    bool runsHitLoop() const override { return false; }

private:
    static bool overTray(const ItemWidget& tool) {
        eng::ui::ImageView* small = tool.getHost() ? tool.getHost()->pieceTray() : nullptr;
        if (!small) return false;
        const eng::Rect zone = tool.triggerRect(tool.getPicture()->convertToWorldSpace(eng::Vec2()));
        const eng::Vec2 t = small->convertToWorldSpace(eng::Vec2());
        const eng::Size& s = small->getContentSize();
        return zone.intersectsRect(eng::Rect(t.x + 40, t.y + 20, 0.6f * s.width, 0.6f * s.height));
    }

    // A copy of the piece lies on the tray at its record's place (without one, at the tray's origin).
    static void copyPieceToTray(ItemWidget& tool) {
        eng::ui::ImageView* small = tool.getHost() ? tool.getHost()->pieceTray() : nullptr;
        const Monster* m = tool.getTarget()->getRecord();
        if (!small || !m || m->picture == "null") return;
        auto* copy = eng::ui::ImageView::create(m->picture, eng::ui::TextureResType::PLIST);
        small->addChild(copy, 3);
        copy->setScale(0.5f);
        const eng::Size& s = small->getContentSize();
        if (m->hasTrayPos) copy->setPosition(eng::Vec2(s.width / 2, s.height / 2) + m->trayPos);
    }
};

}  // namespace

std::unique_ptr<ToolKind> makeTweezers() { return std::make_unique<Tweezers>(); }
