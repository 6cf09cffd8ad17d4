/*
 * Runs a target from its first hit to its removal. A tool's hit enters through onHitStart, which
 * picks an effect by hit process; most effects run as one tagged action on the picture that ends
 * in onHitComplete. The remaining count ties the paths together: effects or armature events lower
 * it, and completion goes ahead only once it is down to zero or less. Completion hides the
 * picture, tells the tool, and 0.5 s later hands the widget over for removal. The record is looked
 * up by id for each use, because it can leave the player's list while the widget still exists.
 */
#include "GUI/Game/Treatment/MonsterWidget.h"

#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "Entity/TuAn.h"
#include "Entity/TuAnList.h"
#include "Entity/Yanse.h"
#include "Entity/YanseList.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/ui/ImageView.h"

namespace {

constexpr float kStepTime = 0.5f;
// Used twice for a target whose hit animation ends: 0.5 s from the animation's end to completion,
// then 0.5 s more to removal, so about 1 s in all.
constexpr float kCompleteDelay = 0.5f;
// Tooth ids run from 1 to 16 inclusive, and -1 marks a target on no tooth. Only ids in this range
// post the tooth notification on completion.
constexpr int kFirstTooth = 1;
constexpr int kLastTooth = 16;

Player* player() { return EntityMgr::getInstance()->player; }

// Returns null when the player, the animation list or the id is missing, so callers have to test
// the result.
Ani* aniRecord(int id) {
    Player* p = player();
    return (p && p->aniList) ? p->aniList->getAniByID(id) : nullptr;
}

eng::ui::ImageView* frameImage(const std::string& name) {
    return eng::ui::ImageView::create(name, eng::ui::TextureResType::PLIST);
}

// Only ITEM_LANYAOGAO targets choose by id: id 0 gets the 01 picture, any other id the 02 picture.
// Every other type shares the plain one.
const char* ointmentPicture(const Monster& m) {
    if (m.type != ITEM_LANYAOGAO) return "ani_item_yaogao.png";
    return m.id == 0 ? "ani_item_yaogao01.png" : "ani_item_yaogao02.png";
}

}  // namespace

// Keeps the record's list id instead of the pointer, so a record removed later shows up as a null
// lookup and not as a dangling pointer. A null record gives kNone and no hits, and init then
// fails.
MonsterWidget::MonsterWidget(Monster* r, ToolHost* host)
    : host_(host), recordId(r ? r->listId : TargetId::kNone), remaining(r ? r->doneNum : 0) {}

MonsterWidget* MonsterWidget::create(Monster* r, ToolHost* host) {
    auto* w = new MonsterWidget(r, host);
    if (!w->init()) {
        // Drops the reference that new gave, which destroys the half-built widget. On success that
        // reference goes to the autorelease pool, so a caller has to add the widget to a parent or
        // retain it.
        w->release();
        return nullptr;
    }
    w->autorelease();
    return w;
}

Monster* MonsterWidget::getRecord() const {
    Player* p = player();
    return (p && p->monsterList) ? p->monsterList->find(recordId) : nullptr;
}

MonsterWidget::~MonsterWidget() {
    // The armatures are children and still alive here; their callbacks must not outlive this widget.
    if (hitAnimation) hitAnimation->getAnimation()->setMovementEventCallFunc(nullptr);
    if (idleAnimation) idleAnimation->getAnimation()->setMovementEventCallFunc(nullptr);
    // Balances the retain in init. The picture may hang under another node by now, so the child
    // list alone cannot be relied on to own it.
    if (picture) picture->release();
}

