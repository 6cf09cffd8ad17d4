#include "GUI/Game/Treatment/InsideForm.h"

#include <cmath>
#include <vector>

#include "Entity/AniIds.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ModeList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/Game/Shared/StuckHint.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Navigator.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/ArmatureAnimation.h"
#include "eng/ClippingNode.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr const char* kSource = "Classes/GUI/Game/Treatment/InsideForm";
constexpr const char* kLayoutFile = "UI_Game_Inner.json";
constexpr const char* kCheckHitKey = "InsideForm::checkHitMonster";
// How long a view without its back button stays, once it is cleared or cannot be, before it closes.
constexpr float kCloseWithoutButton = 1.5f;

// The view's tools: picture name and tool type.
struct InnerTool {
    const char* picture;
    int type;
};
constexpr InnerTool kTools[] = {
    {"Image_jiguang", ITEM_JIGUANG},
    {"Image_huangyaogao", ITEM_INNER_YAOGAO},
    {"Image_guannengqiang", ITEM_GUANNENGQIANG},
    {"Image_xishuiqi", ITEM_INNER_XISHUIQI},
};

Player* player() { return EntityMgr::getInstance()->player; }

// The page of the inner tooth view, as the mode table names it; -1 when it names none.
int innerPage() {
    Player* p = player();
    return p && p->modeList ? p->modeList->innerPage() : -1;
}
}  // namespace

InsideForm::InsideForm() : Form(WINDOW_INSIDE) {
    setKeyboardEnabled(false);
    eng::NotificationCenter::getInstance()->addObserver(this, &InsideForm::playCompleteAction, notify::kMonsterComplete);
}

InsideForm::~InsideForm() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(kCheckHitKey);
    // The tool widgets are members and let go of their pictures with the form.
}

bool InsideForm::init() {
    if (!Form::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);

    background_ = eng::ui::ImageView::create("hole_in_bg.png", eng::ui::TextureResType::PLIST);
    background_->setPosition(centre);
    background_->setScale(SCALE_W, SCALE_H);
    addChild(background_, -1);

    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    rootWidget->setContentSize(win);
    addChild(rootWidget, 1);

    addBannerStrip();

    backButton = seek<eng::ui::Button>(rootWidget, "Button_back");
    if (backButton) {
        backButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onReturnButtonClicked(s, t); });
        backButton->setPositionY(backButton->getPositionY() * SCALE_H);
        backButton->setVisible(false);
        playArmatureAt(backButton, ani::kNextDecoration, 2);
    }
    tipsImage = seek<eng::ui::ImageView>(rootWidget, "Image_tips");
    if (tipsImage) {
        tipsImage->setVisible(false);
        tipsImage->setPositionY(tipsImage->getPositionY() * SCALE_H);
    }
    tray_.setHintImage(tipsImage);
    lens = seek<eng::ui::ImageView>(rootWidget, "Image_toushijing");
    if (lens) {
        lens->setTag(kLensTag);
        lens->setTouchEnabled(true);
        lens->addTouchEventListener([this](eng::Ref* s, TouchType t) { onToushijingTouchListener(s, t); });
    }

    auto* cover = eng::ui::ImageView::create("hole_in_stencil.png", eng::ui::TextureResType::PLIST);
    cover->setPosition(centre);
    cover->setScale(SCALE_W, SCALE_H);

    for (const InnerTool& tool : kTools) tray_.bind(seek<eng::ui::ImageView>(rootWidget, tool.picture), tool.type);

    // Targets: on the inside of the tooth, placed from the background's centre.
    const eng::Vec2 o = background_->convertToNodeSpace(background_->getPosition());
    Player* p = player();
    const int page = innerPage();
    const MonsterGroup* group = (p && p->monsterList) ? p->monsterList->getMonsterType(page) : nullptr;
    // A page without targets (cleared before, or none in the file) has nothing to treat, and one
    // without its lens or one of its tools cannot be cleared: the view can be left at once.
    bool unfinishable = !lens;
    for (const InnerTool& tool : kTools) unfinishable = unfinishable || !items[tool.type].isBound();
    if (!group || group->empty() || unfinishable) offerWayBack();
    // A page that is there but empty is cleared as it opens, so that it counts as a cleared page
    // like a treated one.
    if (group && group->empty()) {
        runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([page] {
            Player* player = EntityMgr::getInstance()->player;
            if (player && player->monsterList && player->monsterList->getMonsterType(page))
                player->monsterList->clearPage(page);
        })));
    }
    if (group && !group->empty()) {
        p->monsterList->forEachTarget(page, [&](Monster& record) {
            if (!record.isLoad) return;
            MonsterWidget* w = placeTarget(&record, o, 110);
            if (!w) return;
            if (record.appearMid == -1) {
                runLoop(w);
                return;
            }
            if (record.appearMid == 0) return;  // reveals nothing, as on the game screen
            // Only a target of this page: one found elsewhere would get a second widget here.
            Monster* next = p->monsterList->findOnPage(page, record.appearMid);
            if (!next) return;
            next->valid = false;
            MonsterWidget* hidden = placeTarget(next, o, 123);
            if (!hidden) return;
            hidden->setVisible(false);
            w->setAppearTarget(hidden);
        });
    }

    // The lens cuts an elliptical hole into the cover: the cover is drawn only outside the stencil.
    buildLensStencil();
    coverClip = eng::ClippingNode::create();
    coverClip->setContentSize(win);
    coverClip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    coverClip->setPosition(centre);
    coverClip->setInverted(true);
    coverClip->addChild(cover);
    coverClip->setStencil(lensStencil);
    // Without its panel the cover lies over the targets (on the background) and under the layout.
    attach(seek<eng::ui::Widget>(rootWidget, "Panel_geceng"), coverClip, this, 0);
    if (lens) lensStencil->setPosition(coverClip->convertToNodeSpace(lens->convertToWorldSpace(lens->getAnchorPointInPoints())));

    lensHint = p ? p->getAnimationArmature(ani::kLensHint) : nullptr;
    if (!lensHint) {
        eng::logAssert(kSource, "init", 177);
    } else {
        if (lens) lensHint->setPosition(lens->getPosition());
        addChild(lensHint, 2);
        lensHint->getAnimation()->play(p->getAnimationName(ani::kLensHint));
    }

    stuckHint_ = StuckHint::create([this] { return nextStep(); });
    if (stuckHint_) addChild(stuckHint_, 3);

    schedule([this](float dt) {
        checkHitMonster(dt);
        updateStuckHint();
    }, kCheckHitKey);
    return true;
}

