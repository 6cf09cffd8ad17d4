#include "GUI/Game/Treatment/GameForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "Entity/AniIds.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ModeList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/Progress.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "Entity/TuAn.h"
#include "Entity/TuAnList.h"
#include "Entity/Yanse.h"
#include "Entity/YanseList.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "GUI/Game/Shared/StuckHint.h"
#include "GUI/Game/Treatment/YaSelectForm.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/ArmatureAnimation.h"
#include "eng/Bone.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/RenderTexture.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Timeline.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr const char* kLayoutFile = "UI_Game.json";
constexpr const char* kCheckHitKey = "GameForm::checkHitMonster";
constexpr float kMouthDrop = 54.0f;
// Numbers the screens' sheet layers: a new game screen opens its layer before the one it replaces
// has closed its own.
unsigned s_sheetLayerSerial = 0;

constexpr const char* kModeSheetLayer = "GameForm.mode";
constexpr int kHotpotMode = 4;
constexpr int kIcebergMode = 3;
constexpr int kFootballMode = 5;
// Touches this far outside the phone as drawn still count as on it: a child's finger is wide, and
// the phone rocks.
constexpr float kPhoneMargin = 30.0f;
// The phone picture, for where it would stand when its animation could not be made.
constexpr float kPhoneWidth = 140.0f, kPhoneHeight = 216.0f;
// Above the phone (z-order 10).
constexpr int kShakeHintZ = 11;

Player* player() { return EntityMgr::getInstance()->player; }

// The named pages of the mode table; -1 when it names none.
int innerPage() { return player() && player()->modeList ? player()->modeList->innerPage() : -1; }
int toothPage() { return player() && player()->modeList ? player()->modeList->toothPage() : -1; }

bool validTooth(int n) { return n >= 1 && n <= GameForm::kToothCount; }

void show(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

const Yanse* selectedYanse() {
    Player* p = player();
    return p && p->yanseList ? p->yanseList->getYanseByID(p->yanseIndex) : nullptr;
}

const TuAn* selectedTuAn() {
    Player* p = player();
    return p && p->tuAnList ? p->tuAnList->getTuAnByID(p->tuAnIndex) : nullptr;
}
}  // namespace

GameForm::GameForm() : Form(WINDOW_GAME) {
    auto* nc = eng::NotificationCenter::getInstance();
    nc->addObserver(this, &GameForm::onItemTargerTrigger, notify::kItemTargetTrigger);
    nc->addObserver(this, &GameForm::onItemTargerRelease, notify::kItemTargetNormal);
    nc->addObserver(this, &GameForm::onItemTargerMax, notify::kItemTargetMax);
    nc->addObserver(this, &GameForm::onItemShakeDevice, notify::kItemTargetShake);
    nc->addObserver(this, &GameForm::openInsideForm, notify::kInsideFormOpen);
    nc->addObserver(this, &GameForm::playCompleteAction, notify::kMonsterComplete);
    nc->addObserver(this, &GameForm::onYanseTuanChange, notify::kYanseTuanChange);
    nc->addObserver(this, &GameForm::onYaMonsterChange, notify::kYaMonsterChange);
    nc->addObserver(this, &GameForm::onKongyaSelected, notify::kKongyaSelected);
    nc->addObserver(this, &GameForm::onSetCurTouchFalse, notify::kIsCurTouch);
}

GameForm::~GameForm() {
    if (!sheetLayer_.empty()) ScreenSheets::close(sheetLayer_);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(kCheckHitKey);
    if (accListener) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(accListener);
        accListener = nullptr;
    }
    if (phoneTouch_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(phoneTouch_);
        phoneTouch_ = nullptr;
    }
    ScreenSheets::close(kModeSheetLayer);
    // The tool widgets are members and go with the form; the layout's timelines go with its root.
}

