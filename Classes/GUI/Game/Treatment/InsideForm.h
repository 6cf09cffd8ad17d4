// The view inside a tooth, opened above the game screen by the endoscope. The targets of the inner
// page lie on the inside of the tooth under a cover; the x-ray lens the player drags cuts an
// elliptical hole into the cover, and only what lies under that hole can be seen and treated. Four
// tools of the view's own (laser, ointment, light gun, suction) treat the targets; some targets
// move on a loop and a finished target may reveal the next one. Once the page is cleared a back
// button closes the view.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Entity/GameDefine.h"
#include "GUI/Form.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/ToolHost.h"
#include "GUI/Game/Treatment/ToolTray.h"

namespace eng {
class Armature;
class ClippingNode;
class DrawNode;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class Monster;
class MonsterWidget;
class StuckHint;
struct HintStep;

class InsideForm : public Form, public ToolHost {
public:
    static constexpr int kLensTag = 24;
    static constexpr int kLensPoints = 200;
    static constexpr float kLensAngleStep = 0.03141593f;
    static constexpr float kLensWidthShare = 0.93f;
    static constexpr float kLensHeightShare = 0.92f;
    static constexpr float kLoopLegTime = 1.5f;

    // Switches keyboard input off (the back key does not act on the view) and listens for
    // "MonsterComplete".
    InsideForm();
    ~InsideForm() override;

    bool init() override;
    // The view covers the whole window: the game screen below is not drawn while it is open.
    void onEnter() override;
    void onExit() override;

    void onReturnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onToushijingTouchListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onItemTouchListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Every frame: the current tool's hit loop.
    void checkHitMonster(float dt);
    void playCompleteAction(eng::Ref* object);

    // Whether a world point lies inside the hole the lens cuts into the cover.
    bool isUnderLens(const eng::Vec2& world) const;
    // Whether the lens uncovers a target: the centre of its picture lies in the hole. This one rule
    // decides what the tools can treat and what the state reports.
    bool isUnderLens(const MonsterWidget* target) const;
    // The "inside" member of the state dump: the back button, the current tool, the lens, the tools
    // and the targets with whether the lens uncovers each.
    void writeState(StateJson& w) const override;
    // The targets the view's tools still have to treat (what the tools' lists hold).
    std::vector<MonsterWidget*> getTargets() const;
    eng::ui::ImageView* getLens() const { return lens; }
    eng::DrawNode* getLensStencil() const { return lensStencil; }
    eng::ClippingNode* getCoverClip() const { return coverClip; }
    eng::ui::ImageView* getBackground() const { return background_; }
    eng::Armature* getLensHint() const { return lensHint; }
    eng::ui::Button* getBackButton() const { return backButton; }
    eng::ui::ImageView* getTipsImage() const { return tipsImage; }

    // What the view's tools and targets ask of it (ToolHost).
    TargetTool* toolForTarget(int type) override { return tray_.tool(type); }
    void forgetTarget(MonsterWidget* target, const TargetTool* except) override;

    // The view's tool widgets by type (every slot; unbound ones are empty) and the current one.
    ItemWidget (&tools())[ITEM_TYPE_COUNT] { return items; }
    const ItemWidget (&tools() const)[ITEM_TYPE_COUNT] { return items; }
    ItemWidget* getCurItem() const { return curItem; }
    // The hint that shows a stuck child where the lens should go, or the tool for what it uncovers.
    StuckHint* getStuckHint() const { return stuckHint_; }
    // The next useful step: for the untreated target nearest to the lens, the tool that treats it when
    // the lens uncovers it, else the lens carried over it; nothing once the view is done.
    std::optional<HintStep> nextStep() const;

private:
    // A target widget for a record, added to the background and placed from the record's position;
    // null (with the assertion line for `line`) when it cannot be made.
    MonsterWidget* placeTarget(Monster* record, const eng::Vec2& origin, int line);
    // The view is done (or cannot be done): its back button shows, or without one it closes soon.
    void offerWayBack();
    void runLoop(MonsterWidget* target);
    void buildLensStencil();
    // Runs call with every treatable target outside the lens marked as not treatable, then puts
    // their marks back, so the current tool only finds what the player can see.
    template <class F>
    void withCoverMask(F&& call);
    // Every frame: tells the stuck hint of progress (a target treated or uncovered) and pauses it
    // while a finger works or moves the lens, or something lies over the view.
    void updateStuckHint();

    ItemWidget items[ITEM_TYPE_COUNT];
    ItemWidget* curItem = nullptr;  // into items
    ToolTray tray_{items, *this, [this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onItemTouchListener(s, t); }};
    eng::DrawNode* lensStencil = nullptr;     // retained by the clipping node
    eng::ClippingNode* coverClip = nullptr;   // child of "Panel_geceng"
    eng::ui::ImageView* lens = nullptr;
    eng::Vec2 lensStart;
    eng::Armature* lensHint = nullptr;        // child of the form until the first lens touch
    eng::ui::Button* backButton = nullptr;
    eng::ui::ImageView* tipsImage = nullptr;
    eng::ui::ImageView* background_ = nullptr;
    eng::Vec2 lensRadii_;                     // half-axes of the hole, in world units
    std::vector<MonsterWidget*> masked_;      // reused by withCoverMask
    StuckHint* stuckHint_ = nullptr;          // child of the form
    uint64_t progressMark_ = 0;
    bool toolHeld_ = false, lensHeld_ = false;
};