void InsideForm::onEnter() {
    Form::onEnter();
    if (Form* game = UIManager::getInstance()->findForm(WINDOW_GAME)) game->setVisible(false);
}

void InsideForm::onExit() {
    if (Form* game = UIManager::getInstance()->findForm(WINDOW_GAME)) game->setVisible(true);
    Form::onExit();
}

MonsterWidget* InsideForm::placeTarget(Monster* record, const eng::Vec2& o, int line) {
    MonsterWidget* w = MonsterWidget::create(record, this);
    if (!w) {
        eng::logAssert(kSource, "init", line);
        return nullptr;
    }
    background_->addChild(w);
    w->setPosition(record->pos.x * SCALE_W + o.x, record->pos.y * SCALE_H + o.y);
    if (record->type >= 0 && record->type < ITEM_TYPE_COUNT) items[record->type].addMonsterWidget(w);
    return w;
}

// A target whose record gives a loop moves along its legs for ever, each leg kLoopLegTime.
void InsideForm::runLoop(MonsterWidget* target) {
    const Monster* record = target->getRecord();
    if (!record || record->loop.empty()) return;
    std::vector<eng::FiniteTimeAction*> legs;
    for (const eng::Vec2& leg : record->loop) legs.push_back(eng::MoveBy::create(kLoopLegTime, leg));
    target->runAction(eng::RepeatForever::create(eng::Sequence::create(legs)));
}

void InsideForm::buildLensStencil() {
    lensStencil = eng::DrawNode::create();
    lensStencil->setLineWidth(2.0f);
    lensStencil->setAnchorPoint(eng::Vec2(0, 0));
    const eng::Size size = lens ? lens->getContentSize() : eng::Size(0, 0);
    const float a = 0.5f * kLensWidthShare * size.width;
    const float b = 0.5f * kLensHeightShare * size.height;
    eng::Vec2 points[kLensPoints];
    for (int k = 0; k < kLensPoints; ++k) {
        const float theta = static_cast<float>(k) * kLensAngleStep;
        points[k] = eng::Vec2(a * std::cos(theta), b * std::sin(theta));
    }
    const eng::Color4F yellow{1, 1, 0, 1};
    lensStencil->drawPolygon(points, kLensPoints, yellow, 0, yellow);
    const float sx = lens ? std::fabs(lens->getScaleX()) : 1.0f;
    const float sy = lens ? std::fabs(lens->getScaleY()) : 1.0f;
    lensRadii_ = eng::Vec2(a * sx, b * sy);
}