bool GameForm::init() {
    if (!Form::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Of the six mouths only the current patient's is made resident (the layout's own, the first
    // patient's, is the scene's).
    if (Player* p = player()) {
        sheetLayer_ = "GameForm#" + std::to_string(++s_sheetLayerSerial);
        ScreenSheets::open(sheetLayer_, "GameRole" + std::to_string(p->curRoleId + 1));
        // The played mode's sheets, its tray's tools among them, before the layout names them.
        if (const Mode* mode = p->getCurrMode(); mode && !mode->sheets.empty())
            ScreenSheets::open(kModeSheetLayer, mode->sheets);
    }

    // Background and layout.
    auto* bg = eng::ui::ImageView::create("room_out_bg.jpg", eng::ui::TextureResType::PLIST);
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setScale(SCALE_W, SCALE_H);
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!rootWidget) {
        // Without its layout the screen can show nothing but the room.
        ENG_ASSERT_LINE();
        addChild(bg, -2);
        return true;
    }
    addChild(rootWidget, 1);
    rootWidget->addChild(bg, -2);
    // The tray's pages are placed at rescaled positions, so their slides go rescaled distances: a
    // page then lands where the first one stood on any screen width.
    for (const char* slide : {"action_prop_first_second", "action_prop_second_third"}) {
        if (eng::ui::Timeline* t = eng::ui::TimelineManager::getInstance()->getTimeline(kLayoutFile, slide))
            t->scalePositions(SCALE_W, SCALE_H);
    }

    lightOff = seek<eng::ui::ImageView>(rootWidget, "Image_light_off");
    lightOn = seek<eng::ui::ImageView>(rootWidget, "Image_light_on");
    dengOnButton = seek<eng::ui::Button>(rootWidget, "Button_deng_on");
    tipsImage = seek<eng::ui::ImageView>(rootWidget, "Image_tips");
    forwardButton = seek<eng::ui::Button>(rootWidget, "Button_forward");
    backButton = seek<eng::ui::Button>(rootWidget, "Button_back");
    panelNeikuijing_ = seek<eng::ui::Widget>(rootWidget, "Panel_neikuijing");
    panelPenqiang_ = seek<eng::ui::Widget>(rootWidget, "Panel_penqiang");
    propBg_ = seek<eng::ui::Widget>(rootWidget, "Image_prop_bg");
    for (eng::Node* n : {static_cast<eng::Node*>(lightOff), static_cast<eng::Node*>(lightOn),
                         static_cast<eng::Node*>(dengOnButton), static_cast<eng::Node*>(tipsImage),
                         static_cast<eng::Node*>(forwardButton), static_cast<eng::Node*>(backButton),
                         static_cast<eng::Node*>(panelNeikuijing_), static_cast<eng::Node*>(panelPenqiang_)}) {
        rescaleToScreen(n);
    }

    // Lamp.
    if (lightOff) {
        lightOff->setTouchEnabled(true);
        lightOff->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDengOffTouchListener(s, t); });
        if (eng::Node* finger = ShowShouTips(TIPS_CLICK, 200)) {
            const eng::Size s = lightOff->getContentSize();
            finger->setPosition(0.5f * s.width, 0.7f * s.height);
            lightOff->addChild(finger, 10, kFingerTipsTag);
        }
    }
    if (dengOnButton) {
        dengOnButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDengOnTouchListener(s, t); });
        dengOnButton->setTouchEnabled(false);
        dengOnButton->setOpacity(1);
    }

    // Hint picture, forward and back buttons.
    show(tipsImage, false);
    if (forwardButton) {
        forwardButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onNextButtonClicked(s, t); });
        forwardButton->setVisible(false);
        playArmatureAt(forwardButton, ani::kNextDecoration, 2);
    }
    show(backButton, false);

    // Endoscope and spray guns.
    auto* neikuijing = seek<eng::ui::ImageView>(panelNeikuijing_, "Image_neikuijing");
    auto* penqiangYanse = seek<eng::ui::ImageView>(panelPenqiang_, "Image_penqiang_yanse");
    auto* penqiangTuan = seek<eng::ui::ImageView>(panelPenqiang_, "Image_penqiang_tuan");
    yanseSet = seek<eng::ui::ImageView>(penqiangYanse, "Image_yanse_set");
    tuanSet = seek<eng::ui::ImageView>(penqiangTuan, "Image_tuan_set");
    yanseButton = seek<eng::ui::Button>(panelPenqiang_, "Button_yanse");
    tuanButton = seek<eng::ui::Button>(panelPenqiang_, "Button_tuan");
    auto pulseForever = [](eng::Node* b) {
        if (!b) return;
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(1.0f, 1.1f), eng::ScaleTo::create(0.3f, 1.0f), eng::DelayTime::create(2.0f))));
    };
    if (yanseButton) {
        yanseButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onYanSeButtonClicked(s, t); });
        pulseForever(yanseButton);
    }
    if (tuanButton) {
        tuanButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onTuAnButtonClicked(s, t); });
        pulseForever(tuanButton);
    }

    // Free touches move the patient's eyes.
    panelTouch_ = seek<eng::ui::Widget>(rootWidget, "Panel_touch");
    if (panelTouch_) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBeginListener(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoveListener(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEndListener(t, e); };
        listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEndListener(t, e); };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  panelTouch_);
    }

    tray_.setHintImage(tipsImage);
    tray_.bind(neikuijing, ITEM_NEIKUIJING);
    tray_.bind(penqiangYanse, ITEM_PENQIANG_YANSE);
    tray_.bind(penqiangTuan, ITEM_PENQIANG_TUAN);

    // Patient.
    playerControl = PlayerControl::create(false);
    if (playerControl) {
        playerControl->setPosition(win.width / 2, win.height / 2);
        rootWidget->addChild(playerControl, -1);
        playerControl->setOnLightOpenEndCall([this]() { show(yaLayout, true); });
        playerControl->playAnim("ani_normal_01");
    }

    // Menu.
    menu = MenuControl::create();
    if (menu) addChild(menu, 3);

    // The hint for a stuck child, over the tray and the menu.
    stuckHint_ = StuckHint::create([this] { return nextToolStep(); });
    if (stuckHint_) addChild(stuckHint_, 4);

    // Mouth close-up.
    yaLayout = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Ya.json");
    if (yaLayout) {
        rootWidget->addChild(yaLayout);
        yaLayout->setVisible(false);
        kouqiang = seek<eng::ui::ImageView>(yaLayout, "Image_kouqiang");
    } else {
        ENG_ASSERT_LINE();
    }
    if (kouqiang) {
        kouqiang->setPosition(win.width / 2, win.height / 2 - kMouthDrop);
        char frame[32];
        std::snprintf(frame, sizeof(frame), "zui_0%d.png", (player() ? player()->curRoleId : 0) + 1);
        kouqiang->loadTexture(frame, eng::ui::TextureResType::PLIST);
        teeth.reserve(kToothCount);
        for (int n = 1; n <= kToothCount; ++n) {
            char name[16];
            std::snprintf(name, sizeof(name), "Image_ya%d", n);
            teeth.push_back(seek<eng::ui::ImageView>(kouqiang, name));
        }
    }

    ModeResourceLoad();
    onYanseTuanChange(nullptr);

    schedule([this](float dt) {
        checkHitMonster(dt);
        updateFingerHints();
        updateStuckHint();
    }, kCheckHitKey);

    // Host services.
    OrbJni* host = OrbJni::getInstance();
    host->showPopAD();
    addBannerStrip(100);
    host->showBannerAD();
    return true;
}

void GameForm::onEnter() { Form::onEnter(); }

// --- the mode's tool set ---------------------------------------------------------------------------

void GameForm::ModeResourceLoad() {
    panelFirstPage_ = seek<eng::ui::Widget>(rootWidget, "Panel_first_page");
    rescaleToScreen(panelFirstPage_);
    tray_.bind(seek<eng::ui::ImageView>(panelFirstPage_, "Image_penshuiqi"), ITEM_PENSHUIQI);
    tray_.bind(seek<eng::ui::ImageView>(panelFirstPage_, "Image_xishuiqi"), ITEM_XISHUIQI);
    IsTipsZhushuiqi(true);

    const int mode = player() ? player()->curModeId : -1;
    if (const Mode* def = player() ? player()->getCurrMode() : nullptr) {
        // The mode's own target pictures are resident while this screen lives (its entry of the
        // sheet list); the other modes' stay out.
        if (!def->sheets.empty()) ScreenSheets::open(kModeSheetLayer, def->sheets);
        if (auto* panel = seek<eng::ui::Widget>(panelFirstPage_, def->panel.c_str())) {
            panel->setVisible(true);
            for (const RecordRules::ModeTool& tool : def->tools) {
                tray_.bind(seek<eng::ui::ImageView>(panel, tool.picture.c_str()), tool.type);
                // The clip asks which tooth goes in: its picker's sheets are decoded ahead.
                if (tool.type == ITEM_JIAZI) ScreenSheets::ahead(kModeSheetLayer, {"YaSelectForm"});
            }
            if (mode == kHotpotMode) tuopan = seek<eng::ui::ImageView>(panel, "Image_tuopan");
        }
    }
    buildTargets();
    clearEmptyPage();
    if (mode == kFootballMode) setYaRotation(true);
}

