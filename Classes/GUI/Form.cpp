/*
 * Ties a screen or popup to the registry from construction to destruction and supplies the parts
 * they share: resources, back key, motions and layout loading. The constructor registers the form,
 * then init reports it as open and opens its sheet layer, so a derived init must call it before
 * building widgets from those sheets. loadScreen or loadPopup then fills rootWidget, which later
 * lookups search. The motions build engine actions and run them on a node, handing their callback
 * through doneAction so that the form outlives the wait. The destructor undoes whatever the
 * constructor and init did.
 */
#include "GUI/Form.h"

#include <cstdio>
#include <typeinfo>

#include "Entity/SoundManage.h"
#include "GUI/ScreenSheets.h"
#include "GUI/BaseScene.h"
#include "GUI/DesignSize.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "eng/Trace.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
// Seconds per unit of distance for one leg of the finger's travel, so speed is the same at any
// distance: 200 units take 0.4 s out and 0.4 s back.
constexpr float kTipsLegPerUnit = 0.002f;
}  // namespace

// Registration comes before init, so the registry can list a form that has not been built or shown
// yet; code walking the list has to allow for that.
Form::Form(WINDOW_ID id) : windowId(id) {
    UIManager::getInstance()->createForm(id, this);
    setKeyboardEnabled(true);
}

Form::~Form() {
    UIManager::getInstance()->releaseForm(windowId);
    setKeyboardEnabled(false);
    // The layer name is set only where init opens the layer, so an empty one means there is
    // nothing to close.
    if (!sheetLayer_.empty()) ScreenSheets::close(sheetLayer_);
    if (openTraced_) {
        // Uses the name stored by init: in this destructor the derived part is already gone and
        // typeid would give Form. A form whose init never got that far sends no close event, which
        // keeps open and close paired.
        eng::trace::emit("form", {{"op", "close"}, {"id", static_cast<int>(windowId)}, {"name", formName_}});
    }
}

bool Form::isAnotherFormShown() const {
    for (Form* f : UIManager::getInstance()->forms()) {
        // Forms that are registered but not on stage, or are hidden, do not count as shown.
        if (f != this && f->isRunning() && f->isVisible()) return true;
    }
    return false;
}

bool Form::init() {
    if (!eng::Layer::init()) return false;
    // The derived object is complete here (its creation step calls this first), so the dynamic
    // type names the real form.
    if (!openTraced_) {
        // The flag makes a repeated init harmless: one open event and one sheet layer per form.
        openTraced_ = true;
        formName_ = gui::className(typeid(*this));
        eng::trace::emit("form", {{"op", "open"}, {"id", static_cast<int>(windowId)}, {"name", formName_}});
        // A form with an entry in the sheet list has its sheets resident while it lives, before the
        // derived creation step builds anything from them; the screens listed ahead of it are decoded
        // on the worker meanwhile.
        if (!ScreenSheets::sheetsOf(formName_).empty() || !ScreenSheets::aheadOf(formName_).empty()) {
            char key[32];
            // The object's address makes the layer name unique, so two live forms of the same
            // class hold separate layers and closing one leaves the other's open.
            std::snprintf(key, sizeof key, "@%p", static_cast<void*>(this));
            sheetLayer_ = "form:" + formName_ + key;
            ScreenSheets::open(sheetLayer_, formName_);
        }
    }
    return true;
}

std::string Form::getFormName() const {
    // Filled on first use for calls that come before init. While a constructor is still running
    // typeid gives the class under construction, so a name cached then may be a base's; init
    // overwrites it.
    if (formName_.empty()) formName_ = gui::className(typeid(*this));
    return formName_;
}

void Form::onEnter() { eng::Layer::onEnter(); }
void Form::onExit() { eng::Layer::onExit(); }

// Presses are ignored: the back key acts on release.
void Form::onKeyPressed(eng::EventKeyboard::KeyCode, eng::Event*) {}

void Form::onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) {
    if (code != eng::EventKeyboard::KeyCode::KEY_BACK) return;
    // One press is handled once: every form with keys on hears it, and without this the top form
    // would open the question and the next one close it again (or two boxes would open).
    if (event) event->stopPropagation();
    // Sounds for every back key handled here, even if onBackKey then does nothing.
    SoundManage::getInstance()->playSound(SOUND_BACK);
    onBackKey();
}

