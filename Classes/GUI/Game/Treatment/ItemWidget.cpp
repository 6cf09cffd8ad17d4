#include "GUI/Game/Treatment/ItemWidget.h"

#include <algorithm>

#include "GUI/Navigator.h"
#include "Entity/AniIds.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/Form.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/WidgetKit.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/ui/ImageView.h"

namespace {

constexpr int kPieceTag = 8888;       // the piece the tweezers carry, on the tool picture
constexpr int kSmokeTag = 100017;     // the laser's smoke, on the tool picture
constexpr int kFirstBackTooth = 9;    // teeth from 9 on are pulled, not shaken out
constexpr float kGlideTime = 0.5f;
constexpr float kStarDelay = 0.1f;
constexpr float kStarFlyTime = 0.2f;
const eng::Vec2 kStarFlyFrom(150, 300);
constexpr float kTakeAwayTime = 0.5f;
const eng::Vec2 kTakeAwayBy(500, 0);
constexpr const char* kCrownInTray = "ui_item_yatao.png";
constexpr const char* kCrownInUse = "ui_item_yatao_02.png";

Player* player() { return EntityMgr::getInstance()->player; }

Ani* aniRecord(int id) {
    Player* p = player();
    return (p && p->aniList && id != 0) ? p->aniList->getAniByID(id) : nullptr;
}

GameForm* gameForm() { return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME)); }

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

// Touch sounds that run for as long as the tool is held.
bool loopsTouchSound(int type) {
    switch (type) {
        case ITEM_CHUIFENGJI:
        case ITEM_GUANNENGQIANG:
        case ITEM_LUOSIZUAN:
        case ITEM_XUANZHUANSHOUBING:
        case ITEM_PENSHUIQI:
        case ITEM_XISHUIQI:
        case ITEM_JIGUANG:
        case ITEM_INNER_XISHUIQI:
            return true;
        default:
            return false;
    }
}

bool pageHolds(int page, int type) {
    Player* p = player();
    MonsterVec* list = (p && p->monsterList) ? p->monsterList->getMonsters(page, type) : nullptr;
    return list && !list->empty();
}

eng::FiniteTimeAction* glideTo(const eng::Vec2& pos) {
    return eng::EaseExponentialOut::create(eng::MoveTo::create(kGlideTime, pos));
}

}  // namespace

ItemWidget::~ItemWidget() { unbind(); }

void ItemWidget::unbind() {
    if (animation) {
        animation->getAnimation()->setMovementEventCallFunc(nullptr);
        animation->release();
        animation = nullptr;
    }
    if (picture) {
        picture->release();
        picture = nullptr;
    }
    star = nullptr;
    record = nullptr;
    target = nullptr;
    targets.clear();
    state = ITEM_STATE_IDLE;
}

int ItemWidget::aniId(int slot) const {
    if (!record || slot < 0 || slot >= static_cast<int>(record->aniIds.size())) return 0;
    return record->aniIds[slot];
}

int ItemWidget::soundId(int slot) const {
    if (!record || slot < 0 || slot >= static_cast<int>(record->soundIds.size())) return -1;
    return record->soundIds[slot];
}

bool ItemWidget::playAni(int id) {
    Ani* ani = aniRecord(id);
    if (!ani || !animation) return false;
    animation->getAnimation()->play(ani->aniName);
    return true;
}

void ItemWidget::init(eng::ui::ImageView* pic, EGameItemType t) {
    unbind();
    if (!pic) {
        ENG_ASSERT_LINE();
        return;
    }
    picture = pic;
    picture->retain();
    type = t;
    Player* p = player();
    record = (p && p->itemList) ? p->itemList->getItemByID(type) : nullptr;
    if (!record) ENG_ASSERT_LINE();

    star = dynamic_cast<eng::ui::ImageView*>(picture->getChildByName("Image_star"));
    if (star) star->setVisible(p && p->getItemUse(type) == ITEM_USE_DONE);

    if (record && !record->aniIds.empty()) {
        // Each slot's record is checked once here, so a missing one is reported once and the
        // presentation steps then quietly fall back to the plain picture.
        for (int id : record->aniIds) {
            if (id != 0 && !aniRecord(id)) ENG_ASSERT_LINE();
        }
        animation = p->getAnimationArmature(aniId(ITEM_ANI_TOUCH));
        if (animation && picture->getParent()) {
            animation->retain();
            picture->getParent()->addChild(animation, 2);
            animation->setPosition(picture->getPosition());
            animation->setVisible(false);
            if (type == ITEM_NIEZI) {
                animation->getAnimation()->setMovementEventCallFunc(
                    [this](eng::Armature* a, eng::MovementEventType e, const std::string& id) {
                        AnimationMovementEventListener(a, e, id);
                    });
            }
        } else {
            animation = nullptr;
        }
    }
    home = picture->getPosition();
}