void GameForm::buildTargets() {
    Player* p = player();
    if (!kouqiang || !p || !p->monsterList) return;
    yaMonsters.assign(kToothCount, nullptr);
    const eng::Vec2 o = kouqiang->convertToNodeSpace(kouqiang->getPosition());

    // Assertion lines name this function: inside the walks below __func__ is the lambda's.
    auto assertLine = [](int line) { eng::logAssert(__FILE__, "buildTargets", line); };
    auto makeWidget = [this](Monster* record) -> MonsterWidget* {
        MonsterWidget* w = MonsterWidget::create(record, this);
        if (w) kouqiang->addChild(w, 2);
        return w;
    };
    auto toothPosition = [this](int n) {
        eng::ui::ImageView* t = getTooth(n);
        return t ? t->getPosition() : eng::Vec2();
    };

    // The tooth layer: one target per tooth, found later by its tooth number.
    p->monsterList->forEachTarget(toothPage(), [&](Monster& record) {
        MonsterWidget* w = makeWidget(&record);
        if (!w) return;
        const int n = record.yaId;
        if (n != -1 && (!validTooth(n) || yaMonsters[n - 1])) {
            // Off the mouth or a second target for one tooth: kept loose, not bound to a tooth.
            assertLine(__LINE__);
            w->setPosition(o + record.pos);
        } else if (n == -1) {
            w->setPosition(o + record.pos);
        } else {
            w->setPosition(toothPosition(n));
            yaMonsters[n - 1] = w;
            w->setLocalZOrder(0);
        }
        if (ItemWidget* tool = getItem(record.type)) tool->addMonsterWidget(w);
        if (record.type == ITEM_PENQIANG_YANSE) items[ITEM_PENQIANG_TUAN].addMonsterWidget(w);
        if (record.type == ITEM_PENSHUIQI) items[ITEM_XISHUIQI].addMonsterWidget(w);
    });

    // The mode's own page.
    const int modePage = p->getCurrPage();
    std::vector<MonsterWidget*> page;
    p->monsterList->forEachTarget(modePage, [&](Monster& record) {
        MonsterWidget* w = makeWidget(&record);
        if (!w) return;
        page.push_back(w);
        const int type = record.type;
        const int n = record.yaId;
        if (n != -1 && !validTooth(n)) assertLine(__LINE__);
        if (!validTooth(n)) {
            w->setPosition(o + record.pos);
        } else {
            MonsterWidget* tooth = yaMonsters[n - 1];
            Monster* toothRecord = tooth ? tooth->getRecord() : nullptr;
            if (type == ITEM_QIANZI || type == ITEM_JIAZI) {
                if (tooth) tooth->setVisible(false);
                if (toothRecord) toothRecord->valid = false;
            }
            if ((type == ITEM_YASHUA || type == ITEM_CHUIFENGJI) && toothRecord) toothRecord->valid = false;
            if (type == ITEM_QIANZI) {
                if (const MonsterVec* clips = p->monsterList->getMonsters(modePage, ITEM_JIAZI)) {
                    for (Monster* clip : *clips) {
                        if (clip->yaId == n) clip->valid = false;
                    }
                }
            }
            w->setPosition(toothPosition(n));
            w->setLocalZOrder(0);
            if (record.valid) w->setTag(n);
            items[ITEM_PENQIANG_TUAN].addMonsterWidget(w);
            items[ITEM_PENQIANG_YANSE].addMonsterWidget(w);
        }
        if (ItemWidget* tool = getItem(type)) tool->addMonsterWidget(w);
    });
    linkChainedTargets(page);
}

// Pages that cannot be played count as cleared, so that the treatment goes on: a mode page without
// targets (none in the file, or none the record rules kept) a moment after the screen opens, and the
// inner page, once the mode page is cleared, when no endoscope target leads into it or the record
// rules kept none of its targets (the way in closes with the mode page then).
void GameForm::clearEmptyPage() {
    Player* p = player();
    const int mode = p ? p->getCurrPage() : -1;
    if (p && mode < 0 && (!p->modeList || p->modeList->size() == 0)) {
        // No usable mode table (said where it was read): the treatment's page and the inner view's
        // are unknown, and both count as cleared, one after the other.
        runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
            eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
        }), eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
            eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
        })}));
        return;
    }
    if (!p || !p->monsterList || mode < 0) return;
    auto clearLater = [this](float delay, std::function<bool()> when, int page) {
        runAction(eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([when, page] {
            Player* player = EntityMgr::getInstance()->player;
            if (player && player->monsterList && player->monsterList->getMonsterType(page) && when())
                player->monsterList->clearPage(page);
        }))));
    };
    const MonsterGroup* group = p->monsterList->getMonsterType(mode);
    if (group && group->empty()) {
        ENG_LOGE("config", "config/Monster.json: page %d: no target to treat; it counts as cleared", mode);
        clearLater(1.0f, [] { return true; }, mode);
    }
    const bool noWayIn = items[ITEM_NEIKUIJING].getTargets().empty();
    const int inner = innerPage();
    if (p->monsterList->getMonsterType(inner) && (noWayIn || p->monsterList->wasEmptied(inner))) {
        ENG_LOGE("config", "config/Monster.json: page %d: %s; it counts as cleared", inner,
                 noWayIn ? "no endoscope target leads into it" : "no target to treat");
        clearLater(1.0f, [mode] {
            Player* player = EntityMgr::getInstance()->player;
            return player && player->monsterList && !player->monsterList->getMonsterType(mode);
        }, inner);
    }
}

// A target whose record names another one of the page ("AppearMID") reveals it when it is done; until
// then the one underneath is out of sight and out of play, as in the inner tooth view.
void GameForm::linkChainedTargets(const std::vector<MonsterWidget*>& page) {
    for (MonsterWidget* w : page) {
        const int next = w->getRecord() ? w->getRecord()->appearMid : 0;
        if (next <= 0) continue;
        for (MonsterWidget* under : page) {
            if (under == w || !under->getRecord() || under->getRecord()->id != next) continue;
            under->setVisible(false);
            under->getRecord()->valid = false;
            w->setAppearTarget(under);
            break;
        }
    }
}

// --- lookups -----------------------------------------------------------------------------------------

ItemWidget* GameForm::getItem(int type) {
    return (type >= 0 && type < ITEM_TYPE_COUNT) ? &items[type] : nullptr;
}

MonsterWidget* GameForm::getYaMonster(int tooth) const {
    return (tooth >= 1 && tooth <= static_cast<int>(yaMonsters.size())) ? yaMonsters[tooth - 1] : nullptr;
}