bool MonsterWidget::init() {
    if (!BaseControl::init()) return false;
    const Monster* record = getRecord();
    if (!record) {
        ENG_ASSERT_LINE();
        return false;
    }
    // A bad tooth id is only logged and the target is still built; onHitComplete repeats the range
    // test before it posts anything.
    if (record->yaId != -1 && (record->yaId < kFirstTooth || record->yaId > kLastTooth)) {
        // Treated as a target on no tooth from here on.
        ENG_ASSERT_LINE();
    }
    auto listen = [this](eng::Armature* a, eng::MovementEventType e, const std::string& id) {
        AnimationMovementEventListener(a, e, id);
    };
    Player* p = player();
    // The text "null" means a target without a picture. Such a target also skips the visibility,
    // the rotation and the idle armature, and onHitStart ignores hits on it.
    if (record->picture != "null") {
        picture = frameImage(record->picture);
        picture->retain();
        addChild(picture);
        setVisible(record->visible);
        setRotation(static_cast<float>(record->rotation));
        // -1 means no idle armature. An id of 0 without a record is not logged, while any other
        // unknown id is.
        if (record->originalAniId != -1) {
            if (record->originalAniId != 0 && !aniRecord(record->originalAniId)) ENG_ASSERT_LINE();
            idleAnimation = p ? p->getAnimationArmature(record->originalAniId) : nullptr;
            if (idleAnimation) {
                addChild(idleAnimation);
                idleAnimation->getAnimation()->play(p->getAnimationName(record->originalAniId));
                idleAnimation->getAnimation()->setMovementEventCallFunc(listen);
            }
        }
    }
    if (record->aniId != 0) {
        if (!aniRecord(record->aniId)) ENG_ASSERT_LINE();
        hitAnimation = p ? p->getAnimationArmature(record->aniId) : nullptr;
        if (hitAnimation) {
            addChild(hitAnimation);
            // Stays hidden until the first scrubAnimation call, which hides the idle armature and
            // shows this one in its place.
            hitAnimation->setVisible(false);
            hitAnimation->getAnimation()->setMovementEventCallFunc(listen);
        }
    }
    if (record->particle != 0) {
        guideParticle = eng::ParticleSystem::create("Particles/effect_yindao.plist");
        if (guideParticle) {
            addChild(guideParticle, 10);
            guideParticle->setVisible(false);
            guideParticle->setPosition(0, 0);
        } else {
            ENG_ASSERT_LINE();
        }
    }
    return true;
}

bool MonsterWidget::passGate(int& n) {
    eng::Action* step = picture->getActionByTag(MONSTER_STEP_ACTION_TAG);
    // A finished step may still be listed on the picture, and it does not block the next hit
    // unless the count is already 0. This keeps calls made every frame from stacking steps: with a
    // 0.5 s step, a held tool lands one hit per step.
    if (step && (!step->isDone() || remaining == 0)) return false;
    // With remaining at 3, n becomes 3 and remaining 2. At 0 with no step listed, remaining drops
    // to -1 and the hit is refused; completion treats negative counts as used up.
    n = remaining--;
    return n > 0;
}

// onHitComplete runs after every step but returns early while hits remain, so only the last step
// completes the target. The tag has to sit on the whole sequence, because passGate searches for
// it.
void MonsterWidget::runStep(eng::FiniteTimeAction* step) {
    auto* seq = eng::Sequence::create(step, eng::CallFunc::create([this] { onHitComplete(); }));
    seq->setTag(MONSTER_STEP_ACTION_TAG);
    picture->runAction(seq);
}

