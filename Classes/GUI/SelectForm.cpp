/*
 * Runs the patient carousel on three fixed slots. init loads the layout, finds the slots and calls
 * RefreshData, which takes curRole from the player and draws the slots through RefreshRoles. Arrow
 * taps, drags on the middle picture and swipes all end in turnRoles, which steps curRole at once
 * and then animates the slots; the animation ends in RefreshRoles, which sends the widgets home
 * and changes their pictures instead. The shared flag turning blocks further turns and choices
 * meanwhile. A tap on an open middle patient leads, after its own animation, to
 * RoleSelectComplete.
 */
#include "GUI/SelectForm.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "Entity/AniIds.h"
#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/Progress.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "Entity/SoundManage.h"
#include "GUI/UnlockRole.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr int kTipsTag = 9999;
constexpr int kSelectParticlesTag = 100015;
// Sideways distance a finger must exceed to turn the carousel: 200 for the swipe listener, 100 for
// a press that began on the middle picture. Exactly 200 or 100 does not turn it.
constexpr float kSwipeTurn = 200.0f;
constexpr float kDragTurn = 100.0f;

// Gives null when there is no player or no role list, so callers test the result before reading a
// picture name.
Role* roleRecord(int id) {
    Player* player = EntityMgr::getInstance()->player;
    return player && player->roleList ? player->roleList->getRoleByID(id) : nullptr;
}
}  // namespace

// The observer is registered with a bare this pointer, so the destructor has to take it back
// before the form's memory goes.
SelectForm::SelectForm() : Form(WINDOW_SELECT) {
    eng::NotificationCenter::getInstance()->addObserver(this, &SelectForm::onShowNewRoleClosed, notify::kShowNewRoleUnlock);
}

SelectForm::~SelectForm() {
    eng::NotificationCenter::getInstance()->removeObserver(this, notify::kShowNewRoleUnlock);
    OrbJni::getInstance()->HideNativeAd();
}

bool SelectForm::isRoleLocked(int r) { return Progress::saved().isLocked(r); }

bool SelectForm::init() {
    if (!Form::init()) return false;

    if (!loadScreen("room_out_bg.jpg", "UI_Select.json")) return false;

    if (eng::ui::Widget* back = seekWidget(rootWidget, "Button_back")) {
        back->setPositionY(back->getPositionY() * SCALE_H);
        back->addTouchEventListener([this](eng::Ref* s, TouchType t) { onReturnButtonClicked(s, t); });
    }

    // The shadow panel follows the slots so the shadow stays under the patient on every screen shape.
    eng::ui::Widget* shadePanel = seekWidget(rootWidget, "Panel_shade");
    rescaleToScreen(shadePanel);
    shadeImage = seek<eng::ui::ImageView>(shadePanel, "Image_shade");

    rolesPanel = seek<eng::ui::Layout>(rootWidget, "Panel_roles");
    static constexpr const char* kSlotNames[3] = {"Image_left", "Image_current", "Image_right"};
    eng::ui::ImageView* slots[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        slots[i] = seek<eng::ui::ImageView>(rolesPanel, kSlotNames[i]);
        rescaleToScreen(slots[i]);
        lockImages[i] = seek<eng::ui::ImageView>(slots[i], "Image_lock");
    }

    // The hint stays on the middle slot while role 1 is locked. The tag lets turnRoles find and
    // remove it at the first turn.
    if (isRoleLocked(1) && slots[ROLE_INDEX_CURRENT]) {
        eng::Node* tips = ShowShouTips(TIPS_CLICK, 200);
        const eng::Size& s = slots[ROLE_INDEX_CURRENT]->getContentSize();
        tips->setPosition(s.width / 2, s.height / 2);
        slots[ROLE_INDEX_CURRENT]->addChild(tips, 10, kTipsTag);
    }

    leftButton = seek<eng::ui::Button>(rolesPanel, "Button_left");
    if (leftButton) {
        leftButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onLeftBtnClick(s, t); });
        rescaleToScreen(leftButton);
    }
    rightButton = seek<eng::ui::Button>(rolesPanel, "Button_right");
    if (rightButton) {
        rightButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onRightBtnClick(s, t); });
        rescaleToScreen(rightButton);
    }

    if (rolesPanel) rolesPanelPos = rolesPanel->getPosition();
    for (int i = 0; i < 3; ++i) roleWidgets[i].setWidget(slots[i], true);

    // Has to happen before RefreshData, which reads the middle patient back from the player.
    if (Player* player = EntityMgr::getInstance()->player) player->curRoleId = Progress::saved().selected();

    // The slots share one handler that acts for the middle widget alone. Turns change pictures,
    // not the widget held by a slot, so that test stays valid after a turn.
    for (auto* slot : slots) {
        if (!slot) continue;
        slot->setTouchEnabled(true);
        slot->addTouchEventListener([this](eng::Ref* s, TouchType t) { onRoleSelectBtnClick(s, t); });
    }
    // Comes before RefreshData because showRoleIn reads the saved locks while drawing.
    Progress::saved().openFirst();
    RefreshData();
    return true;
}