eng::ui::ImageView* GameForm::getTooth(int tooth) const {
    return (tooth >= 1 && tooth <= static_cast<int>(teeth.size())) ? teeth[tooth - 1] : nullptr;
}

bool GameForm::isLampOn() const { return lightOn && lightOn->isVisible(); }

// --- lamp ------------------------------------------------------------------------------------------

void GameForm::onDengOffTouchListener(eng::Ref*, TouchType type) {
    if (type == TouchType::BEGAN) {
        SoundManage::getInstance()->playSound(SOUND_FLASHLIGHT);
        return;
    }
    if (type != TouchType::ENDED) return;
    if (firstLight) {
        eng::ui::TimelineManager::getInstance()->playActionByName(kLayoutFile, "action_deng_on");
        if (playerControl) playerControl->playAnim("ani_normal_02");
        firstLight = false;
    }
    if (lightOff) {
        if (lightOff->getChildByTag(kFingerTipsTag)) lightOff->removeChildByTag(kFingerTipsTag, true);
        lightOff->setVisible(false);
    }
    show(lightOn, true);
    if (dengOnButton) dengOnButton->setTouchEnabled(true);
}

void GameForm::onDengOnTouchListener(eng::Ref*, TouchType type) {
    if (type == TouchType::BEGAN) {
        SoundManage::getInstance()->playSound(SOUND_FLASHLIGHT);
        return;
    }
    if (type != TouchType::ENDED) return;
    show(lightOff, true);
    show(lightOn, false);
    if (dengOnButton) dengOnButton->setTouchEnabled(false);
}

// --- tool touches ----------------------------------------------------------------------------------

void GameForm::onItemTouchListener(eng::Ref* sender, TouchType type) {
    auto* picture = dynamic_cast<eng::Node*>(sender);
    ItemWidget* tool = picture ? getItem(picture->getTag()) : nullptr;
    if (!tool || !tool->isBound()) return;
    const int t = picture->getTag();
    const bool ended = type == TouchType::ENDED || type == TouchType::CANCELED;

    if (targetState == TARGET_TRIGGER) {
        if (curItem != tool) return;
        if (type == TouchType::BEGAN) {
            curTouch = true;
            curItem->TargetBegin();
        } else if (type == TouchType::MOVED) {
            curItem->TargetMove();
        } else if (ended) {
            curTouch = true;
            curItem->TargetEnd();
        }
        return;
    }
    if (targetState != TARGET_NORMAL) return;

    if (type != TouchType::BEGAN && (touchFinished || curItem != tool)) return;
    curItem = tool;
    if (type == TouchType::BEGAN) {
        touchFinished = false;
        curItem->setZOrder(10);
        curTouch = true;
        Item* record = curItem->getRecord();
        // A tool that opens a view of its own (the endoscope) leaves the hint out and the menu shown.
        if (!record || !record->keepsMenu) {
            tray_.showHint(*curItem);
            show(menu, false);
            if (t == ITEM_PENQIANG_YANSE) {
                show(yanseButton, false);
                if (const Yanse* y = selectedYanse()) curItem->setPenqiangYanse(y->getColor());
            } else if (t == ITEM_PENQIANG_TUAN) {
                show(tuanButton, false);
                if (const TuAn* a = selectedTuAn()) curItem->setPenqiangTuan(a->img);
            }
        }
        curItem->TouchBegin();
        if (playerControl && record) {
            playerControl->playRoleAnimation(static_cast<ERoleExpression>(record->roleAniType));
        }
    } else if (type == TouchType::MOVED) {
        if (curTouch && !touchFinished) curItem->TouchMove();
    } else if (ended) {
        finishToolTouch();
    }
}

// The end of a tool touch: the tool goes back down, its drag ends, the screen's hint and menu come
// back. It runs once per touch, at the finger's lift or earlier when a view opens over the screen
// while the finger is still down (the lift then never reaches the hidden screen).
void GameForm::finishToolTouch() {
    if (!curItem || touchFinished) return;
    touchFinished = true;
    const int t = curItem->getType();
    curItem->setZOrder(-10);
    hintReset();
    curTouch = false;
    curItem->TouchEnd();
    if (playerControl) playerControl->stopRoleAnimation();
    if (t == ITEM_PENQIANG_YANSE) show(yanseButton, true);
    if (t == ITEM_PENQIANG_TUAN) show(tuanButton, true);
}

void GameForm::checkHitMonster(float dt) {
    if (curItem && curItem->runsHitLoop()) curItem->checkHitMonster(dt);
}

void GameForm::hintReset() {
    tray_.hideHint();
    show(menu, true);
}

// --- notifications ---------------------------------------------------------------------------------

void GameForm::onItemTargerTrigger(eng::Ref*) { targetState = TARGET_TRIGGER; }

void GameForm::onItemTargerRelease(eng::Ref*) {
    targetState = TARGET_NORMAL;
    hintReset();
    if (playerControl) playerControl->stopRoleAnimation();
}

void GameForm::onItemTargerMax(eng::Ref*) { targetState = TARGET_LOCKED; }

void GameForm::onItemShakeDevice(eng::Ref*) {
    // The engine delivers accelerometer samples whenever a listener is registered: the listener
    // below is the switch.
    showShakeAni();
    targetState = TARGET_SHAKE;
    listenForShake();
    // Without a sensor (the desktop window, a browser that has sent no motion, the headless runner)
    // the phone is shaken by hand. The host is asked once per wait: a browser whose first motion
    // sample comes during the wait shakes it by its sensor too, and the hand keeps working.
    endShakeWait();
    if (!OrbJni::getInstance()->hasAccelerometer()) listenForPhoneTouches();
    // A child who does not know what the phone wants is shown: a hand taps it, later it rocks.
    shakeHint_ = StuckHint::create([this]() -> std::optional<HintStep> {
        if (!isWaitingForShake()) return std::nullopt;
        const eng::Rect r = getPhoneTouchRect();
        HintStep step;
        step.kind = HintStep::Kind::Shake;
        step.tool = curItem ? curItem->getType() : -1;
        const MonsterWidget* target = curItem ? curItem->getTarget() : nullptr;
        step.target = target && target->getRecord() ? target->getRecord()->id : -1;
        step.from = step.to = eng::Vec2(r.getMidX(), r.getMidY());
        step.subject = shakeArmature;
        step.byTaps = phoneTouch_ != nullptr;
        return step;
    });
    if (shakeHint_) addChild(shakeHint_, kShakeHintZ);
}