void Form::onBackKey() {
    // The cast gives null when the form is in no scene or the scene is not a BaseScene; the key
    // then has no further effect.
    if (auto* scene = dynamic_cast<BaseScene*>(getScene())) scene->onBackKey(*this);
}

eng::Node* Form::ShowShouTips(ETipsType type, int distance) {
    auto* finger = eng::ui::ImageView::create("tips_finger.png", eng::ui::TextureResType::PLIST);
    float d = static_cast<float>(distance);
    // Only the three move hints use the distance; the click hint has fixed steps.
    float t = d * kTipsLegPerUnit;
    eng::ActionInterval* legs = nullptr;
    switch (type) {
        case TIPS_MOVE_RIGHT:
            legs = eng::Sequence::create(eng::MoveBy::create(t, {d, 0}), eng::MoveBy::create(t, {-d, 0}));
            break;
        case TIPS_MOVE_LEFT:
            legs = eng::Sequence::create(eng::MoveBy::create(t, {-d, 0}), eng::MoveBy::create(t, {d, 0}));
            break;
        case TIPS_MOVE_DOWN:
            legs = eng::Sequence::create(eng::MoveBy::create(t, {0, -d}), eng::MoveBy::create(t, {0, d}));
            break;
        case TIPS_CLICK:
            // With this anchor the picture scales about its top left corner. Each loop moves it by
            // 20 units both ways while growing to 1.2, then returns, taking 0.5 s in all.
            finger->setAnchorPoint({0, 1});
            legs = eng::Sequence::create(
                eng::Spawn::create(eng::MoveBy::create(0.25f, {20, 20}), eng::ScaleTo::create(0.25f, 1.2f)),
                eng::Spawn::create(eng::MoveBy::create(0.25f, {-20, -20}), eng::ScaleTo::create(0.25f, 1.0f)));
            break;
        default:
            break;
    }
    // Each pair of legs cancels out, so the endless repeat does not drift. An unknown type leaves
    // legs null and returns a finger that stands still.
    if (legs) finger->runAction(eng::RepeatForever::create(legs));
    return finger;
}

eng::FiniteTimeAction* Form::doneAction(const FormCallback& done) {
    if (!done) return nullptr;
    // A callable made by bind holds a bare pointer to the form; this counted reference is what
    // keeps that pointer valid until the action is released.
    eng::RefPtr<Form> self(this);
    return eng::CallFunc::create([self, done]() { done(); });
}

// --- motions ------------------------------------------------------------------------------------

void Form::BulgeNode(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, const FormCallback& done) {
    // With a null node done is not called either, so a step that must happen cannot rely on it
    // alone. This holds for the other motions that take a callback.
    if (!node) return;
    // Stopping also drops the callback of a motion still in progress: it will not run later. The
    // same goes for the other motions that stop first.
    node->stopAllActions();
    node->setScale(from.x, from.y);
    // The back-out ease overshoots the target scale a little before settling on it.
    node->runAction(eng::Sequence::create(
        {eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, to.x, to.y)),
         doneAction(done)}));
}

void Form::BulgeNode(eng::Node* node, float from, float to, const FormCallback& done) {
    BulgeNode(node, eng::Vec2(from, from), eng::Vec2(to, to), done);
}

// The end scale comes before the start scale here, the opposite of BulgeNode; both are floats, so
// swapped arguments compile. The back-in ease first swings slightly away from the target.
void Form::BulgeNodeReverse(eng::Node* node, float to, float from, const FormCallback& done) {
    if (!node) return;
    node->stopAllActions();
    node->setScale(from);
    node->runAction(eng::Sequence::create({eng::EaseBackIn::create(eng::ScaleTo::create(0.4f, to)),
                                           doneAction(done)}));
}

