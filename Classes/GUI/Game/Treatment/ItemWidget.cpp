/*
 * Runs one treatment tool: it ties a tray picture and an optional armature together, follows the
 * drag, finds the target under the tool and works on it. A drag passes through TouchBegin,
 * TouchMove and TouchEnd; TouchMove asks CheckTrigger for an overlapped target, which starts a
 * hit, and checkHitMonster repeats that hit while the overlap lasts. The shared state field
 * decides which steps act, and target holds the widget being worked on. Behaviour that differs
 * between tools is asked of the ToolKind. TurnPos carries the tool home, and removing the last
 * target marks the tool done and brings in its star.
 */
#include "GUI/Game/Treatment/ItemWidget.h"

#include <algorithm>

#include "Entity/AniIds.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "GUI/WidgetKit.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/ui/ImageView.h"

namespace {

constexpr int kSmokeTag = 100017;     // the hit particles, on the tool picture
constexpr float kGlideTime = 0.5f;
constexpr float kStarDelay = 0.1f;
constexpr float kStarFlyTime = 0.2f;
// Offset from the star's resting place at which its flight starts; setUserComplete adds it and
// then moves back by the same amount.
const eng::Vec2 kStarFlyFrom(150, 300);
constexpr float kTakeAwayTime = 0.5f;
const eng::Vec2 kTakeAwayBy(500, 0);

Player* player() { return EntityMgr::getInstance()->player; }

// Id 0 stands for "no animation", so it gives null just like an unknown id or a player without a
// list; callers need a single null check.
Ani* aniRecord(int id) {
    Player* p = player();
    return (p && p->aniList && id != 0) ? p->aniList->getAniByID(id) : nullptr;
}

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

// One instance serves all tools bound without a kind of their own, so a plain ToolKind must not
// keep data about a particular tool.
ToolKind& ordinary() {
    static ToolKind kind;
    return kind;
}

// Builds a fresh action on each call, because an action can run on one node only and the picture
// and the armature each need their own glide.
eng::FiniteTimeAction* glideTo(const eng::Vec2& pos) {
    return eng::EaseExponentialOut::create(eng::MoveTo::create(kGlideTime, pos));
}

}  // namespace

ItemWidget::ItemWidget() = default;

ItemWidget::~ItemWidget() { unbind(); }

ToolKind& ItemWidget::kind() const { return kind_ ? *kind_ : ordinary(); }

bool ItemWidget::hasAni(int id) const { return aniRecord(id) != nullptr; }

// The leading :: picks the helper at the top of the file; without it the method would call itself
// without end.
void ItemWidget::post(const char* name) { ::post(name); }

void ItemWidget::playSoundSlot(int slot) const {
    int sound = soundId(slot);
    if (sound != -1) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound));
}

// Puts the tool back to its unbound state and gives up the two references taken in init. It also
// runs first in init, so a slot can be bound again without leaking the former picture or armature.
void ItemWidget::unbind() {
    if (animation) {
        // The armature may outlive this tool as a child of the tray, so its callback is cleared
        // before the reference is given up.
        animation->getAnimation()->setMovementEventCallFunc(nullptr);
        animation->release();
        animation = nullptr;
    }
    if (picture) {
        picture->release();
        picture = nullptr;
    }
    // The star is a child of the picture and was never retained, so the pointer is just dropped.
    star = nullptr;
    recordId = -1;
    host_ = nullptr;
    kind_.reset();
    target = nullptr;
    targets.clear();
    state = ITEM_STATE_IDLE;
}

// Looked up on each call instead of being stored; an unbound tool has recordId -1 and gets null,
// which the callers treat as a tool without settings.
Item* ItemWidget::getRecord() const {
    Player* p = player();
    return (recordId >= 0 && p && p->itemList) ? p->itemList->getItemByID(recordId) : nullptr;
}