void MonsterWidget::onHitStart(TargetTool* tool, EGameItemHitProcessId process, bool cont) {
    const Monster* record = getRecord();
    if (!picture || !record) return;
    // Stored before any gate, so the latest tool to call is the one told of completion and asked
    // to remove the target, even if its hit was refused.
    hitter = tool;
    continuous = cont;
    // A doneNum of 0 or less becomes 1, which keeps the divisions for scale and opacity valid.
    const float doneNum = record->doneNum > 0 ? static_cast<float>(record->doneNum) : 1.0f;
    const eng::Size size = picture->getContentSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);
    int n = 0;
    switch (process) {
        case HIT_COUNT:
            // No step gate here: each call uses up a hit, so a doneNum of 3 is spent in three
            // calls however quickly they come.
            if (remaining-- <= 0) return;
            picture->runAction(eng::CallFunc::create([this] { onHitComplete(); }));
            break;
        case HIT_SHRINK:
            if (!passGate(n)) return;
            // n is the count before this hit, so the scale ends at the share still left. With
            // doneNum 4 the hits lead to 0.75, 0.5, 0.25 and 0.
            runStep(eng::ScaleTo::create(kStepTime, (n - 1) / doneNum));
            break;
        case HIT_TAKE_AWAY:
            if (!passGate(n)) return;
            // One hit is enough whatever doneNum says. The count has to be zero before the step
            // ends, or onHitComplete would return early.
            remaining = 0;
            runStep(eng::MoveBy::create(kStepTime, eng::Vec2(500, 0)));
            if (tool) tool->runTackAwayAnimation();
            break;
        case HIT_FADE: {
            if (!passGate(n)) return;
            // With doneNum 4 the first hit gives 3 / 4 * 255 = 191.25, cut to 191, and the last
            // gives 0. The idle armature fades to the same value because it is a sibling of the
            // picture, not its child.
            auto opacity = static_cast<uint8_t>(static_cast<int>((n - 1) / doneNum * 255));
            runStep(eng::FadeTo::create(kStepTime, opacity));
            if (idleAnimation) idleAnimation->runAction(eng::FadeTo::create(kStepTime, opacity));
            const Item* toolRecord = tool ? tool->toolRecord() : nullptr;
            if (toolRecord && !toolRecord->targetParticle.empty()) {
                if (auto* foam = playParticlesAt(this, toolRecord->targetParticle.c_str())) {
                    foam->setPosition(0, static_cast<float>(remaining));
                }
            }
            break;
        }
        case HIT_OINTMENT: {
            if (!passGate(n)) return;
            auto* dab = frameImage(ointmentPicture(*record));
            picture->addChild(dab);
            dab->setPosition(centre);
            dab->setScale(0);
            dab->runAction(eng::EaseExponentialIn::create(eng::ScaleTo::create(kStepTime, 1.0f)));
            // The step lasts 5 s, far longer than the 0.5 s the dab takes to grow, and the gate
            // refuses further hits for all of it.
            runStep(eng::Sequence::create(eng::DelayTime::create(4.0f), eng::FadeOut::create(1.0f)));
            break;
        }
        case HIT_BANDAID: {
            if (!passGate(n)) return;
            Player* p = player();
            auto* aid = frameImage(p ? p->getBandAidImg() : "");
            picture->addChild(aid);
            aid->setPosition(50, -50);
            aid->setScale(1.2f);
            aid->setRotation(-90);
            // Starts turned by -90 and turns by 90, so the plaster lands upright at the centre
            // after 0.3 s. The step below holds the gate for 2.5 s in total.
            aid->runAction(eng::Spawn::create(eng::MoveTo::create(0.3f, centre), eng::ScaleTo::create(0.3f, 0.7f),
                                              eng::RotateBy::create(0.3f, 90)));
            runStep(eng::Sequence::create(eng::DelayTime::create(2.0f), eng::FadeOut::create(0.5f)));
            break;
        }
        case HIT_DROP:
            if (!passGate(n)) return;
            runStep(eng::EaseExponentialIn::create(eng::MoveBy::create(kStepTime, eng::Vec2(0, -150))));
            break;
        case HIT_NAIL: {
            if (!passGate(n)) return;
            auto* nail = frameImage("zhijia.png");
            picture->addChild(nail);
            nail->setPosition(0.5f * size.width, 0.48f * size.height);
            nail->runAction(eng::MoveBy::create(1.0f, eng::Vec2(0, -250)));
            runStep(eng::FadeOut::create(0.2f));
            break;
        }
        case HIT_ANIMATION:
            // Leaves the count alone: a scrubbed target completes from the armature's COMPLETE
            // event, not from the number of hits.
            scrubAnimation();
            break;
        case HIT_COLOUR: {
            Player* p = player();
            Yanse* colour = (p && p->yanseList) ? p->yanseList->getYanseByID(p->yanseIndex) : nullptr;
            if (!colour) {
                // Failures that log readers match by a fixed function and line.
                eng::logAssert(__FILE__, "onHitStart", 330);
                break;  // nothing to tint with
            }
            // Neither the gate nor the count is touched, so the target can be tinted again and
            // again and this hit never completes it.
            picture->setColor(colour->getColor());
            break;
        }
        case HIT_PATTERN: {
            Player* p = player();
            TuAn* pattern = (p && p->tuAnList) ? p->tuAnList->getTuAnByID(p->tuAnIndex) : nullptr;
            if (!pattern) eng::logAssert(__FILE__, "onHitStart", 339);
            // Clears the earlier pattern first so that patterns do not pile up. This happens even
            // when no new pattern is found, which leaves the picture bare.
            picture->removeAllChildrenWithCleanup(true);
            if (!pattern) break;  // nothing to lay on
            auto* image = frameImage(pattern->img);
            image->setScale(0.45f);
            picture->addChild(image);
            image->setPosition(centre);
            break;
        }
        case HIT_CROWN: {
            remaining = 0;
            auto* crown = frameImage("ani_item_yatao.png");
            addChild(crown);
            crown->setPosition(picture->getPosition());
            auto* seq = eng::Sequence::create(eng::DelayTime::create(3.0f), eng::Hide::create(),
                                              eng::CallFunc::create([this] { onHitComplete(); }));
            // The tagged sequence runs on the crown, not on the picture, so passGate does not see
            // it. The zero count set above is what lets onHitComplete go through after 3 s.
            seq->setTag(MONSTER_STEP_ACTION_TAG);
            crown->runAction(seq);
            break;
        }
        case HIT_KILL: {
            if (!passGate(n)) return;
            // Earlier hits only lower the count. No tagged step runs here, so with doneNum 3 the
            // first two calls end at this line and the third plays the death.
            if (remaining != 0) break;
            SoundManage::getInstance()->playSound(SOUND_SIWANG);
            // The dying animation is expected at the id right after the idle one: idle 40 would
            // die with 41.
            Ani* dying = aniRecord(record->originalAniId + 1);
            if (idleAnimation && dying) {
                // Completion follows when the dying animation ends.
                idleAnimation->getAnimation()->play(dying->aniName);
            } else {
                // Nothing to wait for: without a dying animation the target would never complete.
                if (!dying) ENG_ASSERT_LINE();
                onHitComplete();
            }
            break;
        }
        case HIT_NONE:
        default:
            break;
    }
}

