// The treatment screen: the room with the patient and the lamp, the mouth close-up with its sixteen
// teeth and the targets on them, the three-page tool tray and the in-game menu. Every touch on a
// tool picture is routed to that tool's widget according to the target state; tools, targets and
// pickers talk back through named notifications and through the hooks below.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/Form.h"
#include "GUI/Game/Shared/HandShake.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/ToolHost.h"
#include "GUI/Game/Treatment/ToolTray.h"
#include "Entity/GameDefine.h"
#include "eng/Event.h"
#include "eng/ui/Widget.h"

namespace eng {
class Armature;
class EventListenerAcceleration;
class EventListenerTouchOneByOne;
class RenderTexture;
class Touch;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class MenuControl;
class MonsterWidget;
class PlayerControl;
class StuckHint;
struct HintStep;

// How the screen routes touches on tool pictures.
enum ETargetState : int {
    TARGET_NORMAL = 0,   // every tool picture drives its tool's drag
    TARGET_TRIGGER = 1,  // only the current tool's picture, and it drives the tool's target phase
    TARGET_SHAKE = 2,    // the device must be shaken; tool touches are ignored
    TARGET_LOCKED = 3,   // tool touches are ignored until a tool posts "ItemTargetNormal"
};

class GameForm : public Form, public ToolHost {
public:
    static constexpr int kToothCount = 16;
    static constexpr int kFingerTipsTag = 9999;
    static constexpr float kEyeDragThreshold = 20.0f;

    // Registers the screen's ten observers; the tool widgets start empty.
    GameForm();
    // Stops the per-frame hit check, drops the observers and the layout's timelines.
    ~GameForm() override;

    // Builds the screen; false only when the form base cannot be made.
    bool init() override;
    void onEnter() override;
    // A snapshot of the screen without its controls (RGB565, window size); autoreleased.
    eng::RenderTexture* getPictureRender() override;

    // --- the mode's tool set: binds the mode panel's tools and places every target ---------------
    void ModeResourceLoad();

    // --- hooks called by tools, targets and the tool set -----------------------------------------
    // Takes a completed target off the colour spray gun's list.
    void removeHitYaMonster(MonsterWidget* monster);
    // First-use finger hints on the water sprayer and the suction (shown only while "IS_NEW").
    void IsTipsZhushuiqi(bool show);
    void IsTipsXishuiqi(bool show);
    // Shows the one finger hint the screen wants now and removes the others (called every frame).
    void updateFingerHints();
    // The finger hint shown now (on the lamp, the sprayer or the suction), or null.
    eng::Node* getFingerHint() const;
    // Tilts tooth targets 3, 6 and 14 (true) or straightens them in 2 s (false).
    void setYaRotation(bool crooked);
    // Makes the pliers / the clip blink as the tool to use next, or stops it.
    void runItemQianziAction(bool on);
    void runItemJiaziAction(bool on);
    // Slides the small tray of the hotpot mode in or out.
    void onXiaotuopanAction(bool in);
    // The cleared page's sound and confetti from the bottom of the window, on form (the inner tooth
    // view plays them too).
    static void playPageClearedEffect(eng::Node* form);
    // Shows (and on first use makes) the shake-the-device animation.
    void showShakeAni();
    // Shows or hides the screen's controls around a snapshot.
    void photoSetting(bool show);
    // The "game" member of the state dump: routing state, tray page, completions, current tool, lamp,
    // the tools, the targets on the mouth, the small tray, the finger hint shown and the patient.
    void writeState(StateJson& w) const override;

    // --- what the screen's tools and targets ask of it (ToolHost) --------------------------------
    TargetTool* toolForTarget(int type) override { return getItem(type); }
    void forgetTarget(MonsterWidget* target, const TargetTool* except) override;
    void onToolHit(int type) override;
    eng::ui::ImageView* pieceTray() const override { return tuopan; }
    void slidePieceTray(bool in) override { onXiaotuopanAction(in); }
    void blinkTool(int type, bool on) override;
    void straightenTeeth() override { setYaRotation(false); }
    void openToothPicker(int tooth) override;

    // --- touch handlers --------------------------------------------------------------------------
    void onItemTouchListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onDengOffTouchListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onDengOnTouchListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onNextButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onYanSeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onTuAnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Free touches on "Panel_touch": the patient's eyes follow the finger.
    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);
    void onTouchMoveListener(eng::Touch* touch, eng::Event* event);
    void onTouchEndListener(eng::Touch* touch, eng::Event* event);
    // Every frame: the current tool's hit loop.
    void checkHitMonster(float dt);