EGameItemHitProcessId ItemWidget::hitProcess() const {
    const Item* record = getRecord();
    return static_cast<EGameItemHitProcessId>(record ? record->processId : HIT_NONE);
}

// A slot the record does not have gives 0, the same as a slot left empty, so short lists in a
// record need no special care.
int ItemWidget::aniId(int slot) const {
    const Item* record = getRecord();
    if (!record || slot < 0 || slot >= static_cast<int>(record->aniIds.size())) return 0;
    return record->aniIds[slot];
}

// The "nothing here" value for sounds is -1, unlike the 0 used for animations, so 0 remains a
// playable sound id.
int ItemWidget::soundId(int slot) const {
    const Item* record = getRecord();
    if (!record || slot < 0 || slot >= static_cast<int>(record->soundIds.size())) return -1;
    return record->soundIds[slot];
}

bool ItemWidget::playAni(int id) {
    Ani* ani = aniRecord(id);
    if (!ani || !animation) return false;
    animation->getAnimation()->play(ani->aniName);
    return true;
}

// Binds the tool to a picture. Without one it stays unbound, and the touch and target methods
// return early. A null special kind means ordinary behaviour.
void ItemWidget::init(eng::ui::ImageView* pic, EGameItemType t, ToolHost* host, std::unique_ptr<ToolKind> special) {
    unbind();
    if (!pic) {
        ENG_ASSERT_LINE();
        return;
    }
    // Host and kind are set after unbind, which clears both.
    host_ = host;
    kind_ = std::move(special);
    picture = pic;
    picture->retain();
    // Remembered so that ItemShowImg can undo the swap to the in-use picture.
    trayPicture_ = picture->getTextureName();
    type = t;
    Player* p = player();
    recordId = type;  // a tool's record has its type for id
    const Item* record = getRecord();
    if (!record) ENG_ASSERT_LINE();

    star = dynamic_cast<eng::ui::ImageView*>(picture->getChildByName("Image_star"));
    // A tool whose work was already finished shows its star at once, which also keeps
    // setUserComplete from flying it in again.
    if (star) star->setVisible(p && p->getItemUse(type) == ITEM_USE_DONE);

    if (record && !record->aniIds.empty()) {
        // Each slot's record is checked once here, so a missing one is reported once and the
        // presentation steps then quietly fall back to the plain picture.
        for (int id : record->aniIds) {
            if (id != 0 && !aniRecord(id)) ENG_ASSERT_LINE();
        }
        // The player needs no check here: a record was found, and getRecord finds one only through
        // the player.
        animation = p->getAnimationArmature(aniId(ITEM_ANI_TOUCH));
        if (animation && picture->getParent()) {
            animation->retain();
            // The armature is a sibling of the picture, not its child, so it shares the picture's
            // coordinates but stays visible when the picture's opacity drops to 0 and can move
            // while the picture stays in the tray.
            picture->getParent()->addChild(animation, 2);
            animation->setPosition(picture->getPosition());
            animation->setVisible(false);
        } else {
            // This armature was not retained, so it must be forgotten here; otherwise unbind would
            // release a reference the tool never took.
            animation = nullptr;
        }
    }
    home = picture->getPosition();
    // Called last, so the kind finds picture, armature, star and home already set.
    kind().onBound(*this);
}

// --- presentation ------------------------------------------------------------------------------

void ItemWidget::onItemTouch() {
    const Item* record = getRecord();
    int touch = aniId(ITEM_ANI_TOUCH);
    if (touch != 0 && animation && aniRecord(touch)) {
        ItemShowAni();
        playAni(touch);
    }
    int sound = soundId(ITEM_SOUND_TOUCH);
    if (sound != -1) {
        SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound), true, record && record->loopSound);
    }
}