void GameForm::listenForShake() {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    if (accListener) dispatcher->removeEventListener(accListener);
    accListener = nullptr;
    eng::Node* anchor = curItem ? static_cast<eng::Node*>(curItem->getPicture()) : nullptr;
    if (!anchor) anchor = this;
    accListener = eng::EventListenerAcceleration::create(
        [this](eng::Acceleration* a, eng::Event*) { if (a) onShakeSample(*a); });
    dispatcher->addEventListenerWithSceneGraphPriority(accListener, anchor);
}

void GameForm::onShakeSample(const eng::Acceleration& sample) {
    Player* p = player();
    if (!p) return;
    p->useAcc(sample);
    if (!p->isShake(sample)) return;
    onShaken();
}

void GameForm::listenForPhoneTouches() {
    handShake_.reset();
    phoneTouch_ = eng::EventListenerTouchOneByOne::create();
    // Drawn over the tools and swallowing: a touch on the phone never reaches a tool underneath.
    phoneTouch_->setSwallowTouches(true);
    phoneTouch_->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        if (!t || !isWaitingForShake() || !getPhoneTouchRect().containsPoint(t->getLocation())) return false;
        onPhoneTouch(t->getLocation(), TouchType::BEGAN);
        return true;
    };
    phoneTouch_->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
        if (t) onPhoneTouch(t->getLocation(), TouchType::MOVED);
    };
    phoneTouch_->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
        if (t) onPhoneTouch(t->getLocation(), TouchType::ENDED);
    };
    eng::Node* anchor = shakeArmature ? static_cast<eng::Node*>(shakeArmature) : this;
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(phoneTouch_, anchor);
}

void GameForm::onPhoneTouch(const eng::Vec2& at, TouchType phase) {
    if (!isWaitingForShake()) return;
    const int before = handShake_.strokes();
    const float now = float(eng::Director::getInstance()->getTotalTime());
    if (phase == TouchType::BEGAN) handShake_.began(at, now);
    if (phase == TouchType::MOVED) handShake_.moved(at);
    if (phase == TouchType::ENDED) handShake_.ended(at, now);
    if (handShake_.strokes() != before && shakeHint_) shakeHint_->progressed();
    if (handShake_.shaken()) onShaken();
}

eng::Rect GameForm::getPhoneTouchRect() const {
    eng::Rect drawn;
    const eng::Bone* phone = shakeArmature ? shakeArmature->getBone("phone") : nullptr;
    const eng::Node* picture = phone ? phone->getDisplayRenderNode() : nullptr;
    if (picture) {
        drawn = shakeArmature->getNodeToWorldTransform().applyToRect(
            phone->getArmatureTransform().applyToRect(picture->getBoundingBox()));
    } else if (shakeArmature) {
        drawn = shakeArmature->getNodeToWorldTransform().applyToRect(shakeArmature->getBoundingBoxOfDisplays());
    } else {
        // No animation to show: the phone counts where it would stand.
        const eng::Size vis = eng::Director::getInstance()->getVisibleSize();
        drawn = eng::Rect(0.5f * (vis.width - kPhoneWidth), 0.5f * (vis.height - kPhoneHeight), kPhoneWidth,
                          kPhoneHeight);
    }
    return eng::Rect(drawn.getMinX() - kPhoneMargin, drawn.getMinY() - kPhoneMargin,
                     drawn.size.width + 2 * kPhoneMargin, drawn.size.height + 2 * kPhoneMargin);
}

// One way out of the wait for the sensor and the hand alike: the wait is torn down first, so that
// the hit it starts finds the screen no longer waiting.
void GameForm::onShaken() {
    if (Player* p = player()) p->stopAcc();
    if (shakeArmature) {
        if (shakeArmature->getAnimation()) shakeArmature->getAnimation()->stop();
        shakeArmature->setVisible(false);
    }
    if (accListener) {
        // Removing the listener from inside its own callback is safe: the dispatcher defers it.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(accListener);
        accListener = nullptr;
    }
    endShakeWait();
    if (curItem) curItem->TargetBegin();
}

void GameForm::endShakeWait() {
    if (phoneTouch_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(phoneTouch_);
        phoneTouch_ = nullptr;
    }
    handShake_.reset();
    if (shakeHint_) {
        // Its destructor puts a rocked phone back as it was.
        shakeHint_->removeFromParentAndCleanup(true);
        shakeHint_ = nullptr;
    }
}

void GameForm::showShakeAni() {
    Player* p = player();
    if (!p) return;
    if (!shakeArmature) {
        shakeArmature = p->getAnimationArmature(ani::kShake);
        if (!shakeArmature) return;
        const eng::Size vis = eng::Director::getInstance()->getVisibleSize();
        shakeArmature->setPosition(0.5f * vis.width, 0.5f * vis.height);
        addChild(shakeArmature, 10);
    }
    shakeArmature->setVisible(true);
    shakeArmature->getAnimation()->play(p->getAnimationName(ani::kShake));
}

void GameForm::openInsideForm(eng::Ref*) {
    finishToolTouch();
    navigator().present(UIFactory::getInstance()->showInsideForm());
    hintReset();
}

void GameForm::playPageClearedEffect(eng::Node* form) {
    SoundManage::getInstance()->playSound(SOUND_MENU_COMPLETE);
    if (auto* burst = eng::ParticleSystem::create("Particles/yizu2.plist")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(DEFAULT_W * 0.5f, 50);
        form->addChild(burst, 11);
    } else {
        ENG_ASSERT_LINE();
    }
}

void GameForm::playCompleteAction(eng::Ref*) {
    completeCount += 1;
    playPageClearedEffect(this);
    healInnerCavity();
    if (completeCount == 2) {
        Player* p = player();
        if (Progress::saved().finishTreatment(p ? p->curRoleId : 0) >= 0 && p) p->newRoleUnlocked = true;
        propPage = 1;
        onNextButtonClicked(forwardButton, TouchType::ENDED);
    }
    show(forwardButton, true);
}

// The endoscope's targets are the way into the tooth: once the inner page is cleared there is
// nothing left inside, so the hole on the tooth heals and the endoscope is done.
void GameForm::healInnerCavity() {
    Player* p = player();
    if (!p || !p->monsterList) return;
    const MonsterGroup* inner = p->monsterList->getMonsterType(innerPage());
    if (inner && !inner->empty()) return;
    ItemWidget& endoscope = items[ITEM_NEIKUIJING];
    const std::vector<MonsterWidget*> holes = endoscope.getTargets();
    for (MonsterWidget* hole : holes) {
        for (int guard = hole->getRemaining(); guard > 0 && hole->getRemaining() > 0; --guard) {
            hole->onHitStart(&endoscope, HIT_COUNT, false);
        }
    }
}