void SelectForm::RefreshData() {
    // One swipe listener for the form's life: refreshing again must not make each swipe count twice.
    if (!swipeListenerAdded) {
        swipeListenerAdded = true;
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBeginListener(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoveListener(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEndListener(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, rolesPanel ? static_cast<eng::Node*>(rolesPanel) : this);
    }

    Player* player = EntityMgr::getInstance()->player;
    curRole = player ? player->curRoleId : 0;
    // previousRole and nextRole wrap only at the exact ends, so curRole must start in range. With
    // six patients, a stored 6 or -1 becomes 0.
    if (curRole < 0 || curRole >= Progress::kPatientCount) curRole = 0;
    RefreshRoles();
    // The lock is put back over the freshly drawn slot, so middleLocked refuses a choice until
    // onShowNewRoleClosed hides it. This must follow RefreshRoles, which sets the same picture
    // from the saved lock.
    if (player && player->newRoleUnlocked) {
        if (lockImages[ROLE_INDEX_CURRENT]) lockImages[ROLE_INDEX_CURRENT]->setVisible(true);
        // Part of this screen from its first frame, which comes before the screen is in a scene.
        if (auto* popup = UnlockRole::createInstant(curRole)) addChild(popup, 5);
    }
}

// The visible picture decides rather than the saved lock, as the two can differ while a new
// patient is being announced.
bool SelectForm::middleLocked() const {
    // Without its lock picture the saved lock decides, so a locked patient is never chosen.
    if (!lockImages[ROLE_INDEX_CURRENT]) return isRoleLocked(curRole);
    return lockImages[ROLE_INDEX_CURRENT]->isVisible();
}

// Going home first undoes the offset a turn left on the widget. Side slots are disabled, grey
// (128) and at 0.7 size. A missing widget is skipped; a missing role record leaves the slot's
// former picture in place.
void SelectForm::showRoleIn(int slot, int r, bool focused) {
    eng::ui::ImageView* image = roleWidgets[slot].widget();
    if (!image) return;
    roleWidgets[slot].GoInitialPos();
    image->setEnabled(focused);
    const uint8_t c = focused ? 255 : 128;
    image->setColor(eng::Color3B{c, c, c});
    image->setScale(focused ? 1.0f : 0.7f);
    if (lockImages[slot]) lockImages[slot]->setVisible(isRoleLocked(r));
    if (Role* role = roleRecord(r)) {
        image->loadTexture(role->checkImg, eng::ui::TextureResType::PLIST);
    } else {
        ENG_ASSERT_LINE();
    }
}

// Rebuilds the whole look from curRole alone, so it can run several times for one turn with the
// same result. With six patients and curRole 0, the left slot shows 5 and the right one 1.
void SelectForm::RefreshRoles() {
    // The shade's fade lasts as long as the slots' move, so it may still be running here; without
    // the reset the shade could be left partly transparent.
    if (shadeImage) {
        shadeImage->stopAllActions();
        shadeImage->setOpacity(255);
    }
    showRoleIn(ROLE_INDEX_LEFT, previousRole(curRole), false);
    showRoleIn(ROLE_INDEX_CURRENT, curRole, true);
    JeteNode3(roleWidgets[ROLE_INDEX_CURRENT].widget(), 20, 0.8f, true, 1.0f);
    JeteNode3Scale(shadeImage, 1.0f, 0.8f, 0.8f, true, 1.0f);
    showRoleIn(ROLE_INDEX_RIGHT, nextRole(curRole), false);
    turning = false;
}

void SelectForm::onReturnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    navigator().requestScene(SCENE_HOME);
}

// Arrow Left and Right in the handler names mean the way the pictures travel: the left button
// brings the previous patient, so the pictures move right.
void SelectForm::onLeftBtnClick(eng::Ref*, TouchType type) {
    if (type == TouchType::ENDED && !turning) HandleArrowRight();
}

void SelectForm::onRightBtnClick(eng::Ref*, TouchType type) {
    if (type == TouchType::ENDED && !turning) HandleArrowLeft();
}

void SelectForm::onRoleSelectBtnClick(eng::Ref* sender, TouchType type) {
    if (turning) return;
    eng::ui::ImageView* image = roleWidgets[ROLE_INDEX_CURRENT].widget();
    if (!image || sender != image) return;
    const bool locked = middleLocked();
    switch (type) {
        case TouchType::BEGAN:
            touchStart = image->getTouchBeganPosition();
            // A locked patient does not shrink, which is why ENDED can leave early without
            // restoring the scale.
            if (!locked) image->setScale(0.9f);
            break;
        case TouchType::MOVED:
        case TouchType::CANCELED: {
            const eng::Vec2 at = type == TouchType::MOVED ? image->getTouchMovePosition() : image->getTouchEndPosition();
            const float d = at.x - touchStart.x;
            // A press begun at x 400 and now at 290 gives d = -110, so the next patient comes in.
            // A shorter drag changes nothing, and lifting the finger then still counts as a tap.
            if (d < -kDragTurn) {
                image->setScale(1.0f);
                HandleArrowLeft();
                touchStart = at;
            } else if (d > kDragTurn) {
                image->setScale(1.0f);
                HandleArrowRight();
                touchStart = at;
            } else if (type == TouchType::CANCELED) {
                image->setScale(1.0f);  // the press is over without a choice
            }
            break;
        }
        case TouchType::ENDED: {
            if (locked) break;
            // Stays set through the closing animation, so a second tap, an arrow or a swipe cannot
            // change curRole before RoleSelectComplete stores it.
            turning = true;
            SoundManage::getInstance()->playSound(SOUND_SELECT_ROLE);
            if (Role* role = roleRecord(curRole)) image->loadTexture(role->unCheckImg, eng::ui::TextureResType::PLIST);
            // Must precede the sequence below: stopping actions afterwards would also drop the
            // call to RoleSelectComplete and leave the screen waiting.
            image->stopAllActions();
            FadeOutNode(leftButton, 0.2f);
            FadeOutNode(rightButton, 0.2f);
            for (int side : {ROLE_INDEX_LEFT, ROLE_INDEX_RIGHT}) {
                if (eng::Node* w = roleWidgets[side].widget()) {
                    w->runAction(eng::Spawn::create(eng::EaseExponentialIn::create(eng::ScaleTo::create(0.5f, 0.2f)),
                                                    eng::FadeTo::create(0.5f, 128)));
                }
            }
            image->setScale(1.2f);
            // The choice is completed 1.0 second after the tap: 0.3 of delay plus 0.7 of bounce
            // from 1.2 back to 1.0.
            image->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.3f), eng::EaseBounceOut::create(eng::ScaleTo::create(0.7f, 1.0f)),
                 doneAction([this] { RoleSelectComplete(); })}));
            image->setEnabled(false);
            image->removeChildByTag(kSelectParticlesTag);
            playParticlesAt(image, "Particles/select.plist", 0, kSelectParticlesTag);
            break;
        }
    }
}