    // --- notification handlers (the argument is ignored) -----------------------------------------
    void onItemTargerTrigger(eng::Ref* object);
    void onItemTargerRelease(eng::Ref* object);
    void onItemTargerMax(eng::Ref* object);
    void onItemShakeDevice(eng::Ref* object);
    void openInsideForm(eng::Ref* object);
    void playCompleteAction(eng::Ref* object);
    void onYanseTuanChange(eng::Ref* object);
    void onYaMonsterChange(eng::Ref* object);
    void onKongyaSelected(eng::Ref* object);
    void onSetCurTouchFalse(eng::Ref* object);

    // Tool widget of a type, or null for a type outside 0 to 28.
    ItemWidget* getItem(int type);
    // Tooth target n (1 to 16) / tooth picture n, or null when there is none.
    MonsterWidget* getYaMonster(int tooth) const;
    eng::ui::ImageView* getTooth(int tooth) const;
    // Whether the lamp is switched on now.
    bool isLampOn() const;
    // The root of "UI_Game.json".
    eng::ui::Widget* getRootWidget() const { return rootWidget; }
    // The mouth close-up (root of "UI_Ya.json").
    eng::ui::Widget* getMouthLayout() const { return yaLayout; }

    // The tool widgets by type (every slot; unbound ones are empty).
    ItemWidget (&tools())[ITEM_TYPE_COUNT] { return items; }
    const ItemWidget (&tools() const)[ITEM_TYPE_COUNT] { return items; }
    // What others read of the screen.
    ItemWidget* getCurItem() const { return curItem; }
    int getTargetState() const { return targetState; }
    int getPropPage() const { return propPage; }
    int getCompleteCount() const { return completeCount; }
    bool isCurTouch() const { return curTouch; }
    bool isFirstLight() const { return firstLight; }
    MenuControl* getMenu() const { return menu; }
    PlayerControl* getPlayerControl() const { return playerControl; }
    eng::ui::ImageView* getMouth() const { return kouqiang; }
    const std::vector<MonsterWidget*>& getYaMonsters() const { return yaMonsters; }
    eng::ui::Button* getForwardButton() const { return forwardButton; }
    eng::ui::ImageView* getTipsImage() const { return tipsImage; }
    eng::ui::Button* getYanseButton() const { return yanseButton; }
    eng::ui::Button* getTuanButton() const { return tuanButton; }
    eng::ui::ImageView* getYanseSet() const { return yanseSet; }
    eng::ui::ImageView* getTuanSet() const { return tuanSet; }
    eng::ui::ImageView* getLightOff() const { return lightOff; }
    eng::ui::Button* getDengOnButton() const { return dengOnButton; }
    eng::EventListenerAcceleration* getAccListener() const { return accListener; }
    // The hint that shows a stuck child the next useful tool and a target for it.
    StuckHint* getStuckHint() const { return stuckHint_; }
    // The next useful step of tool play: the tool blinked as next, else one with work on the
    // treatment's page, else any with work, in tray order; and its treatable target nearest to it.
    std::optional<HintStep> nextToolStep() const;
    // Where touches count on the phone while the screen waits for a shake made by hand (world design
    // units: the phone as drawn, with a margin for a child's finger).
    eng::Rect getPhoneTouchRect() const;
    // The hint of the shake wait while the screen waits, or null.
    StuckHint* getShakeHint() const { return shakeHint_; }
    // The phone shows and the screen waits for a shake (from "ItemTargetShake" until the shake).
    bool isWaitingForShake() const { return accListener != nullptr; }

