// The patient selection: six patients on a three-slot carousel that wraps; arrows and swipes turn
// it, a tap on the open middle patient chooses it and opens the mode selection. After an unlock the
// new-patient popup shows first and the lock breaks when it closes.
#pragma once
#include "Entity/Progress.h"
#include "GUI/Form.h"
#include "GUI/RoleWidget.h"
#include "eng/Types.h"
#include "eng/ui/Widget.h"

namespace eng {
class Touch;
class Event;
namespace ui {
class Button;
class ImageView;
class Layout;
}  // namespace ui
}  // namespace eng

class SelectForm : public Form {
public:
    enum EUIRoleIndexType {
        ROLE_INDEX_LEFT = 0,
        ROLE_INDEX_CURRENT = 1,
        ROLE_INDEX_RIGHT = 2,
    };

    // Observes "ShowNewRoleUnlock" for its whole life.
    SelectForm();
    // Stops observing and hides the native ad.
    ~SelectForm() override;

    bool init() override;
    // The swipe listener, the carousel's first look and the new-patient popup.
    void RefreshData();

    void onReturnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onLeftBtnClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onRightBtnClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onRoleSelectBtnClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);
    void onTouchMoveListener(eng::Touch* touch, eng::Event* event);
    void onTouchEndListener(eng::Touch* touch, eng::Event* event);

    // Brings the next patient to the middle.
    void HandleArrowLeft();
    // Brings the previous patient to the middle.
    void HandleArrowRight();
    void WidgetTurnEffect(int index, bool toLeft, bool focused);
    // Every slot back home showing the neighbours of curRole; ends a turn.
    void RefreshRoles();
    // Stores the choice and opens the mode selection.
    void RoleSelectComplete();
    void onShowNewRoleClosed(eng::Ref* object);

    // The carousel's neighbours: it turns round past either end.
    static int previousRole(int r) { return r == 0 ? Progress::kPatientCount - 1 : r - 1; }
    static int nextRole(int r) { return r == Progress::kPatientCount - 1 ? 0 : r + 1; }
    // The saved lock of role r (role 0 is stored open on every visit).
    static bool isRoleLocked(int r);
    // Whether the middle patient shows its lock (it cannot be chosen then).
    bool isMiddleLocked() const { return middleLocked(); }

    // The patient in the middle slot.
    int getCurRole() const { return curRole; }
    // A turn of the carousel is under way.
    bool isTurning() const { return turning; }
    // The slot's widget: ROLE_INDEX_LEFT, _CURRENT or _RIGHT.
    const RoleWidget& getRoleWidget(int slot) const { return roleWidgets[slot]; }
    // Writes "select": the middle patient, whether it is locked and whether a turn is under way.
    void writeState(StateJson& w) const override;

private:
    int curRole = 0;
    eng::Vec2 rolesPanelPos;
    RoleWidget roleWidgets[3];
    bool turning = false;
    eng::Vec2 touchStart;

    // Layout widgets (children of the form); tests reach them by name.
    eng::ui::Button* leftButton = nullptr;
    eng::ui::Button* rightButton = nullptr;
    eng::ui::ImageView* shadeImage = nullptr;
    eng::ui::Layout* rolesPanel = nullptr;
    eng::ui::ImageView* lockImages[3] = {nullptr, nullptr, nullptr};

    bool swipeListenerAdded = false;
    // Whether the middle slot's lock is showing.
    bool middleLocked() const;
    // Shows role r in a slot: picture, lock, colour, scale, home position.
    void showRoleIn(int slot, int r, bool focused);
    // One turn of the three slots: toLeft brings the next patient to the middle and nudges the left
    // arrow, otherwise the previous one with the right arrow.
    void turnRoles(bool toLeft);
};