// Switches from the tray picture to the armature. The picture is made transparent rather than
// invisible, because it still carries the touch positions, the trigger zone and the actions of the
// drag. A record with keepsPicture leaves both on show.
void ItemWidget::ItemShowAni() {
    const Item* record = getRecord();
    if (!picture) return;
    if (record && !record->inUsePicture.empty()) picture->loadTexture(record->inUsePicture, eng::ui::TextureResType::PLIST);
    if (!record || !record->keepsPicture) picture->setOpacity(0);
    if (animation) animation->setVisible(true);
}

void ItemWidget::ItemShowImg() {
    const Item* record = getRecord();
    if (!picture) return;
    picture->setOpacity(255);
    if (animation) animation->setVisible(false);
    // The tray picture is put back only when ItemShowAni swapped it.
    if (record && !record->inUsePicture.empty() && picture->getTextureName() == record->inUsePicture) {
        picture->loadTexture(trayPicture_, eng::ui::TextureResType::PLIST);
    }
}

// Plays the trigger animation once the tool has docked. The kind may take the whole step over; a
// tool without a trigger animation goes back to its plain picture, and an animation still playing
// is left to finish.
void ItemWidget::onItemTrigger() {
    if (kind().onTriggerStep(*this)) return;
    int trigger = aniId(ITEM_ANI_TRIGGER);
    if (trigger == 0 || !animation) {
        ItemShowImg();
        return;
    }
    if (!aniRecord(trigger) || animation->getAnimation()->isPlaying()) return;
    if (target) target->runParticle(false);
    playAni(trigger);
    playSoundSlot(ITEM_SOUND_TRIGGER);
}

// Starts the visible and audible side of a hit; the effect on the target is applied separately in
// startHitMonster and checkHitMonster. A tool with no hit animation shows its plain picture and
// skips the rest, including the kind's and the host's hooks.
void ItemWidget::onItemHit() {
    const Item* record = getRecord();
    int hit = aniId(ITEM_ANI_HIT);
    if (hit == 0 || !animation) {
        ItemShowImg();
        return;
    }
    Ani* hitAni = aniRecord(hit);
    if (!hitAni) return;
    eng::ArmatureAnimation* anim = animation->getAnimation();
    // A hit in progress is not restarted.
    if (anim->isPlaying() && anim->getCurrentMovementID() == hitAni->aniName) return;

    if (target) target->runParticle(false);
    if (!record || !record->keepsHitAni) {
        playAni(aniId(ITEM_ANI_TOUCH));
        playAni(hit);
    }
    kind().onHit(*this);
    if (host_) host_->onToolHit(type);
    if (record && !record->hitParticle.empty()) {
        // The old particles go first, so at most one system carries the tag and onItemRelease
        // finds the current one.
        picture->removeChildByTag(kSmokeTag);
        if (auto* smoke = gui::playParticlesAt(picture, record->hitParticle.c_str(), 0, kSmokeTag)) {
            const eng::Size& s = picture->getContentSize();
            // Measured from the middle of the picture's top edge: for a 100 by 80 picture and an
            // offset of (10, -5) the particles sit at (60, 75).
            smoke->setPosition(0.5f * s.width + record->hitParticlePos.x, s.height + record->hitParticlePos.y);
        }
    }
    int sound = soundId(ITEM_SOUND_HIT);
    if (sound != -1) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound));
}

void ItemWidget::onItemRelease() {
    int rel = aniId(ITEM_ANI_RELEASE);
    if (rel != 0 && animation && aniRecord(rel)) {
        animation->getAnimation()->stop();
        playAni(rel);
    }
    // The running sound, which may be a loop started in onItemTouch, is stopped before the release
    // sound starts; the other order would cut the release sound off.
    SoundManage::getInstance()->stopSound();
    int sound = soundId(ITEM_SOUND_RELEASE);
    if (sound != -1) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound));
    if (target) target->stopAnimation();
    // The laser's smoke rises while it works and dies out once it is let go.
    if (picture) {
        if (auto* smoke = dynamic_cast<eng::ParticleSystem*>(picture->getChildByTag(kSmokeTag))) smoke->stopSystem();
    }
}