void GameForm::onYanseTuanChange(eng::Ref*) {
    if (const Yanse* y = selectedYanse()) {
        if (yanseSet) yanseSet->setColor(y->getColor());
    }
    if (const TuAn* a = selectedTuAn()) {
        if (tuanSet) tuanSet->loadTexture(a->img, eng::ui::TextureResType::PLIST);
    }
}

void GameForm::onYaMonsterChange(eng::Ref*) {
    Player* p = player();
    for (MonsterWidget* tooth : yaMonsters) {
        if (!tooth) continue;
        tooth->setVisible(true);
        if (Monster* r = tooth->getRecord()) r->valid = true;
    }
    if (!p || !p->monsterList) return;
    const int mode = p->curModeId;
    const int page = p->getCurrPage();
    auto hasValidPliers = [&](int n) {
        const MonsterVec* pliers = p->monsterList->getMonsters(page, ITEM_QIANZI);
        if (!pliers) return false;
        for (Monster* m : *pliers) {
            if (m->yaId == n && m->valid) return true;
        }
        return false;
    };
    p->monsterList->forEachTarget(page, [&](Monster& m) {
        const int type = m.type;
        const int n = m.yaId;
        if (n == -1) return;
        MonsterWidget* tooth = getYaMonster(n);
        Monster* toothRecord = tooth ? tooth->getRecord() : nullptr;
        if (type == ITEM_QIANZI) {
            const bool applies = mode != kIcebergMode || (curItem && curItem->getType() != ITEM_QIANZI);
            if (applies && tooth) {
                tooth->setVisible(false);
                if (toothRecord) toothRecord->valid = false;
            }
        } else if (type == ITEM_JIAZI) {
            if (tooth && m.valid) {
                tooth->setVisible(false);
                if (toothRecord) toothRecord->valid = false;
            }
            m.valid = !hasValidPliers(n);
        } else if (type == ITEM_YASHUA || type == ITEM_CHUIFENGJI) {
            if (toothRecord && m.valid) toothRecord->valid = false;
        }
    });
}

void GameForm::onKongyaSelected(eng::Ref*) {
    Player* p = player();
    if (curItem && curItem->getType() == ITEM_JIAZI && curItem->getTarget() && p) {
        const Monster* worked = curItem->getTarget()->getRecord();
        const int n = worked ? worked->yaId : -1;
        MonsterWidget* tooth = getYaMonster(n);
        const std::string frame = YaSelectForm::toothFrame(n, p->yaIndex);
        if (tooth && tooth->getPicture() && !frame.empty()) {
            tooth->getPicture()->loadTexture(frame, eng::ui::TextureResType::PLIST);
        }
    }
    if (curItem) curItem->onKongyaSelected();
}

void GameForm::onSetCurTouchFalse(eng::Ref*) {
    // A tool finishes 0.5 s after its last target's last step, when the finger may already be
    // dragging another tool: only the finished tool's own drag stops.
    Player* p = player();
    if (curItem && p && p->getItemUse(curItem->getType()) != ITEM_USE_DONE) return;
    curTouch = false;
}

// --- tray pages and pickers ----------------------------------------------------------------------

void GameForm::onNextButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    auto* timelines = eng::ui::TimelineManager::getInstance();
    Player* p = player();
    switch (propPage) {
        case 0:
            timelines->playActionByName(kLayoutFile, "action_prop_first_second");
            propPage = 1;
            show(forwardButton, false);
            break;
        case 1: {
            timelines->playActionByName(kLayoutFile, "action_prop_second_third");
            propPage = 2;
            show(forwardButton, true);
            if (!p || !p->monsterList || !kouqiang) break;
            p->monsterList->forEachTarget(p->getCurrPage(), [&](const Monster& m) {
                if (m.yaId == -1) return;
                if (auto* w = dynamic_cast<MonsterWidget*>(kouqiang->getChildByTag(m.yaId))) {
                    items[ITEM_PENQIANG_TUAN].addMonsterWidget(w);
                    items[ITEM_PENQIANG_YANSE].addMonsterWidget(w);
                }
                if (m.type == ITEM_YASHUA || m.type == ITEM_CHUIFENGJI) {
                    if (MonsterWidget* tooth = getYaMonster(m.yaId)) {
                        items[ITEM_PENQIANG_TUAN].removeMonsterFromList(tooth);
                        items[ITEM_PENQIANG_YANSE].removeMonsterFromList(tooth);
                    }
                }
            });
            break;
        }
        case 2: {
            auto* draw = dynamic_cast<DrawForm*>(UIFactory::getInstance()->showDrawForm());
            if (!draw) break;
            // The mouth picture, with what is left on its teeth, moves over to the drawing screen.
            if (kouqiang) {
                eng::RefPtr<eng::ui::ImageView> mouth(kouqiang);
                kouqiang->removeFromParentAndCleanup(false);
                draw->setKouqiangImgFromGame(kouqiang);
                releaseMouth();
            }
            // Everything else the scene shows goes; this screen stays under the drawing screen.
            navigator().presentAlone(draw, this);
            break;
        }
        default:
            break;
    }
}

void GameForm::releaseMouth() {
    // The teeth and targets live on in the mouth picture, which may go before this screen does.
    unschedule(kCheckHitKey);
    if (stuckHint_) stuckHint_->setPaused(true);
    curItem = nullptr;
    for (ItemWidget& tool : items) {
        const std::vector<MonsterWidget*> held = tool.getTargets();
        for (MonsterWidget* m : held) tool.removeMonsterFromList(m);
        tool.target = nullptr;
    }
    yaMonsters.clear();
    teeth.clear();
    kouqiang = nullptr;
}

void GameForm::onYanSeButtonClicked(eng::Ref* sender, TouchType type) {
    if (pressFeedback(sender, type, true)) openPicker(UIFactory::getInstance()->showYanseSelectForm());
}

void GameForm::onTuAnButtonClicked(eng::Ref* sender, TouchType type) {
    if (pressFeedback(sender, type, true)) openPicker(UIFactory::getInstance()->showTuanSelectForm());
}

void GameForm::openPicker(Form* picker) { navigator().present(picker); }

// --- the patient's eyes --------------------------------------------------------------------------

bool GameForm::onTouchBeginListener(eng::Touch* touch, eng::Event*) {
    if (!touch || !panelTouch_ || !panelTouch_->isVisible() || !panelTouch_->hitTest(touch->getLocation())) {
        return false;
    }
    eyeTouchStart_ = touch->getLocation();
    return true;
}