void MonsterWidget::scrubAnimation() {
    if (idleAnimation) {
        idleAnimation->getAnimation()->stop();
        idleAnimation->setVisible(false);
    }
    if (!hitAnimation) return;
    eng::ArmatureAnimation* anim = hitAnimation->getAnimation();
    if (!anim) {
        eng::logAssert(__FILE__, "onHitStart", 284);
        return;
    }
    const Monster* record = getRecord();
    if (!record) return;
    // Rounded down to a multiple of 10, so frame 37 gives 30. It has to be read before stop and
    // play below, which move the armature off that frame.
    const int f = anim->getCurrentFrameIndex() / 10 * 10;
    // The backward version is a separate animation stored at the next id, not the forward one
    // played in reverse.
    Ani* a = aniRecord(aniAdd ? record->aniId : record->aniId + 1);
    hitAnimation->setVisible(true);
    if (!a) {
        if (!reportedMissingAni_) ENG_ASSERT_LINE();
        reportedMissingAni_ = true;
        return;
    }
    if (!aniDirChanged) {
        // A held tool continues where it stopped, in steps of 10 frames.
        if (!anim->isPlaying()) {
            anim->play(a->aniName);
            anim->gotoAndPlay(f);
        }
    } else {
        // The reversed animation continues from the mirrored frame: the same picture. A target that
        // was never run forward still shows its untouched state, which is where the reverse begins.
        const bool neverPlayed = anim->getCurrentMovementID().empty();
        const int d = anim->getMovementDuration(a->aniName);
        anim->stop();
        anim->play(a->aniName);
        // With a duration of 100 and f at 30 the reverse starts at 100 - 30 - 1 = 69.
        anim->gotoAndPlay(neverPlayed ? 0 : d - f - 1);
        aniDirChanged = false;
    }
}

// Only records the change; the next scrubAnimation call carries out the jump and clears the flag.
// Setting the same direction again before that hit cancels the pending jump.
void MonsterWidget::setAniAdd(bool add) {
    if (add == aniAdd) {
        aniDirChanged = false;
    } else {
        aniDirChanged = true;
        aniAdd = add;
    }
}

void MonsterWidget::AnimationMovementEventListener(eng::Armature* /*armature*/, eng::MovementEventType type,
                                                   const std::string& /*movementID*/) {
    if (type != eng::MovementEventType::COMPLETE || !picture || !getRecord()) return;
    // Serves both armatures. With a hit armature, the end of an animation counts as the last hit
    // only when at most one remains; with more left the event does nothing. The second branch
    // finishes targets that have just an idle armature, such as one whose dying animation has
    // ended.
    if (hitAnimation && remaining <= 1) {
        remaining = 0;
        picture->runAction(eng::Sequence::create(eng::DelayTime::create(kCompleteDelay),
                                                 eng::CallFunc::create([this] { onHitComplete(); })));
    } else if (idleAnimation && remaining <= 0) {
        onHitComplete();
    }
}