// --- drag ----------------------------------------------------------------------------------------

eng::Vec2 ItemWidget::dragPosition() const {
    // The tool keeps the offset at which it was grabbed.
    eng::Vec2 p = picture->getTouchMovePosition() - (picture->getTouchBeganPosition() - home);
    CheckItemMoveRange(p);
    return p;
}

// Starts a drag. The DRAG state is what lets TouchMove act, and the particles of the still valid
// targets are switched on until TouchEnd switches them off.
void ItemWidget::TouchBegin() {
    if (!picture) return;
    onItemTouch();
    state = ITEM_STATE_DRAG;
    kind().onTouchBegin(*this);
    for (MonsterWidget* m : targets) {
        if (m->getRecord() && m->getRecord()->valid) m->runParticle(true);
    }
}

void ItemWidget::TouchMove() {
    const Item* record = getRecord();
    if (!picture) return;
    // HIT_OVER still follows the finger, so the player can carry the tool on after a hit animation
    // has ended; a docked, idle or target-phase tool ignores the finger.
    if (state != ITEM_STATE_DRAG && state != ITEM_STATE_HIT && state != ITEM_STATE_HIT_OVER) return;
    eng::Vec2 p = dragPosition();
    // A false answer means the tool has docked: nothing moves.
    if (!CheckTrigger()) return;
    // For a tool that stays in the tray only the armature follows the finger, and getTriggerZone
    // then measures from the armature.
    if (!record || !record->staysInTray) picture->setPosition(p);
    if (animation) animation->setPosition(p);
}

void ItemWidget::CheckItemMoveRange(eng::Vec2& p) const {
    const Item* record = getRecord();
    if (!record || !picture) return;
    const eng::Rect& r = record->moveRange;
    // A range without width or height means the tool may be dragged anywhere.
    if (r.size.width <= 0 || r.size.height <= 0) return;
    // The range is written for the 640 by 960 layout, like the targets it must reach: it is taken to
    // this screen's world as they are, then into the space p is in (the picture's parent).
    const eng::Rect world = layoutRectToWorld(
        eng::Rect(r.origin, eng::Size(r.size.width * picture->getScaleX(), r.size.height * picture->getScaleY())));
    eng::Vec2 lo = world.origin, hi(world.getMaxX(), world.getMaxY());
    if (const eng::Node* parent = picture->getParent()) {
        const eng::Vec2 a = parent->convertToNodeSpace(lo), b = parent->convertToNodeSpace(hi);
        // The corners are sorted again after the conversion, since a flipped parent would swap
        // them and the limits below need the smaller value in lo.
        lo = eng::Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
        hi = eng::Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    }
    p.x = std::max(std::min(p.x, hi.x), lo.x);
    p.y = std::max(std::min(p.y, hi.y), lo.y);
}