void GameForm::onTouchMoveListener(eng::Touch* touch, eng::Event*) {
    if (!touch || !playerControl) return;
    const eng::Vec2 d = touch->getLocation() - eyeTouchStart_;
    if (std::sqrt(d.x * d.x + d.y * d.y) >= kEyeDragThreshold) playerControl->moveRoleEye(d);
}

void GameForm::onTouchEndListener(eng::Touch*, eng::Event*) {
    if (playerControl) playerControl->moveRoleEye(eng::Vec2(0, 0));
}

// --- treatment hooks -------------------------------------------------------------------------------

void GameForm::removeHitYaMonster(MonsterWidget* monster) {
    items[ITEM_PENQIANG_YANSE].removeMonsterFromList(monster);
}

void GameForm::forgetTarget(MonsterWidget* target, const TargetTool* except) {
    for (ItemWidget& tool : items) {
        if (&tool != except) tool.removeMonsterFromList(target);
    }
    std::replace(yaMonsters.begin(), yaMonsters.end(), target, static_cast<MonsterWidget*>(nullptr));
}

void GameForm::onToolHit(int type) {
    // A hit is progress even where it leaves the count of hits alone (a spray gun dressing a tooth).
    if (stuckHint_) stuckHint_->progressed();
    if (type == ITEM_PENSHUIQI) {
        IsTipsZhushuiqi(false);
        // Every hit step of the hold comes here; the first one stores the flag, since each store is a
        // synced write of the settings file.
        if (SaveManage::getInstance()->getBoolSave(IS_NEW, true)) SaveManage::getInstance()->setBoolSave(IS_NEW, false);
    }
    if (type == ITEM_XISHUIQI) IsTipsXishuiqi(false);
}

void GameForm::openToothPicker(int tooth) {
    navigator().present(UIFactory::getInstance()->showYaSelectForm(tooth));
}

// The first-use fingers of the water sprayer and the suction are wishes: updateFingerHints decides
// every frame which one (if any) is shown.
void GameForm::IsTipsZhushuiqi(bool show) {
    if (show) {
        if (SaveManage::getInstance()->getBoolSave(IS_NEW, true)) sprayerHint = true;
    } else {
        sprayerHint = false;
        IsTipsXishuiqi(true);
    }
    updateFingerHints();
}

void GameForm::IsTipsXishuiqi(bool show) {
    // Only a new player's wish is taken; a later show leaves an armed one alone.
    if (!show) {
        suctionHint = false;
    } else if (SaveManage::getInstance()->getBoolSave(IS_NEW, true)) {
        suctionHint = true;
    }
    updateFingerHints();
}

bool GameForm::hasWork(int type) const {
    if (type < 0 || type >= ITEM_TYPE_COUNT || !items[type].isBound()) return false;
    for (const MonsterWidget* m : items[type].getTargets()) {
        if (m->getRecord() && m->getRecord()->valid && m->getRemaining() > 0) return true;
    }
    return false;
}

// One finger at a time, on the next useful thing: the lamp's until the lamp has been switched on,
// then the sprayer's or the suction's, each only while that tool has something left to treat.
int GameForm::fingerHintTool() const {
    // While the phone waits no tool takes a touch: the finger would point at one that does nothing.
    if (firstLight || isWaitingForShake()) return -1;
    if (sprayerHint && hasWork(ITEM_PENSHUIQI)) return ITEM_PENSHUIQI;
    if (suctionHint && hasWork(ITEM_XISHUIQI)) return ITEM_XISHUIQI;
    return -1;
}

void GameForm::updateFingerHints() {
    const int wanted = fingerHintTool();
    for (int type : {ITEM_PENSHUIQI, ITEM_XISHUIQI}) {
        eng::ui::ImageView* picture = items[type].getPicture();
        if (!picture) continue;
        const bool has = picture->getChildByTag(kFingerTipsTag) != nullptr;
        if (has && type != wanted) picture->removeChildByTag(kFingerTipsTag, true);
        if (has || type != wanted) continue;
        const bool sprayer = type == ITEM_PENSHUIQI;
        if (eng::Node* finger = ShowShouTips(sprayer ? TIPS_MOVE_RIGHT : TIPS_MOVE_LEFT, 150)) {
            const eng::Size s = picture->getContentSize();
            finger->setPosition((sprayer ? 0.9f : 0.15f) * s.width, 0.9f * s.height);
            picture->addChild(finger, 10, kFingerTipsTag);
        }
    }
}

eng::Node* GameForm::getFingerHint() const {
    if (lightOff && lightOff->getChildByTag(kFingerTipsTag)) return lightOff->getChildByTag(kFingerTipsTag);
    for (int type : {ITEM_PENSHUIQI, ITEM_XISHUIQI}) {
        eng::ui::ImageView* picture = items[type].getPicture();
        if (picture && picture->getChildByTag(kFingerTipsTag)) return picture->getChildByTag(kFingerTipsTag);
    }
    return nullptr;
}

void GameForm::setYaRotation(bool crooked) {
    struct Tilt {
        int tooth;
        float degrees;
    };
    static constexpr Tilt kTilts[] = {{3, -20.0f}, {6, 22.0f}, {14, -20.0f}};
    for (const Tilt& tilt : kTilts) {
        MonsterWidget* w = getYaMonster(tilt.tooth);
        if (!w) continue;
        if (crooked) {
            w->setRotation(tilt.degrees);
        } else {
            w->runAction(eng::RotateTo::create(2.0f, 0.0f));
        }
    }
}

void GameForm::blinkTool(int type, bool on) {
    if (on) {
        blinking_ = type;
    } else if (blinking_ == type) {
        blinking_ = -1;
    }
    ItemWidget& tool = items[type];
    eng::ui::ImageView* picture = tool.getPicture();
    if (!picture) return;
    picture->stopAllActions();
    picture->setPosition(tool.getHome());
    picture->setOpacity(255);
    if (!on) return;
    picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::EaseExponentialOut::create(eng::FadeOut::create(0.2f)),
                           eng::EaseExponentialOut::create(eng::MoveBy::create(0.2f, {0, 30}))),
        eng::Spawn::create(eng::EaseExponentialOut::create(eng::FadeIn::create(0.2f)),
                           eng::EaseExponentialOut::create(eng::MoveBy::create(0.2f, {0, -30}))))));
}

void GameForm::runItemQianziAction(bool on) { blinkTool(ITEM_QIANZI, on); }
void GameForm::runItemJiaziAction(bool on) { blinkTool(ITEM_JIAZI, on); }