// --- presentation ------------------------------------------------------------------------------

void ItemWidget::onItemTouch() {
    int touch = aniId(ITEM_ANI_TOUCH);
    if (touch != 0 && animation && aniRecord(touch)) {
        ItemShowAni();
        playAni(touch);
    }
    int sound = soundId(ITEM_SOUND_TOUCH);
    if (sound != -1) {
        SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound), true, loopsTouchSound(type));
    }
}

void ItemWidget::ItemShowAni() {
    if (!picture) return;
    if (type == ITEM_YATAO) {
        picture->loadTexture(kCrownInUse, eng::ui::TextureResType::PLIST);
    } else if (type != ITEM_CHOUZHI) {
        picture->setOpacity(0);
    }
    if (animation) animation->setVisible(true);
}

void ItemWidget::ItemShowImg() {
    if (!picture) return;
    picture->setOpacity(255);
    if (animation) animation->setVisible(false);
    // The crown's tray picture is put back only when ItemShowAni swapped it.
    if (type == ITEM_YATAO && picture->getTextureName() == kCrownInUse) {
        picture->loadTexture(kCrownInTray, eng::ui::TextureResType::PLIST);
    }
}

void ItemWidget::onItemTrigger() {
    // The pliers on a back tooth pull it first, and only the end of the pull lets the tooth be shaken
    // out: the pull starts even over the pick-up movement, and without a pull to play the tooth can be
    // shaken at once, so the targets are never left locked.
    const bool pull = type == ITEM_QIANZI && target && target->getRecord()->yaId >= kFirstBackTooth;
    if (pull && (!animation || !aniRecord(ani::kPliersPull))) {
        if (!animation) ItemShowImg();
        post(notify::kItemTargetShake);
        return;
    }
    int trigger = aniId(ITEM_ANI_TRIGGER);
    if (!pull && (trigger == 0 || !animation)) {
        ItemShowImg();
        return;
    }
    if (!pull && (!aniRecord(trigger) || animation->getAnimation()->isPlaying())) return;
    if (target) target->runParticle(false);
    playAni(pull ? ani::kPliersPull : trigger);
    int sound = soundId(ITEM_SOUND_TRIGGER);
    if (sound != -1) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound));
}

void ItemWidget::onItemHit() {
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
    if (type != ITEM_PENSHUIQI) {
        playAni(aniId(ITEM_ANI_TOUCH));
        playAni(hit);
    }
    switch (type) {
        case ITEM_NIEZI:
            if (target) copyPieceToTray();
            break;
        case ITEM_QIANZI:
            for (MonsterWidget* m : targets) m->runParticle(false);
            break;
        case ITEM_PENSHUIQI:
            if (GameForm* gf = gameForm()) gf->IsTipsZhushuiqi(false);
            // Every hit step of the hold comes here; the first one stores the flag, since each
            // store is a synced write of the settings file.
            if (SaveManage::getInstance()->getBoolSave(IS_NEW, true)) SaveManage::getInstance()->setBoolSave(IS_NEW, false);
            break;
        case ITEM_XISHUIQI:
            if (GameForm* gf = gameForm()) gf->IsTipsXishuiqi(false);
            break;
        case ITEM_JIGUANG: {
            picture->removeChildByTag(kSmokeTag);
            if (auto* smoke = gui::playParticlesAt(picture, "Particles/smoke.plist", 0, kSmokeTag)) {
                const eng::Size& s = picture->getContentSize();
                smoke->setPosition(0.5f * s.width + 210, s.height - 45);
            }
            break;
        }
        default:
            break;
    }
    int sound = soundId(ITEM_SOUND_HIT);
    if (sound != -1) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound));
}