    // For tests and benchmarks that start the screen in a given state.
    void setCurItem(ItemWidget* tool) { curItem = tool; }
    void setTargetState(int s) { targetState = s; }
    void setPropPage(int page) { propPage = page; }
    void setCompleteCount(int n) { completeCount = n; }
    void setPieceTray(eng::ui::ImageView* tray) { tuopan = tray; }
    void setYaMonsters(std::vector<MonsterWidget*> teethTargets) { yaMonsters = std::move(teethTargets); }

private:
    bool curTouch = false;
    bool touchFinished = false;  // the current tool touch has already been ended (finishToolTouch)
    int propPage = 0;
    MenuControl* menu = nullptr;              // child of the form
    ItemWidget items[ITEM_TYPE_COUNT];
    ItemWidget* curItem = nullptr;            // into items
    int targetState = TARGET_NORMAL;
    PlayerControl* playerControl = nullptr;   // child of the root widget
    eng::ui::Button* forwardButton = nullptr;
    eng::ui::Button* backButton = nullptr;
    eng::ui::ImageView* tipsImage = nullptr;
    eng::Armature* shakeArmature = nullptr;   // child of the form once made
    eng::EventListenerAcceleration* accListener = nullptr;  // registered while a shake is awaited
    std::vector<eng::ui::ImageView*> teeth;   // entry i: tooth i + 1
    std::vector<MonsterWidget*> yaMonsters;   // entry i: the tooth-layer target of tooth i + 1
    eng::ui::Widget* yaLayout = nullptr;      // child of the root widget
    eng::ui::ImageView* kouqiang = nullptr;   // the mouth picture: parent of teeth and targets
    eng::ui::Button* yanseButton = nullptr;
    eng::ui::Button* tuanButton = nullptr;
    eng::ui::ImageView* yanseSet = nullptr;
    eng::ui::ImageView* tuanSet = nullptr;
    eng::ui::ImageView* lightOff = nullptr;
    eng::ui::ImageView* lightOn = nullptr;
    int completeCount = 0;
    eng::ui::Button* dengOnButton = nullptr;
    bool firstLight = true;
    bool sprayerHint = false;  // the sprayer's first-use finger is wanted
    bool suctionHint = false;  // the suction's first-use finger is wanted
    eng::ui::ImageView* tuopan = nullptr;     // the hotpot mode's small tray, or null


    // Hide "Image_tips", stop its rocking, show the menu.
    void hintReset();
    // Ends the current tool touch once (see GameForm.cpp).
    void finishToolTouch();
    // Completes the endoscope's targets once the inner page holds nothing.
    void healInnerCavity();
    // Whether a bound tool still has a target it can treat now.
    bool hasWork(int type) const;
    // The tool the first-use finger should point at now, or -1.
    int fingerHintTool() const;
    // Registers the accelerometer listener that waits for the shake.
    void listenForShake();
    void onShakeSample(const eng::Acceleration& sample);
    // Without a motion sensor: taps and drags that begin on the phone make the shake (HandShake).
    void listenForPhoneTouches();
    void onPhoneTouch(const eng::Vec2& at, eng::ui::Widget::TouchEventType phase);
    // The wait is over, by the sensor or by hand: the current tool starts its hit and the phone goes.
    void onShaken();
    // Drops the phone's touch listener and the shake hint.
    void endShakeWait();
    void buildTargets();
    void clearEmptyPage();
    void linkChainedTargets(const std::vector<MonsterWidget*>& page);
    // After the mouth picture went to the drawing screen: no pointer into it is kept.
    void releaseMouth();
    // Adds a picker made by the factory (null when refused) beside this screen.
    void openPicker(Form* picker);
    // Every frame: tells the stuck hint of progress, and pauses it while it must wait.
    void updateStuckHint();
    // Whether the stuck hint must wait: the mouth not in view, the first-use finger shown, a tool at
    // work, the menu or a view over the screen, a shake or a tool's own step awaited.
    bool stuckHintWaits() const;

    ToolTray tray_{items, *this, [this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { onItemTouchListener(s, t); }};
    eng::ui::Widget* panelTouch_ = nullptr;
    eng::ui::Widget* propBg_ = nullptr;
    eng::ui::Widget* panelNeikuijing_ = nullptr;
    eng::ui::Widget* panelFirstPage_ = nullptr;
    eng::ui::Widget* panelPenqiang_ = nullptr;
    eng::Vec2 eyeTouchStart_;
    std::string sheetLayer_;  // the sprite-frame cache's layer of the current patient's mouth
    StuckHint* stuckHint_ = nullptr;  // child of the form
    uint64_t progressMark_ = 0;       // what the stuck hint last saw of the play
    int blinking_ = -1;               // the tool blinked as the next one, or -1
    HandShake handShake_;                                    // fed while a shake by hand is awaited
    eng::EventListenerTouchOneByOne* phoneTouch_ = nullptr;  // registered while a shake by hand is awaited
    StuckHint* shakeHint_ = nullptr;                         // child of the form while a shake is awaited
};
