// The controller of one dental tool: its picture in the tray, its armature while in use, its
// "finished" star, its record, the targets it treats and the target it works on. It runs everything
// between a finger touching the tool and the tool coming back to the tray: the drag inside the move
// range, the trigger test against the targets, each tool type's reaction, the hit loop, the target
// phase, the glide home and the finished state.
//
// The owning screen holds its widgets by value and drives them through the touch phase
// (TouchBegin/Move/End), the target phase (TargetBegin/Move/End) and checkHitMonster every frame. The
// widget talks back by notifications and, for a few effects, through the screen's ToolHost.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Entity/GameDefine.h"
#include "GUI/Game/Treatment/ToolHost.h"
#include "GUI/StateJson.h"
#include "eng/ArmatureAnimation.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {
class Armature;
class FiniteTimeAction;
namespace ui {
class ImageView;
}
}  // namespace eng

class Item;
class MonsterWidget;
class ToolKind;

enum EItemState : int {
    ITEM_STATE_IDLE = 0,      // at rest, or a target phase waits for the next touch
    ITEM_STATE_DRAG = 1,      // dragged, not over a target
    ITEM_STATE_HIT = 2,       // dragged over its target; hits run every frame
    ITEM_STATE_HIT_OVER = 3,  // the tweezers' hit animation ended over the target
    ITEM_STATE_DOCKED = 4,    // parked on a target after a trigger; the drag no longer moves it
    ITEM_STATE_TARGET = 5,    // a target phase runs its hit
};

class ItemWidget : public eng::Ref, public TargetTool {
public:
    ItemWidget();
    ~ItemWidget() override;

    // Binds the widget to a tool picture of a layout, to the record of type, to the screen it is on
    // (null: a tool on no screen, whose screen effects are left out) and to the behaviour of a special
    // tool (null: an ordinary tool).
    void init(eng::ui::ImageView* picture, EGameItemType type, ToolHost* host = nullptr,
              std::unique_ptr<ToolKind> kind = nullptr);

    // Touch phase.
    void TouchBegin();
    void TouchMove();
    void TouchEnd();
    // Target phase (after "ItemTargetTrigger", or after a shake).
    void TargetBegin();
    void TargetMove();
    void TargetEnd();
    // The hit loop, every frame for the screen's current tool.
    void checkHitMonster(float dt);

    void addMonsterWidget(MonsterWidget* target);
    // Removes every occurrence of target from the list.
    void removeMonsterFromList(MonsterWidget* target);
    // A completed target leaves the tool, the screen's other tools and lists, the target list and its
    // parent.
    void removeHitMonster(MonsterWidget* target) override;
    // Adds delta to the z-order of the picture and of the armature.
    void setZOrder(int delta);
    // Glides the tool to pos; then (optional) runs on the picture when it arrives.
    void TurnPos(const eng::Vec2& pos, eng::FiniteTimeAction* then = nullptr);

    void onKongyaSelected();
    void setPenqiangYanse(const eng::Color3B& colour);
    void setPenqiangTuan(const std::string& pictureName);
    // Take-away hit: the tool leaves to the right with the piece, then glides home.
    void runTackAwayAnimation() override;
    int toolType() const override { return type; }
    const Item* toolRecord() const override { return getRecord(); }
    void onTargetCompleted(bool continuous) override;

    // Steps of the tool's phases.
    void onItemTouch();
    void onItemTrigger();
    void onItemHit();
    void onItemRelease();
    void ItemShowAni();
    void ItemShowImg();
    void ItemShowImgWhenTouch();
    void setUserComplete();
    void insideMoveCallback();
    void startHitMonster();
    // Whether the tool may keep following the finger.
    bool CheckTrigger();
    // Clamps p (in the picture's parent's space) to the record's move range, scaled by the picture's
    // scale and taken from the 640 by 960 layout to the screen as the targets are, in place.
    void CheckItemMoveRange(eng::Vec2& p) const;
    bool onTriggerMonster();
    // Whether the screen runs the hit loop for this tool while it is the current one.
    bool runsHitLoop() const;
    // Whether the tool's work waits for other tools to finish theirs (the crown goes on last).
    bool waitsForOthers() const;

    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementID);

    // --- for the special tools' behaviours (Tools/) ----------------------------------------------
    ToolHost* getHost() const { return host_; }
    // The animation / sound id of a slot of the record (0 / -1 when none).
    int aniId(int slot) const;
    int soundId(int slot) const;
    // Whether an animation record exists; plays one on the armature (false when it is missing).
    bool hasAni(int id) const;
    bool playAni(int id);
    void playSoundSlot(int slot) const;
    // Where the tool docks on its target: the target's centre moved by the record's offset, in the
    // picture's parent's space (home without a target).
    eng::Vec2 dockingPosition() const;
    // Where the tool moves for the current touch: the grab offset kept, clamped to the move range.
    eng::Vec2 dragPosition() const;
    // The rectangle of the trigger zone in world units, from origin o.
    eng::Rect triggerRect(const eng::Vec2& o) const;
    // The tool glides onto its target and runs its trigger step there.
    void dockOnTarget();
    // The tool touches its target and glides back home (its release step on the way).
    void visitTarget();
    void setState(int s) { state = s; }
    void setTarget(MonsterWidget* m) { target = m; }
    static void post(const char* name);

    // The tool's entry of the state dump: type, picture name, world centre, shown, state, use, trigger
    // zone and what is drawn for it (nothing while unbound).
    void writeState(StateJson& w) const;

    // Read by the screens and the trace.
    eng::ui::ImageView* getPicture() const { return picture; }
    eng::Armature* getAnimation() const { return animation; }
    EGameItemType getType() const { return type; }
    // The tool's record in the player's tool list; null while unbound or when the list has none.
    Item* getRecord() const;
    const std::vector<MonsterWidget*>& getTargets() const { return targets; }
    MonsterWidget* getTarget() const { return target; }
    int getState() const { return state; }
    const eng::Vec2& getHome() const { return home; }
    bool isBound() const { return picture != nullptr; }
    // The trigger zone in world design units: the rectangle CheckTrigger tests against the targets.
    eng::Rect getTriggerZone() const;
    // World bounds of what is drawn for the tool now: its armature's body while the armature is shown
    // (it follows the finger), otherwise the picture.
    eng::Rect getDrawnRect() const;

    eng::Vec2 home;
    eng::Armature* animation = nullptr;   // retained while bound
    eng::ui::ImageView* picture = nullptr;  // retained while bound
    eng::ui::ImageView* star = nullptr;
    EGameItemType type = ITEM_BINGDAI;
    int recordId = -1;  // the tool record's id while bound
    std::vector<MonsterWidget*> targets;
    MonsterWidget* target = nullptr;
    int state = ITEM_STATE_IDLE;

private:
    // Drops the widget's hold on its nodes and their callbacks.
    void unbind();
    EGameItemHitProcessId hitProcess() const;
    // The behaviour of the tool: its special kind, or the ordinary one.
    ToolKind& kind() const;
    std::unique_ptr<ToolKind> kind_;
    ToolHost* host_ = nullptr;
    std::string trayPicture_;  // the picture's own texture, put back after an in-use picture
};