void ItemWidget::copyPieceToTray() {
    GameForm* gf = gameForm();
    if (!gf || !gf->tuopan || !target) return;
    const Monster* m = target->getRecord();
    if (m->picture == "null") return;
    auto* copy = eng::ui::ImageView::create(m->picture, eng::ui::TextureResType::PLIST);
    gf->tuopan->addChild(copy, 3);
    copy->setScale(0.5f);
    const eng::Size& s = gf->tuopan->getContentSize();
    eng::Vec2 centre(s.width / 2, s.height / 2);
    switch (m->id) {
        case 14: copy->setPosition(centre); break;
        case 15: copy->setPosition(centre + eng::Vec2(-20, 10)); break;
        case 16: copy->setPosition(centre + eng::Vec2(20, -20)); break;
        case 17: copy->setPosition(centre + eng::Vec2(30, 20)); break;
        default: break;  // other pieces stay at the tray's origin
    }
}

void ItemWidget::onItemRelease() {
    int rel = aniId(ITEM_ANI_RELEASE);
    if (rel != 0 && animation && aniRecord(rel)) {
        animation->getAnimation()->stop();
        playAni(rel);
    }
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

void ItemWidget::TouchBegin() {
    if (!picture) return;
    onItemTouch();
    state = ITEM_STATE_DRAG;
    if (type == ITEM_NIEZI) {
        if (GameForm* gf = gameForm()) gf->onXiaotuopanAction(true);
    }
    for (MonsterWidget* m : targets) {
        if (m->getRecord() && m->getRecord()->valid) m->runParticle(true);
    }
}

void ItemWidget::TouchMove() {
    if (!picture) return;
    if (state != ITEM_STATE_DRAG && state != ITEM_STATE_HIT && state != ITEM_STATE_HIT_OVER) return;
    eng::Vec2 p = dragPosition();
    // A false answer means the tool has docked: nothing moves.
    if (!CheckTrigger()) return;
    if (type != ITEM_CHOUZHI && type != ITEM_YATAO) picture->setPosition(p);
    if (animation) animation->setPosition(p);
}

void ItemWidget::CheckItemMoveRange(eng::Vec2& p) const {
    if (!record || !picture) return;
    const eng::Rect& r = record->moveRange;
    if (r.size.width <= 0 || r.size.height <= 0) return;
    // The range is written for the 640 by 960 layout, like the targets it must reach: it is taken to
    // this screen's world as they are, then into the space p is in (the picture's parent).
    const eng::Rect world = layoutRectToWorld(
        eng::Rect(r.origin, eng::Size(r.size.width * picture->getScaleX(), r.size.height * picture->getScaleY())));
    eng::Vec2 lo = world.origin, hi(world.getMaxX(), world.getMaxY());
    if (const eng::Node* parent = picture->getParent()) {
        const eng::Vec2 a = parent->convertToNodeSpace(lo), b = parent->convertToNodeSpace(hi);
        lo = eng::Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
        hi = eng::Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    }
    p.x = std::max(std::min(p.x, hi.x), lo.x);
    p.y = std::max(std::min(p.y, hi.y), lo.y);
}

void ItemWidget::TouchEnd() {
    if (!picture) return;
    if (state != ITEM_STATE_DOCKED && state != ITEM_STATE_TARGET) {
        onItemRelease();
        TurnPos(home, eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
        state = ITEM_STATE_IDLE;
    }
    if (type == ITEM_NIEZI) {
        state = ITEM_STATE_IDLE;
        if (GameForm* gf = gameForm()) gf->onXiaotuopanAction(false);
    } else if (type == ITEM_YATAO) {
        state = ITEM_STATE_IDLE;
        if (GameForm* gf = gameForm()) {
            gf->runItemQianziAction(false);
            gf->runItemJiaziAction(false);
        }
    }
    for (MonsterWidget* m : targets) m->runParticle(false);
}

// --- trigger -------------------------------------------------------------------------------------

eng::Rect ItemWidget::triggerRect(const eng::Vec2& o) const {
    if (!record) return eng::Rect(o, eng::Size());
    const eng::Rect& t = record->trigger;
    float sx = picture->getScaleX(), sy = picture->getScaleY();
    return eng::Rect(o.x + t.origin.x * sx, o.y + t.origin.y * sy, t.size.width * sx, t.size.height * sy);
}

eng::Rect ItemWidget::getTriggerZone() const {
    if (!picture) return eng::Rect();
    // The tissue and the crown leave their picture in the tray: their zone goes with the armature.
    eng::Vec2 o = picture->convertToWorldSpace(eng::Vec2());
    if ((type == ITEM_YATAO || type == ITEM_CHOUZHI) && animation) o = animation->convertToWorldSpace(eng::Vec2());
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

bool ItemWidget::CheckTrigger() {
    if (!picture) return true;
    eng::Rect tool = getTriggerZone();
    if (record) {
        for (size_t i = 0; i < targets.size(); ++i) {
            MonsterWidget* m = targets[i];
            if (!m->getRecord() || !m->getRecord()->valid) continue;
            if (!tool.intersectsRect(m->getHitRect())) continue;
            target = m;
            // A fully treated target stays the current one but does not trigger.
            if (m->getRemaining() > 0) return onTriggerMonster();
        }
    }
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
                anim->gotoAndPlay(anim->getMovementDuration(touchAni->aniName) - 1);
            }
        }
    }
    if (target) target->stopAnimation();
    return true;
}