void Form::JeteNode3(eng::Node* node, float height, float duration, bool repeat, float delay) {
    if (!node) return;
    node->stopAllActions();
    // The delay is part of the hop, so a repeating hop pauses every time: delay 1 and duration 0.3
    // give a period of 1.6 s. The moves are relative, so a hop stopped in mid-air leaves the node
    // there and the next one starts from that point.
    eng::ActionInterval* hop = eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::EaseExponentialIn::create(eng::MoveBy::create(duration, {0, height})),
        eng::EaseBounceOut::create(eng::MoveBy::create(duration, {0, -height})));
    node->runAction(repeat ? static_cast<eng::Action*>(eng::RepeatForever::create(hop)) : hop);
}

void Form::JeteNode3Scale(eng::Node* node, float base, float peak, float duration, bool repeat, float delay) {
    if (!node) return;
    node->stopAllActions();
    // Scales are absolute, so restarting in the middle of a hop returns to base without drift.
    node->setScale(base);
    eng::ActionInterval* hop = eng::Sequence::create(
        eng::DelayTime::create(delay), eng::EaseExponentialIn::create(eng::ScaleTo::create(duration, peak)),
        eng::EaseBounceOut::create(eng::ScaleTo::create(duration, base)));
    node->runAction(repeat ? static_cast<eng::Action*>(eng::RepeatForever::create(hop)) : hop);
}

void Form::FadeInNode(eng::Node* node, bool fromTransparent, float duration) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    if (fromTransparent) node->setOpacity(0);
    node->runAction(eng::FadeIn::create(duration));
}

void Form::FadeOutNode(eng::Node* node, float duration, const FormCallback& done) {
    if (!node) return;
    node->stopAllActions();
    // The node ends transparent but is not hidden or removed; that is left to done.
    node->runAction(eng::Sequence::create(
        {eng::FadeOut::create(duration), doneAction(done)}));
}

// The three MoveTo variants differ only in easing over the same 0.5 s: this one draws back before
// leaving, MoveTo2 starts fast and slows down, MoveTo3 overshoots and settles.
void Form::MoveTo(eng::Node* node, const eng::Vec2& target, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseBackIn::create(eng::MoveTo::create(0.5f, target))));
}

void Form::MoveTo2(eng::Node* node, const eng::Vec2& target, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseExponentialOut::create(eng::MoveTo::create(0.5f, target))));
}

void Form::MoveTo3(eng::Node* node, const eng::Vec2& target, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseBackOut::create(eng::MoveTo::create(0.5f, target))));
}

void Form::NodeIn(eng::Node* node, const eng::Vec2& start, const eng::Vec2& end, float delay) {
    if (!node) return;
    // Running actions are not stopped, so a pulse started earlier goes on during the move. The
    // jump to start happens after the delay; until then the node stays where it was.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Place::create(start),
                                          eng::EaseExponentialOut::create(eng::MoveTo::create(0.5f, end))));
}

void Form::NodeOut(eng::Node* node, const eng::Vec2& target) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(eng::EaseExponentialIn::create(eng::MoveTo::create(0.5f, target)));
}

void Form::ButtonAction(eng::Node* node, const FormCallback& done) {
    if (node) gui::runPressMotion(node, doneAction(done));
}

void Form::RotateScaleIn(eng::Node* node, const FormCallback& done) {
    if (!node) return;
    node->stopAllActions();
    // Starting from 0, the full turn ends with the node upright whatever its rotation was before.
    node->setRotation(0);
    node->setScale(0);
    node->runAction(eng::Sequence::create(
        {eng::Spawn::create(eng::RotateBy::create(0.5f, -360.0f), eng::ScaleTo::create(0.5f, 1.0f)),
         doneAction(done)}));
}

void Form::PulseNode(eng::Node* node, float scaleA, float scaleB, float duration, bool repeat, bool stopFirst) {
    if (!node) return;
    if (stopFirst) node->stopAllActions();
    // The first leg starts from the node's current scale, and each leg lasts duration, so a full
    // pulse takes twice that.
    eng::ActionInterval* pulse =
        eng::Sequence::create(eng::EaseExponentialIn::create(eng::ScaleTo::create(duration, scaleA)),
                              eng::EaseExponentialOut::create(eng::ScaleTo::create(duration, scaleB)));
    node->runAction(repeat ? static_cast<eng::Action*>(eng::RepeatForever::create(pulse)) : pulse);
}