bool SelectForm::onTouchBeginListener(eng::Touch*, eng::Event*) { return true; }

void SelectForm::onTouchMoveListener(eng::Touch* touch, eng::Event*) {
    if (turning || !touch) return;
    // Distance is taken from where the touch began: from x 500 to 290 is -210, which brings the
    // next patient.
    touchStart = touch->getStartLocation();
    const float d = touch->getLocation().x - touchStart.x;
    if (d < -kSwipeTurn) {
        HandleArrowLeft();
    } else if (d > kSwipeTurn) {
        HandleArrowRight();
    } else {
        return;
    }
    touchStart = touch->getLocation();
}

void SelectForm::onTouchEndListener(eng::Touch*, eng::Event*) {}

void SelectForm::HandleArrowLeft() { turnRoles(true); }

void SelectForm::HandleArrowRight() { turnRoles(false); }

void SelectForm::turnRoles(bool toLeft) {
    eng::Node* middle = roleWidgets[ROLE_INDEX_CURRENT].widget();
    if (middle) middle->removeChildByTag(kTipsTag);
    // curRole already names the incoming patient while the slots still show the old pictures and
    // locks.
    curRole = toLeft ? nextRole(curRole) : previousRole(curRole);
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // Set before the slots start, since WidgetTurnEffect calls RefreshRoles at once for a missing
    // slot and that clears the flag; setting it later could leave it stuck.
    turning = true;
    // The last argument marks the slot that is arriving in the middle: the right one when moving
    // left, the left one otherwise.
    WidgetTurnEffect(ROLE_INDEX_LEFT, toLeft, !toLeft);
    WidgetTurnEffect(ROLE_INDEX_CURRENT, toLeft, false);
    WidgetTurnEffect(ROLE_INDEX_RIGHT, toLeft, toLeft);
    if (shadeImage) shadeImage->runAction(eng::Sequence::create(eng::FadeOut::create(0.25f), eng::FadeIn::create(0.25f)));
    eng::Node* arrow = toLeft ? static_cast<eng::Node*>(leftButton) : rightButton;
    const float nudge = toLeft ? -20.0f : 20.0f;
    if (arrow) {
        arrow->runAction(eng::Sequence::create(eng::MoveBy::create(0.25f, {nudge, 0}), eng::MoveBy::create(0.25f, {-nudge, 0})));
    }
}