// Ends a drag. A docked tool or one in its target phase is not sent home here, since other steps
// finish it; the kind's hook and the switching off of the particles happen in either case.
void ItemWidget::TouchEnd() {
    if (!picture) return;
    if (state != ITEM_STATE_DOCKED && state != ITEM_STATE_TARGET) {
        onItemRelease();
        TurnPos(home, eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
        state = ITEM_STATE_IDLE;
    }
    kind().onTouchEnd(*this);
    for (MonsterWidget* m : targets) m->runParticle(false);
}

// --- trigger -------------------------------------------------------------------------------------

eng::Rect ItemWidget::triggerRect(const eng::Vec2& o) const {
    const Item* record = getRecord();
    if (!record) return eng::Rect(o, eng::Size());
    const eng::Rect& t = record->trigger;
    float sx = picture->getScaleX(), sy = picture->getScaleY();
    return eng::Rect(o.x + t.origin.x * sx, o.y + t.origin.y * sy, t.size.width * sx, t.size.height * sy);
}

eng::Rect ItemWidget::getTriggerZone() const {
    const Item* record = getRecord();
    if (!picture) return eng::Rect();
    // A tool that leaves its picture in the tray has its zone go with the armature.
    eng::Vec2 o = picture->convertToWorldSpace(eng::Vec2());
    if (record && record->staysInTray && animation) o = animation->convertToWorldSpace(eng::Vec2());
    return triggerRect(o);
}

eng::Rect ItemWidget::getDrawnRect() const {
    if (!picture) return eng::Rect();
    if (animation && animation->isVisible()) {
        // The body bone shows the tool; glow and effect bones around it are not the tool.
        const eng::Bone* body = animation->getBone("body");
        const eng::Node* shown = body ? body->getDisplayRenderNode() : nullptr;
        eng::Rect local = shown ? body->getArmatureTransform().applyToRect(shown->getBoundingBox())
                                : animation->getBoundingBoxOfDisplays();
        return animation->getNodeToWorldTransform().applyToRect(local);
    }
    const eng::Size s = picture->getContentSize();
    return picture->getNodeToWorldTransform().applyToRect(eng::Rect(0, 0, s.width, s.height));
}

// Looks for the first target in list order that is valid, overlaps the zone and still has
// something to treat. The answer tells TouchMove whether the tool keeps following the finger;
// false comes only from a kind that took the trigger over.
bool ItemWidget::CheckTrigger() {
    if (!picture) return true;
    eng::Rect tool = getTriggerZone();
    if (getRecord()) {
        for (size_t i = 0; i < targets.size(); ++i) {
            MonsterWidget* m = targets[i];
            if (!m->getRecord() || !m->getRecord()->valid) continue;
            if (!tool.intersectsRect(m->getHitRect())) continue;
            // Two overlapped targets with 0 and 2 remaining: the first becomes current, then the
            // second replaces it and triggers.
            target = m;
            // A fully treated target stays the current one but does not trigger.
            if (m->getRemaining() > 0) return onTriggerMonster();
        }
    }
    // Nothing is left to trigger, so a tool that was hitting returns to plain dragging, which also
    // stops checkHitMonster from working on the target it has left.
    if (state == ITEM_STATE_HIT) {
        state = ITEM_STATE_DRAG;
        int touch = aniId(ITEM_ANI_TOUCH);
        Ani* touchAni = aniRecord(touch);
        if (touch != 0 && animation && touchAni) {
            eng::ArmatureAnimation* anim = animation->getAnimation();
            if (!anim) {
                // Failures that log readers match by a fixed function and line.
                eng::logAssert(__FILE__, "CheckTrigger", 721);
            } else if (!anim->isPlaying()) {
                // The held pose: the touch animation's last frame.
                anim->play(touchAni->aniName);
                // Frames count from 0, so a touch animation of 20 frames is held at frame 19.
                anim->gotoAndPlay(anim->getMovementDuration(touchAni->aniName) - 1);
            }
        }
    }
    if (target) target->stopAnimation();
    return true;
}

// The place where the tool rests on its target: the target's anchor point plus the record's
// offset, added in world space and then converted. Without a target it is home, so a glide there
// simply returns the tool.
eng::Vec2 ItemWidget::dockingPosition() const {
    if (!target || !picture) return home;
    eng::Vec2 world = target->convertToWorldSpace(target->getAnchorPointInPoints());
    if (const Item* record = getRecord()) world = world + record->configPos;
    // The picture moves in its parent's space.
    eng::Node* parent = picture->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

// Lets the kind answer first; when it sets handled, its own answer decides whether the tool
// follows the finger. Otherwise an ordinary hit starts, and HIT has to be set before
// startHitMonster, which branches on it.
bool ItemWidget::onTriggerMonster() {
    bool handled = false;
    const bool follow = kind().onTrigger(*this, handled);
    if (handled) return follow;
    state = ITEM_STATE_HIT;
    onItemHit();
    startHitMonster();
    return true;
}

// --- hits ----------------------------------------------------------------------------------------

void ItemWidget::startHitMonster() {
    const Item* record = getRecord();
    auto process = hitProcess();
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
        // target is read again after the hit, because removeHitMonster clears it when the treated
        // target is taken off the screen.
        if (!target || target->getRemaining() <= 0) post(notify::kItemTargetNormal);
    } else if (state == ITEM_STATE_HIT && target) {
        // The sign of scrub chooses the flag given to the target: positive sets it, negative
        // clears it, and 0 leaves the target's setting alone.
        if (record && record->scrub != 0) target->setAniAdd(record->scrub > 0);
        target->onHitStart(this, process, false);
    }
}

// One step of the hit loop. In HIT the overlap is tested again even when the finger rests, which
// matters because targets can move.
void ItemWidget::checkHitMonster(float /*dt*/) {
    if (!picture) return;
    auto process = hitProcess();
    if (state == ITEM_STATE_HIT) {
        CheckTrigger();
        // Only a target still under the tool is worked on: one the tool has left (or that can no
        // longer be treated) keeps what it has.
        if (target && state == ITEM_STATE_HIT) target->onHitStart(this, process, true);
    }
    // A separate test and not an else, because CheckTrigger above may have changed the state
    // through the kind.
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
        // The target phase lasts as long as its animation; with none playing the tool is released
        // and sent home. IDLE is set before the glide because ItemShowImgWhenTouch acts in that
        // state only.
        if (!animation || !animation->getAnimation()->isPlaying()) {
            onItemRelease();
            state = ITEM_STATE_IDLE;
            TurnPos(home, eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
        }
    }
}

// --- target phase --------------------------------------------------------------------------------

void ItemWidget::TargetBegin() {
    if (!picture) return;
    // Stopped first, since onItemHit returns early when the hit animation is already playing and
    // would then skip sound, particles and hooks.
    if (animation && animation->getAnimation()->isPlaying()) animation->getAnimation()->stop();
    state = ITEM_STATE_TARGET;
    onItemHit();
    if (kind().hitsWhenTargetBegins()) startHitMonster();
}

void ItemWidget::TargetMove() {
    if (!picture || state != ITEM_STATE_IDLE) return;
    kind().onTargetMove(*this);
}

void ItemWidget::TargetEnd() {
    if (!picture) return;
    // Once docked or in the target phase the tool finishes by its own route, and a lifted finger
    // must not pull it home.
    if (state == ITEM_STATE_DOCKED || state == ITEM_STATE_TARGET) return;
    kind().onTargetEnd(*this);
    onItemRelease();
    TurnPos(home, eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
}

// Moves the state on when an animation has played to its end; starts and loop ends are ignored.
void ItemWidget::AnimationMovementEventListener(eng::Armature* /*armature*/, eng::MovementEventType e,
                                                const std::string& /*movementID*/) {
    if (e != eng::MovementEventType::COMPLETE) return;
    auto process = hitProcess();
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
        if (!target || target->getRemaining() < 1) post(notify::kItemTargetNormal);
        state = ITEM_STATE_IDLE;
    } else if (state == ITEM_STATE_HIT) {
        if (target) {
            target->setAniAdd(false);
            target->onHitStart(this, process, false);
        }
        // From here checkHitMonster leaves the target alone until a new trigger sets HIT again,
        // while TouchMove still lets the tool be dragged.
        state = ITEM_STATE_HIT_OVER;
    }
}

// --- return home ---------------------------------------------------------------------------------

void ItemWidget::TurnPos(const eng::Vec2& pos, eng::FiniteTimeAction* then) {
    if (!picture) return;
    // Drops an unfinished glide together with the action queued behind it, so a callback meant for
    // the earlier trip does not run during the new one.
    picture->stopAllActions();
    if (!kind().glidesPicture()) {
        // A picture that does not glide gets the follow-up without waiting for the armature, which
        // still takes the full glide time.
        if (then) picture->runAction(then);
    } else if (then) {
        picture->runAction(eng::Sequence::create(glideTo(pos), then));
    } else {
        picture->runAction(glideTo(pos));
    }
    if (animation) {
        animation->stopAllActions();
        animation->runAction(glideTo(pos));
    }
}

// Runs when the tool is back home. If the player grabbed it again during the half-second glide,
// the state is no longer IDLE and the armature stays on show.
void ItemWidget::ItemShowImgWhenTouch() {
    if (!picture || state != ITEM_STATE_IDLE) return;
    picture->runAction(eng::Sequence::create(eng::DelayTime::create(kStarDelay),
                                             eng::CallFunc::create([this] { setUserComplete(); })));
    ItemShowImg();
}

void ItemWidget::dockOnTarget() {
    TurnPos(dockingPosition());
    onItemTrigger();
}

// Sends the tool to its target and back without a finger: the first glide ends in
// insideMoveCallback, which releases it and starts the second one home.
void ItemWidget::visitTarget() {
    state = ITEM_STATE_IDLE;
    TurnPos(dockingPosition(), eng::CallFunc::create([this] { insideMoveCallback(); }));
}

void ItemWidget::insideMoveCallback() {
    onItemRelease();
    TurnPos(home);
}

// Shows the star once the tool's work is recorded as done. It may be called both from
// removeHitMonster and after the return home; the first successful call makes the star visible,
// and later ones stop at that check.
void ItemWidget::setUserComplete() {
    Player* p = player();
    if (!star || star->isVisible() || !p || p->getItemUse(type) != ITEM_USE_DONE) return;
    star->setVisible(true);
    // A star resting at (40, 60) jumps to (190, 360) and flies back to (40, 60), so its layout
    // position is unchanged at the end.
    star->setPosition(star->getPosition() + kStarFlyFrom);
    star->runAction(eng::MoveBy::create(kStarFlyTime, eng::Vec2() - kStarFlyFrom));
    TurnPos(home);
    post(notify::kIsCurTouch);
    ItemShowImg();
}

// --- state dump ---------------------------------------------------------------------------------

void ItemWidget::writeState(StateJson& w) const {
    using namespace statejson;
    // An unbound slot writes nothing at all, not even an empty object, so the dump lists bound
    // tools only.
    if (!picture) return;
    Player* p = player();
    const eng::Vec2 c = worldCentre(picture);
    w.StartObject();
    put(w, "type", static_cast<int>(type));
    put(w, "name", picture->getName());
    put(w, "x", double(c.x));
    put(w, "y", double(c.y));
    put(w, "visible", shown(picture));
    put(w, "state", state);
    put(w, "use", p ? p->getItemUse(type) : 0);
    putRect(w, "zone", getTriggerZone());
    putRect(w, "drawn", getDrawnRect());
    w.EndObject();
}

// --- target list ---------------------------------------------------------------------------------

void ItemWidget::addMonsterWidget(MonsterWidget* m) {
    if (m) targets.push_back(m);
}

// Only forgets the target: unlike removeHitMonster it leaves the widget on the screen and does not
// mark the tool done, even when the list becomes empty.
void ItemWidget::removeMonsterFromList(MonsterWidget* m) {
    targets.erase(std::remove(targets.begin(), targets.end(), m), targets.end());
    // A target that left the list is no longer worked on either.
    if (target == m) target = nullptr;
}

// Takes a finished target out of the player's list, the other tools and the screen. Callers must
// not use the widget afterwards.
void ItemWidget::removeHitMonster(MonsterWidget* m) {
    if (!m) return;
    if (target == m) target = nullptr;
    Player* p = player();
    // The record id is read here, while the widget still exists.
    if (p && p->monsterList) p->monsterList->removeMonster(m->getRecordId());
    // Any other tool of the screen that listed the target lets go of it too: the widget is about to
    // be destroyed.
    if (host_) host_->forgetTarget(m, this);
    m->removeFromParentAndCleanup(true);
    // The pointer is only compared here, not followed, as the widget may already be gone.
    targets.erase(std::remove(targets.begin(), targets.end(), m), targets.end());
    // The use is recorded before setUserComplete, which shows no star unless it reads
    // ITEM_USE_DONE.
    if (targets.empty()) {
        if (p) p->setItemUse(type, ITEM_USE_DONE);
        setUserComplete();
    }
}

// The change is relative, so a call with the opposite value restores the former order; picture and
// armature keep their distance.
void ItemWidget::setZOrder(int delta) {
    if (picture) picture->setLocalZOrder(picture->getLocalZOrder() + delta);
    if (animation) animation->setLocalZOrder(animation->getLocalZOrder() + delta);
}

// --- special tools -------------------------------------------------------------------------------

void ItemWidget::runTackAwayAnimation() {
    if (!picture) return;
    if (animation) animation->runAction(eng::MoveBy::create(kTakeAwayTime, kTakeAwayBy));
    // Only the picture carries the callback, since both moves take the same time and the return
    // home must start once.
    picture->runAction(eng::Sequence::create(eng::MoveBy::create(kTakeAwayTime, kTakeAwayBy),
                                             eng::CallFunc::create([this] { insideMoveCallback(); })));
}

void ItemWidget::onTargetCompleted(bool continuous) { kind().onTargetCompleted(*this, continuous); }

bool ItemWidget::runsHitLoop() const { return kind().runsHitLoop(); }
bool ItemWidget::waitsForOthers() const { return kind().waitsForOthers(); }

void ItemWidget::onKongyaSelected() {
    if (target) target->onHitStart(this, hitProcess(), false);
}

// The spray gun's failures are logged under fixed lines that log readers match; a missing picture
// leaves an empty sprite in its place and the rest goes on.
void ItemWidget::setPenqiangYanse(const eng::Color3B& colour) {
    eng::Bone* bone = animation ? animation->getBone("Layer_penqiang_yanse2") : nullptr;
    if (!bone) {
        eng::logAssert(__FILE__, "setPenqiangYanse", 1027);
        return;
    }
    eng::Sprite* source = eng::Sprite::create("ui_item_penqiang_yanse_02.png");
    if (!source->getTexture()) eng::logAssert(__FILE__, "setPenqiangYanse", 1028);
    source->setColor(colour);
    eng::SpriteFrame* frame = source->getSpriteFrame();
    if (!frame) eng::logAssert(__FILE__, "setPenqiangYanse", 1033);
    // A new sprite is made from the frame, and the colour is set on it again below because a frame
    // carries none.
    eng::Sprite* shown = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    shown->setColor(colour);
    bone->addDisplay(shown, 1);
    bone->setColor(colour);
    bone->changeDisplayWithIndex(1, true);
    // Mixes the bone's new colour with the colour the armature is currently shown in, so the fresh
    // display matches the other parts.
    bone->updateDisplayedColor(animation->getDisplayedColor());
}

void ItemWidget::setPenqiangTuan(const std::string& pictureName) {
    eng::Bone* bone = animation ? animation->getBone("Layer_penqiang_tuan2") : nullptr;
    if (!bone) {
        eng::logAssert(__FILE__, "setPenqiangTuan", 1013);
        return;
    }
    auto* image = eng::ui::ImageView::create(pictureName, eng::ui::TextureResType::PLIST);
    if (!image->hasTexture()) eng::logAssert(__FILE__, "setPenqiangTuan", 1014);
    image->setScale(0.6f);
    image->setPosition(0, 88);
    bone->addDisplay(image, 1);
    bone->changeDisplayWithIndex(1, true);
    // The former display goes last, after the new one is already shown, so the bone is not left
    // without a picture in between.
    bone->removeDisplay(0);
}