void GameForm::onXiaotuopanAction(bool in) {
    if (!tuopan) return;
    tuopan->stopAllActions();
    tuopan->runAction(eng::MoveTo::create(0.2f, in ? eng::Vec2(50, 300) : eng::Vec2(-200, 300)));
}

// --- the stuck hint -----------------------------------------------------------------------------

bool GameForm::stuckHintWaits() const {
    // One hand at a time: the first-use finger goes first.
    if (eng::Node* finger = getFingerHint(); finger && statejson::shown(finger)) return true;
    // The mouth shows once the lamp's opening has played; the drawing screen takes it away.
    if (!kouqiang || !statejson::shown(yaLayout) || !isVisible()) return true;
    if (targetState == TARGET_SHAKE || targetState == TARGET_LOCKED || isWaitingForShake()) return true;
    if (curTouch && curItem && ToolTray::working(*curItem)) return true;
    if (menu && (menu->isOpen() || !menu->isReady())) return true;
    // A picker, a dialog or a view over the screen.
    return isAnotherFormShown();
}

void GameForm::updateStuckHint() {
    if (!stuckHint_) return;
    // Progress is anything that changes the work left, the tray page, the cleared pages or the
    // routing of the tools (a tool docked, a target phase over).
    uint64_t mark = tray_.workMark();
    Player* p = player();
    for (int v : {propPage, completeCount, targetState, p ? p->getCurrPage() : -1}) mark = mark * 31 + uint64_t(v + 1);
    if (mark != progressMark_) {
        progressMark_ = mark;
        stuckHint_->progressed();
    }
    stuckHint_->setPaused(stuckHintWaits());
}

std::optional<HintStep> GameForm::nextToolStep() const {
    if (!kouqiang) return std::nullopt;
    if (targetState == TARGET_TRIGGER) {
        // A docked tool waits for the finger on it again, on its target.
        MonsterWidget* target = curItem ? curItem->getTarget() : nullptr;
        if (!target || !ToolTray::treatable(target)) return std::nullopt;
        return ToolTray::carry(*curItem, *target);
    }
    if (targetState != TARGET_NORMAL) return std::nullopt;

    // The tools the child sees in the tray now, left to right.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Rect window(0, 0, win.width, win.height);
    std::vector<const ItemWidget*> tray;
    for (const ItemWidget& tool : items) {
        const eng::ui::ImageView* picture = tool.getPicture();
        if (!picture || !statejson::shown(picture) || tool.waitsForOthers()) continue;
        if (!window.containsPoint(statejson::worldCentre(picture))) continue;
        tray.push_back(&tool);
    }
    std::stable_sort(tray.begin(), tray.end(), [](const ItemWidget* a, const ItemWidget* b) {
        return statejson::worldCentre(a->getPicture()).x < statejson::worldCentre(b->getPicture()).x;
    });

    const int page = player() ? player()->getCurrPage() : -1;
    auto onPage = [page](const MonsterWidget* m) { return m->getRecord() && m->getRecord()->sceneId == page; };
    auto first = [&](auto&& wantTool, const std::function<bool(const MonsterWidget*)>& wantTarget) -> std::optional<HintStep> {
        for (const ItemWidget* tool : tray) {
            if (!wantTool(*tool)) continue;
            const eng::Rect drawn = tool->getDrawnRect();
            if (MonsterWidget* target = ToolTray::nearestTarget(*tool, {drawn.getMidX(), drawn.getMidY()}, wantTarget))
                return ToolTray::carry(*tool, *target);
        }
        return std::nullopt;
    };
    // The tool the screen blinks as the next one; then the treatment's own work before the teeth's.
    if (auto step = first([this](const ItemWidget& t) { return t.getType() == blinking_; }, nullptr)) return step;
    if (auto step = first([](const ItemWidget&) { return true; }, onPage)) return step;
    return first([](const ItemWidget&) { return true; }, nullptr);
}

// --- state dump ---------------------------------------------------------------------------------

void GameForm::writeState(StateJson& w) const {
    using namespace statejson;
    w.Key("game");
    w.StartObject();
    put(w, "targetState", targetState);
    put(w, "propPage", propPage);
    put(w, "completeCount", completeCount);
    put(w, "curItem", curItem ? static_cast<int>(curItem->getType()) : -1);
    put(w, "lampOn", isLampOn());
    tray_.writeState(w);
    MonsterWidget::writeTargets(w, kouqiang);
    // The hotpot mode's small tray, where the tweezers put what they pick.
    if (tuopan) putPoint(w, "tray", worldCentre(tuopan));
    // The finger hint shown now: the name of the picture it points at, and where it is.
    if (eng::Node* finger = getFingerHint(); finger && shown(finger) && finger->getParent()) {
        w.Key("hint");
        w.StartObject();
        put(w, "on", finger->getParent()->getName());
        putPoint(w, "at", finger->getParent()->convertToWorldSpace(finger->getPosition()));
        w.EndObject();
    }
    w.Key("patient");
    w.StartObject();
    put(w, "expression", playerControl ? playerControl->getExpression() : -1);
    const eng::Vec2 eyes = playerControl ? playerControl->getEyeOffset() : eng::Vec2();
    w.Key("eyes");
    w.StartArray();
    w.Double(eyes.x);
    w.Double(eyes.y);
    w.EndArray();
    w.EndObject();
    w.EndObject();
    // What the shake wait's hint shows now.
    if (shakeHint_) shakeHint_->writeState(w);
    if (stuckHint_) stuckHint_->writeState(w);
    // The game screen's menu while it is the one on top (the drawing screen writes its own after).
    if (menu && menu->isOnTop()) menu->writeState(w);
}

// --- snapshot --------------------------------------------------------------------------------------

void GameForm::photoSetting(bool visible) {
    for (eng::Node* n : {static_cast<eng::Node*>(menu), static_cast<eng::Node*>(forwardButton),
                         static_cast<eng::Node*>(propBg_),
                         static_cast<eng::Node*>(panelNeikuijing_), static_cast<eng::Node*>(panelFirstPage_),
                         static_cast<eng::Node*>(panelPenqiang_)}) {
        show(n, visible);
    }
}

eng::RenderTexture* GameForm::getPictureRender() {
    eng::RenderTexture* texture = gui::windowRenderTexture();
    if (!texture) return nullptr;
    const bool forwardVisible = forwardButton && forwardButton->isVisible();
    texture->begin();
    photoSetting(false);
    if (rootWidget) texture->drawNode(rootWidget);
    texture->end();
    photoSetting(true);
    show(forwardButton, forwardVisible);
    return texture;
}