void MonsterWidget::onHitComplete() {
    Monster* record = getRecord();
    if (remaining > 0 || !record) return;
    SoundManage::getInstance()->playSound(SOUND_ITEM_COMPLETE);
    if (auto* ps = playParticlesAt(this, "Particles/dange.plist")) ps->setPosition(0, 0);
    if (picture) picture->setVisible(false);
    // The revealed target is skipped when its own record is gone. Marking it loaded and valid
    // belongs with showing it, since the record and the widget each hold part of that state.
    if (Monster* next = appearTarget ? appearTarget->getRecord() : nullptr) {
        next->isLoad = true;
        appearTarget->setVisible(true);
        next->valid = true;
    }
    if (hitter) hitter->onTargetCompleted(continuous);
    // Looked up again: the tool's end may have changed the target list.
    if ((record = getRecord())) {
        // Cleared before the notification, so that listeners reading the record already find this
        // target invalid.
        record->valid = false;
        if (record->yaId >= kFirstTooth && record->yaId <= kLastTooth) {
            eng::NotificationCenter::getInstance()->postNotification(notify::kYaMonsterChange);
        }
    }
    // A repeated completion restarts the delay instead of queuing a second removal.
    stopActionByTag(MONSTER_COMPLETE_ACTION_TAG);
    auto* later = eng::Sequence::create(eng::DelayTime::create(kCompleteDelay),
                                        eng::CallFunc::create([this] { removeCompleted(); }));
    later->setTag(MONSTER_COMPLETE_ACTION_TAG);
    runAction(later);
}

void MonsterWidget::removeCompleted() {
    // A piece still carried by a tool goes with its target rather than stay on the tool.
    if (picture && picture->getParent() && picture->getParent() != this) picture->removeFromParentAndCleanup(true);
    TargetTool* remover = hitter;
    const Monster* record = getRecord();
    // Completed without a tool (an animation ran out): the screen's tool of its type removes it.
    if (!remover && record && host_) remover = host_->toolForTarget(record->type);
    if (remover) {
        remover->removeHitMonster(this);
        // Removal takes the widget from its parent and may destroy it, so no member may be used
        // after that call. The same holds after the last line of this method.
        return;
    }
    Player* p = player();
    if (p && p->monsterList) p->monsterList->removeMonster(recordId);
    removeFromParentAndCleanup(true);
}

void MonsterWidget::writeState(StateJson& w, const bool* underLens) const {
    using namespace statejson;
    const Monster* record = getRecord();
    if (!record) return;
    // The rectangle the tools test.
    const eng::Rect r = getHitRect();
    const eng::Vec2 c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    w.StartObject();
    put(w, "page", record->sceneId);
    put(w, "id", record->id);
    put(w, "type", record->type);
    put(w, "yaId", record->yaId);
    put(w, "remaining", remaining);
    put(w, "valid", record->valid);
    put(w, "visible", shown(this));
    put(w, "x", double(c.x));
    put(w, "y", double(c.y));
    put(w, "w", double(r.size.width));
    put(w, "h", double(r.size.height));
    if (underLens) put(w, "underLens", *underLens);
    w.EndObject();
}

void MonsterWidget::writeTargets(StateJson& w, const eng::Node* parent,
                                 const std::function<bool(const MonsterWidget*)>& underLens) {
    w.Key("targets");
    w.StartArray();
    if (parent) {
        for (eng::Node* child : parent->getChildren()) {
            auto* target = dynamic_cast<const MonsterWidget*>(child);
            if (!target) continue;
            const bool lens = underLens && underLens(target);
            // Without a predicate a null pointer is passed and the underLens key is left out, so a
            // missing key differs from a false one.
            target->writeState(w, underLens ? &lens : nullptr);
        }
    }
    w.EndArray();
}

void MonsterWidget::stopAnimation() {
    // Pausing keeps the current frame, which scrubAnimation reads when the next hit resumes the
    // animation.
    if (hitAnimation) hitAnimation->getAnimation()->pause();
}

void MonsterWidget::runParticle(bool show) {
    if (guideParticle) guideParticle->setVisible(show);
}

eng::Size MonsterWidget::getImageSize() const { return picture ? picture->getContentSize() : eng::Size(); }

eng::Rect MonsterWidget::getHitRect() const {
    // The picture is centred on the widget's origin: so is the rectangle, over what the child sees.
    const eng::Vec2 o = convertToWorldSpace(eng::Vec2());
    const eng::Size s = getImageSize();
    // A picture of 80 by 40 with the widget at world (300, 500) gives the origin (260, 480). No
    // scale or rotation enters the sum, and without a picture the rectangle has zero size.
    return eng::Rect(o.x - s.width / 2, o.y - s.height / 2, s.width, s.height);
}