bool InsideForm::isUnderLens(const eng::Vec2& world) const {
    if (!lens || !lensStencil || lensRadii_.x <= 0 || lensRadii_.y <= 0) return false;
    const eng::Vec2 c = coverClip ? coverClip->convertToWorldSpace(lensStencil->getPosition())
                                  : lens->convertToWorldSpace(lens->getAnchorPointInPoints());
    const float dx = (world.x - c.x) / lensRadii_.x;
    const float dy = (world.y - c.y) / lensRadii_.y;
    return dx * dx + dy * dy <= 1.0f;
}

bool InsideForm::isUnderLens(const MonsterWidget* target) const {
    if (!target || !target->getParent()) return false;
    return isUnderLens(target->getParent()->convertToWorldSpace(target->getPosition()));
}

std::vector<MonsterWidget*> InsideForm::getTargets() const {
    std::vector<MonsterWidget*> all;
    for (const InnerTool& tool : kTools) {
        const auto& list = items[tool.type].getTargets();
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

void InsideForm::forgetTarget(MonsterWidget* target, const TargetTool* except) {
    for (ItemWidget& tool : items) {
        if (&tool != except) tool.removeMonsterFromList(target);
    }
}

template <class F>
void InsideForm::withCoverMask(F&& call) {
    masked_.clear();
    for (const InnerTool& tool : kTools) {
        for (MonsterWidget* m : items[tool.type].getTargets()) {
            Monster* r = m->getRecord();
            if (!r || !r->valid || !m->getParent()) continue;
            if (isUnderLens(m)) continue;
            r->valid = false;
            masked_.push_back(m);
        }
    }
    call();
    // A target can only leave its tool's list in a later frame (after its completion delay), so the
    // masked widgets are all still alive; one that completed meanwhile keeps its new state.
    for (MonsterWidget* m : masked_) {
        if (m->getRecord() && m->getRemaining() > 0) m->getRecord()->valid = true;
    }
    masked_.clear();
}

// --- the stuck hint -------------------------------------------------------------------------------

void InsideForm::updateStuckHint() {
    if (!stuckHint_) return;
    uint64_t mark = tray_.workMark();
    // Moving the lens is progress too: it is how the hidden germs are found (germs that wander in and
    // out of the hole by themselves are not).
    if (lens) {
        const eng::Vec2 at = lens->getPosition();
        mark = (mark * 31 + uint64_t(int64_t(std::lround(at.x)))) * 31 + uint64_t(int64_t(std::lround(at.y)));
    }
    if (mark != progressMark_) {
        progressMark_ = mark;
        stuckHint_->progressed();
    }
    bool waits = lensHeld_ || !isVisible() || (backButton && statejson::shown(backButton));
    if (toolHeld_ && curItem && ToolTray::working(*curItem)) waits = true;
    // The game screen below is hidden while the view is open; anything else shown is over it.
    if (isAnotherFormShown()) waits = true;
    stuckHint_->setPaused(waits);
    // One hand at a time: the lens's own hint gives way to the hand that carries the lens.
    if (lensHint) lensHint->setVisible(!toolHeld_ && !stuckHint_->shown());
}

std::optional<HintStep> InsideForm::nextStep() const {
    if (!lens || (backButton && statejson::shown(backButton))) return std::nullopt;
    const eng::Vec2 at = lens->convertToWorldSpace(lens->getAnchorPointInPoints());
    MonsterWidget* nearest = nullptr;
    const ItemWidget* treats = nullptr;
    float best = 0;
    for (const InnerTool& t : kTools) {
        const ItemWidget& tool = items[t.type];
        if (!tool.isBound()) continue;
        MonsterWidget* m = ToolTray::nearestTarget(tool, at);
        if (!m) continue;
        const float d = ToolTray::distanceSq(*m, at);
        if (!nearest || d < best) {
            nearest = m;
            treats = &tool;
            best = d;
        }
    }
    if (!nearest) return std::nullopt;
    if (isUnderLens(nearest)) return ToolTray::carry(*treats, *nearest);
    // The lens drifts over the hidden one.
    HintStep step;
    step.kind = HintStep::Kind::Lens;
    step.target = nearest->getRecord() ? nearest->getRecord()->id : -1;
    const eng::Rect r = nearest->getHitRect();
    step.to = eng::Vec2(r.getMidX(), r.getMidY());
    step.from = at;
    step.toolFrame = lens->getTextureName();
    const eng::Size s = lens->getContentSize();
    const eng::Rect drawn = lens->getNodeToWorldTransform().applyToRect(eng::Rect(0, 0, s.width, s.height));
    if (s.width > 0) step.toolScale = drawn.size.width / s.width;
    step.grip = eng::Vec2(drawn.getMidX(), drawn.getMidY()) - at;
    return step;
}

// --- state dump -----------------------------------------------------------------------------------

void InsideForm::writeState(StateJson& w) const {
    using namespace statejson;
    w.Key("inside");
    w.StartObject();
    put(w, "back", backButton && shown(backButton));
    put(w, "curItem", curItem ? static_cast<int>(curItem->getType()) : -1);
    if (lens) putPoint(w, "lens", lens->convertToWorldSpace(lens->getAnchorPointInPoints()));
    tray_.writeState(w);
    MonsterWidget::writeTargets(w, background_, [this](const MonsterWidget* m) { return isUnderLens(m); });
    w.EndObject();
    if (stuckHint_) stuckHint_->writeState(w);
}

// --- touches ---------------------------------------------------------------------------------------

void InsideForm::onToushijingTouchListener(eng::Ref* sender, TouchType type) {
    auto* picture = dynamic_cast<eng::ui::Widget*>(sender);
    if (!picture || picture->getTag() != kLensTag) return;
    lensHeld_ = type == TouchType::BEGAN || type == TouchType::MOVED;
    if (type == TouchType::BEGAN) {
        lensStart = picture->getPosition();
        if (lensHint) {
            lensHint->removeFromParentAndCleanup(true);
            lensHint = nullptr;
        }
        SoundManage::getInstance()->playSound(SOUND_TOUSHIJING_MOVE, true, true);
    } else if (type == TouchType::MOVED) {
        const eng::Vec2 p = lensStart + (picture->getTouchMovePosition() - picture->getTouchBeganPosition());
        picture->setPosition(p);
        if (lensStencil && coverClip && picture->getParent()) {
            lensStencil->setPosition(coverClip->convertToNodeSpace(picture->getParent()->convertToWorldSpace(p)));
        }
    } else {
        SoundManage::getInstance()->stopSound(SOUND_TOUSHIJING_MOVE);
    }
}

void InsideForm::onItemTouchListener(eng::Ref* sender, TouchType type) {
    auto* picture = dynamic_cast<eng::Node*>(sender);
    const int t = picture ? picture->getTag() : -1;
    if (t < 0 || t >= ITEM_TYPE_COUNT || !items[t].isBound()) return;
    if (curItem) curItem->setZOrder(-10);
    curItem = &items[t];
    curItem->setZOrder(10);
    toolHeld_ = type == TouchType::BEGAN || type == TouchType::MOVED;

    if (type == TouchType::BEGAN) {
        if (lensHint) lensHint->setVisible(false);
        tray_.showHint(*curItem);
        withCoverMask([this] { curItem->TouchBegin(); });
    } else if (type == TouchType::MOVED) {
        withCoverMask([this] { curItem->TouchMove(); });
    } else {
        if (lensHint) lensHint->setVisible(true);
        tray_.hideHint();
        withCoverMask([this] { curItem->TouchEnd(); });
    }
}

void InsideForm::checkHitMonster(float dt) {
    if (curItem) withCoverMask([this, dt] { curItem->checkHitMonster(dt); });
}

// --- completion and closing --------------------------------------------------------------------------

void InsideForm::playCompleteAction(eng::Ref*) {
    GameForm::playPageClearedEffect(this);
    offerWayBack();
}

void InsideForm::offerWayBack() {
    if (backButton) {
        backButton->setVisible(true);
        return;
    }
    // Without a back button the view takes the player back by itself.
    scheduleOnce([this](float) { onReturnButtonClicked(nullptr, TouchType::ENDED); }, kCloseWithoutButton,
                 "closeWithoutButton");
}

void InsideForm::onReturnButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    eng::RefPtr<InsideForm> self(this);
    navigator().dismiss(this);
}