eng::Vec2 ItemWidget::dockingPosition() const {
    if (!target || !picture) return home;
    eng::Vec2 world = target->convertToWorldSpace(target->getAnchorPointInPoints());
    if (record) world = world + record->configPos;
    // The picture moves in its parent's space.
    eng::Node* parent = picture->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

bool ItemWidget::onTriggerMonster() {
    switch (type) {
        case ITEM_JIAZI: {
            state = ITEM_STATE_IDLE;
            TurnPos(dockingPosition(), eng::CallFunc::create([this] { insideMoveCallback(); }));
            int tooth = target ? target->getRecord()->yaId : -1;
            navigator().present(UIFactory::getInstance()->showYaSelectForm(tooth));
            return false;
        }
        case ITEM_NIEZI: {
            state = ITEM_STATE_IDLE;
            post(notify::kItemTargetTrigger);
            eng::ui::ImageView* piece = target ? target->getPicture() : nullptr;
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
            onItemTrigger();
            return false;
        }
        case ITEM_QIANZI:
            state = ITEM_STATE_DOCKED;
            if (!target || target->getRecord()->yaId < kFirstBackTooth) {
                post(notify::kItemTargetShake);
            } else {
                post(notify::kItemTargetMax);
                if (animation) {
                    animation->getAnimation()->setMovementEventCallFunc(
                        [this](eng::Armature* a, eng::MovementEventType e, const std::string& id) {
                            QianziMovementEventListener(a, e, id);
                        });
                }
            }
            TurnPos(dockingPosition());
            onItemTrigger();
            return false;
        case ITEM_YATAO: {
            GameForm* gf = gameForm();
            // The crown goes on last: while the pliers or the clip still have work on this page.
            const int page = player() ? player()->getCurrPage() : -1;
            if (pageHolds(page, ITEM_QIANZI)) {
                if (gf) gf->runItemQianziAction(true);
                return true;
            }
            if (pageHolds(page, ITEM_JIAZI)) {
                if (gf) gf->runItemJiaziAction(true);
                return true;
            }
            state = ITEM_STATE_HIT;
            onItemHit();
            startHitMonster();
            TurnPos(dockingPosition(), eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
            state = ITEM_STATE_IDLE;
            if (gf) gf->setYaRotation(false);
            return false;
        }
        case ITEM_ZHENTOU:
            state = ITEM_STATE_DOCKED;
            post(notify::kItemTargetTrigger);
            TurnPos(dockingPosition());
            onItemTrigger();
            return false;
        case ITEM_NEIKUIJING:
            state = ITEM_STATE_IDLE;
            TurnPos(dockingPosition(), eng::CallFunc::create([this] { insideMoveCallback(); }));
            post(notify::kInsideFormOpen);
            return false;
        default:
            state = ITEM_STATE_HIT;
            onItemHit();
            startHitMonster();
            return true;
    }
}

// --- hits ----------------------------------------------------------------------------------------

void ItemWidget::startHitMonster() {
    auto process = static_cast<EGameItemHitProcessId>(record ? record->processId : HIT_NONE);
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
        if (!target || target->getRemaining() <= 0) post(notify::kItemTargetNormal);
    } else if (state == ITEM_STATE_HIT && target) {
        if (type == ITEM_PENSHUIQI) target->setAniAdd(true);
        if (type == ITEM_XISHUIQI) target->setAniAdd(false);
        target->onHitStart(this, process, false);
    }
}

void ItemWidget::checkHitMonster(float /*dt*/) {
    if (!picture) return;
    auto process = static_cast<EGameItemHitProcessId>(record ? record->processId : HIT_NONE);
    if (state == ITEM_STATE_HIT) {
        CheckTrigger();
        // Only a target still under the tool is worked on: one the tool has left (or that can no
        // longer be treated) keeps what it has.
        if (target && state == ITEM_STATE_HIT) target->onHitStart(this, process, true);
    }
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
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
    if (animation && animation->getAnimation()->isPlaying()) animation->getAnimation()->stop();
    state = ITEM_STATE_TARGET;
    onItemHit();
    if (type != ITEM_NIEZI) startHitMonster();
}

void ItemWidget::TargetMove() {
    if (!picture || type != ITEM_NIEZI || state != ITEM_STATE_IDLE) return;
    eng::Vec2 p = dragPosition();
    picture->setPosition(p);
    if (animation) animation->setPosition(p);
    if (CheckXiaotuopanTrigger()) {
        state = ITEM_STATE_TARGET;
        onItemHit();
    }
}

bool ItemWidget::CheckXiaotuopanTrigger() const {
    GameForm* gf = gameForm();
    if (!picture || !gf || !gf->tuopan) return false;
    eng::Rect tool = triggerRect(picture->convertToWorldSpace(eng::Vec2()));
    eng::Vec2 t = gf->tuopan->convertToWorldSpace(eng::Vec2());
    const eng::Size& s = gf->tuopan->getContentSize();
    eng::Rect tray(t.x + 40, t.y + 20, 0.6f * s.width, 0.6f * s.height);
    return tool.intersectsRect(tray);
}

void ItemWidget::TargetEnd() {
    if (!picture) return;
    if (state == ITEM_STATE_DOCKED || state == ITEM_STATE_TARGET) return;
    if (type == ITEM_NIEZI && target) {
        if (GameForm* gf = gameForm()) gf->onXiaotuopanAction(false);
        if (eng::Node* piece = picture->getChildByTag(kPieceTag)) {
            piece->retain();
            piece->removeFromParentAndCleanup(false);
            target->addChild(piece);
            piece->setPosition(0, 0);
            piece->setCascadeOpacityEnabled(true);
            piece->release();
        }
        post(notify::kItemTargetNormal);
    }
    onItemRelease();
    TurnPos(home, eng::CallFunc::create([this] { ItemShowImgWhenTouch(); }));
}

void ItemWidget::AnimationMovementEventListener(eng::Armature* /*armature*/, eng::MovementEventType e,
                                                const std::string& /*movementID*/) {
    if (e != eng::MovementEventType::COMPLETE) return;
    auto process = static_cast<EGameItemHitProcessId>(record ? record->processId : HIT_NONE);
    if (state == ITEM_STATE_TARGET) {
        if (target) target->onHitStart(this, process, true);
        if (!target || target->getRemaining() < 1) post(notify::kItemTargetNormal);
        state = ITEM_STATE_IDLE;
    } else if (state == ITEM_STATE_HIT) {
        if (target) {
            target->setAniAdd(false);
            target->onHitStart(this, process, false);
        }
        state = ITEM_STATE_HIT_OVER;
    }
}

void ItemWidget::QianziMovementEventListener(eng::Armature* /*armature*/, eng::MovementEventType e,
                                             const std::string& movementID) {
    if (e != eng::MovementEventType::COMPLETE || movementID != "qianzi2") return;
    post(notify::kItemTargetShake);
    if (aniRecord(ani::kPliersAfterPull) && animation) animation->getAnimation()->play("qianzi3");
}

// --- return home ---------------------------------------------------------------------------------

void ItemWidget::TurnPos(const eng::Vec2& pos, eng::FiniteTimeAction* then) {
    if (!picture) return;
    picture->stopAllActions();
    if (type == ITEM_YATAO) {
        // The crown's picture stays in the tray.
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

void ItemWidget::ItemShowImgWhenTouch() {
    if (!picture || state != ITEM_STATE_IDLE) return;
    picture->runAction(eng::Sequence::create(eng::DelayTime::create(kStarDelay),
                                             eng::CallFunc::create([this] { setUserComplete(); })));
    ItemShowImg();
}

void ItemWidget::insideMoveCallback() {
    onItemRelease();
    TurnPos(home);
}

void ItemWidget::setUserComplete() {
    Player* p = player();
    if (!star || star->isVisible() || !p || p->getItemUse(type) != ITEM_USE_DONE) return;
    star->setVisible(true);
    star->setPosition(star->getPosition() + kStarFlyFrom);
    star->runAction(eng::MoveBy::create(kStarFlyTime, eng::Vec2() - kStarFlyFrom));
    TurnPos(home);
    post(notify::kIsCurTouch);
    ItemShowImg();
}

// --- target list ---------------------------------------------------------------------------------

void ItemWidget::addMonsterWidget(MonsterWidget* m) {
    if (m) targets.push_back(m);
}

void ItemWidget::removeMonsterFromList(MonsterWidget* m) {
    targets.erase(std::remove(targets.begin(), targets.end(), m), targets.end());
    // A target that left the list is no longer worked on either.
    if (target == m) target = nullptr;
}

void ItemWidget::removeHitMonster(MonsterWidget* m) {
    if (!m) return;
    if (target == m) target = nullptr;
    GameForm* gf = gameForm();
    if (gf) gf->removeHitYaMonster(m);
    Player* p = player();
    if (p && p->monsterList) p->monsterList->removeMonster(m->getRecord());
    m->forgetRecord();
    // Any other tool of the screen that listed the target lets go of it too: the widget is about to
    // be destroyed.
    if (gf) {
        for (int i = 0; i < ITEM_TYPE_COUNT; ++i) {
            ItemWidget* other = gf->getItem(i);
            if (other && other != this) other->removeMonsterFromList(m);
        }
        std::replace(gf->yaMonsters.begin(), gf->yaMonsters.end(), m, static_cast<MonsterWidget*>(nullptr));
    }
    m->removeFromParentAndCleanup(true);
    targets.erase(std::remove(targets.begin(), targets.end(), m), targets.end());
    if (targets.empty()) {
        if (p) p->setItemUse(type, ITEM_USE_DONE);
        setUserComplete();
    }
}

void ItemWidget::setZOrder(int delta) {
    if (picture) picture->setLocalZOrder(picture->getLocalZOrder() + delta);
    if (animation) animation->setLocalZOrder(animation->getLocalZOrder() + delta);
}

// --- special tools -------------------------------------------------------------------------------

void ItemWidget::runTackAwayAnimation() {
    if (!picture) return;
    if (animation) animation->runAction(eng::MoveBy::create(kTakeAwayTime, kTakeAwayBy));
    picture->runAction(eng::Sequence::create(eng::MoveBy::create(kTakeAwayTime, kTakeAwayBy),
                                             eng::CallFunc::create([this] { insideMoveCallback(); })));
}

void ItemWidget::onKongyaSelected() {
    if (target) {
        target->onHitStart(this, static_cast<EGameItemHitProcessId>(record ? record->processId : HIT_NONE),
                           false);
    }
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
    eng::Sprite* shown = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    shown->setColor(colour);
    bone->addDisplay(shown, 1);
    bone->setColor(colour);
    bone->changeDisplayWithIndex(1, true);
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
    bone->removeDisplay(0);
}