void SelectForm::WidgetTurnEffect(int index, bool toLeft, bool focused) {
    if (index < ROLE_INDEX_LEFT || index > ROLE_INDEX_RIGHT) return;
    eng::ui::ImageView* image = roleWidgets[index].widget();
    if (!image) {
        // Without the slot the turn must still end.
        RefreshRoles();
        return;
    }
    const eng::Vec2 p0 = roleWidgets[ROLE_INDEX_LEFT].getInitialPos();
    const eng::Vec2 p1 = roleWidgets[ROLE_INDEX_CURRENT].getInitialPos();
    const eng::Vec2 p2 = roleWidgets[ROLE_INDEX_RIGHT].getInitialPos();
    eng::Vec2 delta;
    // With homes at x 100, 300 and 500, a turn to the left moves each slot by -200: right to 300,
    // middle to 100, left out to -100. The outgoing slot has no neighbour to aim for, so it
    // repeats the spacing and keeps its height.
    switch (index) {
        case ROLE_INDEX_LEFT: delta = toLeft ? eng::Vec2(p0.x - p1.x, 0) : p1 - p0; break;
        case ROLE_INDEX_CURRENT: delta = toLeft ? p0 - p1 : p2 - p1; break;
        default: delta = toLeft ? p1 - p2 : eng::Vec2(p2.x - p1.x, 0); break;
    }
    // MoveBy is relative, so the slot must be at rest and at home first, or offsets would add up.
    image->stopAllActions();
    roleWidgets[index].GoInitialPos();
    const uint8_t c = focused ? 255 : 128;
    image->runAction(eng::Sequence::create(
        {eng::Spawn::create(eng::MoveBy::create(0.5f, delta), eng::ScaleTo::create(0.5f, focused ? 1.0f : 0.7f),
                            eng::TintTo::create(0.1f, c, c, c)),
         doneAction([this] { RefreshRoles(); })}));
}

// Both copies are written before the scene request: the saved one, which init reads on the next
// visit, and the player's for the running game.
void SelectForm::RoleSelectComplete() {
    Progress::saved().select(curRole);
    if (Player* player = EntityMgr::getInstance()->player) player->curRoleId = curRole;
    navigator().requestScene(SCENE_MODE_SELECT);
}

// Hiding the lock is also what makes the middle patient selectable, because middleLocked looks at
// the picture. The reveal animation is optional and plays where the lock was, or at the slot's
// centre without one.
void SelectForm::onShowNewRoleClosed(eng::Ref*) {
    eng::ui::ImageView* lock = lockImages[ROLE_INDEX_CURRENT];
    eng::ui::ImageView* middle = roleWidgets[ROLE_INDEX_CURRENT].widget();
    if (lock) lock->setVisible(false);
    Player* player = EntityMgr::getInstance()->player;
    if (player && middle) {
        if (eng::Armature* reveal = player->getAnimationArmature(ani::kUnlockRole)) {
            reveal->setPosition(lock ? lock->getPosition() : eng::Vec2(middle->getContentSize().width / 2,
                                                                        middle->getContentSize().height / 2));
            middle->addChild(reveal, 2);
            reveal->getAnimation()->play(player->getAnimationName(ani::kUnlockRole));
        }
    }
    SoundManage::getInstance()->playSound(SOUND_UNLOCKKESHI);
}

void SelectForm::writeState(StateJson& w) const {
    w.Key("select");
    w.StartObject();
    statejson::put(w, "curRole", curRole);
    statejson::put(w, "locked", isMiddleLocked());
    statejson::put(w, "turning", turning);
    w.EndObject();
}