void Form::NodeElasticAppear(eng::Node* node, const FormCallback& done, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    node->setScale(0);
    // Without a delay the list starts with a null entry, and without a callback it ends with one,
    // so the list form of create has to accept nulls.
    node->runAction(eng::Sequence::create(
        {delay > 0 ? static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(delay)) : nullptr,
         genBounceShowAction(), doneAction(done)}));
}

void Form::NodeElasticDisAppear(eng::Node* node, const FormCallback& done, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    // Set before the delay, so the node waits at full size and then shrinks to 0. It stays a child
    // of its parent unless done removes it.
    node->setScale(1);
    node->runAction(eng::Sequence::create(
        {delay > 0 ? static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(delay)) : nullptr,
         genBounceDisappearAction(),
         doneAction(done)}));
}

eng::ActionInterval* Form::genBounceShowAction() {
    // Stretches tall, squashes wide, then springs to rest. The first step resets the scale when
    // the action starts, so it also works on its own. The end scale is 1, whatever scale the node
    // had before.
    return eng::Sequence::create({
        eng::CallFuncN::create([](eng::Node* n) { n->setScale(0); }),
        eng::EaseInOut::create(eng::ScaleTo::create(0.08f, 0.3f, 1.1f), 1.2f),
        eng::EaseIn::create(eng::ScaleTo::create(0.08f, 0.8f, 1.1f), 1.3f),
        eng::EaseInOut::create(eng::ScaleTo::create(0.14f, 1.1f, 0.6f), 1.3f),
        eng::EaseElasticOut::create(eng::ScaleTo::create(0.4f, 1.0f), 0.3f),
    });
}

eng::ActionInterval* Form::genBounceDisappearAction() {
    return eng::Sequence::create({
        eng::CallFuncN::create([](eng::Node* n) { n->setScale(1); }),
        eng::ScaleTo::create(0.1f, 1.1f, 0.65f),
        eng::ScaleTo::create(0.1f, 0.75f, 1.1f),
        eng::ScaleTo::create(0.1f, 0.3f, 1.1f),
        eng::ScaleTo::create(0.08f, 0.0f),
    });
}

bool Form::loadScreen(const char* backgroundFrame, const char* layoutFile) {
    eng::Size win = eng::Director::getInstance()->getWinSize();

    auto* bg = eng::ui::ImageView::create(backgroundFrame, eng::ui::TextureResType::PLIST);
    bg->setPosition(win.width / 2, win.height / 2);
    // The art is stretched separately on each axis: in a 720 by 960 design it is scaled by 1.125
    // across and 1 down.
    bg->setScale(SCALE_W, SCALE_H);
    addChild(bg, 0);

    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(layoutFile);
    // On failure the background is already a child and rootWidget is null, so the caller should
    // give up its own init.
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    addChild(rootWidget, 1);
    addBannerStrip();
    return true;
}

bool Form::loadPopup(const char* layoutFile, const char* cardName, eng::ui::Widget*& card) {
    card = nullptr;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    rootWidget->setContentSize(win);
    addChild(rootWidget);
    // A missing card still returns true, so callers check card as well as the result.
    card = seekWidget(rootWidget, cardName);
    // The middle of the window is the right spot only if the card's parent spans the window, as
    // the root does after the resize above.
    if (card) card->setPosition(win.width * 0.5f, win.height * 0.5f);
    return true;
}

void Form::addBannerStrip(int zOrder) {
    const float width = eng::Director::getInstance()->getWinSize().width;
    // Read once, when the strip is made; a later change of banner height does not resize it.
    const float height = static_cast<float>(OrbJni::getInstance()->GetBannerHeight());
    addChild(eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, width, height), zOrder);
}

void Form::rescaleToScreen(eng::Node* node) {
    // Scales the current position in place, so call it once per node: in a 720 by 960 design x 320
    // becomes 360, and a second call would make it 405. The node's size is unchanged.
    if (node) node->setPosition(node->getPositionX() * SCALE_W, node->getPositionY() * SCALE_H);
}
