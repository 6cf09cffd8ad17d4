// The base of every screen and popup: a layer registered in UIManager under its WINDOW_ID for its
// whole life, with the back key, the shared motions and the finger hint.
//
// Writing a form:
// - callbacks are callables: a motion's `done` is a FormCallback (a lambda such as
//   [this] { onShown(); }); the action keeps the form alive until it has run. A form_selector
//   still works and is turned into such a callable.
// - layout widgets: `auto* b = seek<eng::ui::Button>(rootWidget, "Button_start");` null when it is
//   missing or of another kind, and the log names the screen, the layout file and the widget. What
//   seek finds is held by the form, so the pointer stays good for the form's life; a node the form
//   makes and hangs on a looked-up widget goes in with attach(parent, node, fallback), held too.
// - buttons: `if (!pressFeedback(sender, type)) return;` then act on the ended touch.
// - effects: playArmatureAt(node, aniId) / playParticlesAt(node, file) at the node's centre.
// - the back key: override onBackKey(); the base passes it to the form's scene (BaseScene).
// - a message box's handler that is a form or a control is not called once its target is gone.
#pragma once
#include <functional>
#include <string>

#include "GUI/StateJson.h"
#include "GUI/Watchable.h"
#include "GUI/WidgetKit.h"
#include "GUI/WindowId.h"
#include "eng/Layer.h"
#include "eng/LiveCount.h"
#include "eng/Types.h"
#include "eng/ui/Widget.h"

namespace eng {
class Action;
class FiniteTimeAction;
class ActionInterval;
class RenderTexture;
namespace ui {
class Widget;
class ImageView;
}  // namespace ui
}  // namespace eng

class Form;
// Run when a motion has finished.
using FormCallback = std::function<void()>;
// A parameterless member operation of the form, run on the form when a motion ends (turned into a
// FormCallback bound to the form).
using SEL_FormCallFunc = void (Form::*)();
// Turns a derived form's member operation into a motion callback.
template <class T>
SEL_FormCallFunc form_selector(void (T::*member)()) {
    return static_cast<SEL_FormCallFunc>(member);
}

// The finger hint's motion.
enum ETipsType : int {
    TIPS_MOVE_RIGHT = 0,
    TIPS_MOVE_LEFT = 1,
    TIPS_MOVE_DOWN = 2,
    TIPS_CLICK = 3,
};

class Form : public eng::Layer, public Watchable, protected gui::Kit {
public:
    // Registers the form under id and switches keyboard input on.
    explicit Form(WINDOW_ID id);
    // Unregisters and switches keyboard input off.
    ~Form() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyPressed(eng::EventKeyboard::KeyCode code, eng::Event* event) override;
    // The back key (handled once per press, whichever form hears it first) goes to onBackKey.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;
    // What the back key does on this form: the base leaves it to the scene the form is shown in.
    virtual void onBackKey();

    // Writes what the form knows into the open object of the runner's `state` event (StateJson.h);
    // the base writes nothing.
    virtual void writeState(StateJson& w) const { (void)w; }
    // Whether another registered form is shown (a picker, a dialog, a view over this one).
    bool isAnotherFormShown() const;
    // A snapshot of the form, or null (the base has none).
    virtual eng::RenderTexture* getPictureRender() { return nullptr; }
    // A new finger-hint image; the caller adds, places and removes it.
    virtual eng::Node* ShowShouTips(ETipsType type, int distance);

    WINDOW_ID getWindowId() const { return windowId; }
    // Forms alive now (registered or not), for leak checks.
    static int liveCount() { return eng::LiveCount<Form>::live(); }
    // The form's class name ("HomeForm"), used by the trace.
    std::string getFormName() const;

    // --- motions: each does nothing for a null node; `done` runs when the motion has finished ----
    void BulgeNode(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, const FormCallback& done = {});
    void BulgeNode(eng::Node* node, float from, float to, const FormCallback& done = {});
    void BulgeNodeReverse(eng::Node* node, float to, float from, const FormCallback& done = {});
    void JeteNode3(eng::Node* node, float height, float duration, bool repeat, float delay);
    void JeteNode3Scale(eng::Node* node, float base, float peak, float duration, bool repeat, float delay);
    void FadeInNode(eng::Node* node, bool fromTransparent, float duration);
    void FadeOutNode(eng::Node* node, float duration, const FormCallback& done = {});
    void MoveTo(eng::Node* node, const eng::Vec2& target, float delay);
    void MoveTo2(eng::Node* node, const eng::Vec2& target, float delay);
    void MoveTo3(eng::Node* node, const eng::Vec2& target, float delay);
    void NodeIn(eng::Node* node, const eng::Vec2& start, const eng::Vec2& end, float delay);
    void NodeOut(eng::Node* node, const eng::Vec2& target);
    void ButtonAction(eng::Node* node, const FormCallback& done = {});
    void RotateScaleIn(eng::Node* node, const FormCallback& done = {});
    void PulseNode(eng::Node* node, float scaleA, float scaleB, float duration, bool repeat, bool stopFirst);
    void NodeElasticAppear(eng::Node* node, const FormCallback& done = {}, float delay = 0);
    void NodeElasticDisAppear(eng::Node* node, const FormCallback& done = {}, float delay = 0);
    // New elastic pop-in (0.70 s) and pop-out (0.38 s) actions.
    static eng::ActionInterval* genBounceShowAction();
    static eng::ActionInterval* genBounceDisappearAction();

    // The same motions with a member selector of the form as their callback.
    void BulgeNode(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, SEL_FormCallFunc sel) {
        BulgeNode(node, from, to, bind(sel));
    }
    void BulgeNode(eng::Node* node, float from, float to, SEL_FormCallFunc sel) { BulgeNode(node, from, to, bind(sel)); }
    void BulgeNodeReverse(eng::Node* node, float to, float from, SEL_FormCallFunc sel) {
        BulgeNodeReverse(node, to, from, bind(sel));
    }
    void FadeOutNode(eng::Node* node, float duration, SEL_FormCallFunc sel) { FadeOutNode(node, duration, bind(sel)); }
    void ButtonAction(eng::Node* node, SEL_FormCallFunc sel) { ButtonAction(node, bind(sel)); }

protected:
    // A call-back action running done; null when done is empty. The action keeps the form alive
    // until it has run or been dropped.
    eng::FiniteTimeAction* doneAction(const FormCallback& done);
    eng::FiniteTimeAction* selectorAction(SEL_FormCallFunc sel) { return doneAction(bind(sel)); }
    // sel as a callable on this form; empty for a null selector.
    FormCallback bind(SEL_FormCallFunc sel) {
        if (!sel) return {};
        return [this, sel] { (this->*sel)(); };
    }

    // A full screen's base: the background frame centred and stretched over the window (z 0), the
    // layout file as rootWidget (z 1) and the white strip behind the banner (z 10). False, with the
    // assertion line logged, when the layout does not load.
    bool loadScreen(const char* backgroundFrame, const char* layoutFile);
    // A popup's base: the layout file as rootWidget over the whole window (it takes every touch, so
    // the screen below waits) with the widget called card centred in it; returns the card (null when
    // the layout has none). False, with the assertion line logged, when the layout does not load.
    bool loadPopup(const char* layoutFile, const char* cardName, eng::ui::Widget*& card);
    // The white strip as wide as the window and as high as the host's banner, at zOrder; it keeps
    // the banner's area plain whether or not an advert is showing.
    void addBannerStrip(int zOrder = 10);
    // The layout widget called name below root as a T, held by the form. Missing, or of another
    // kind: null, with the assertion line for the caller and a line naming this screen, the layout
    // file and the widget.
    template <class T = eng::ui::Widget>
    T* seek(eng::ui::Widget* root, const char* name,
            const gui::CallSite& where = {}) const {
        return hold(gui::seekAs<T>(getFormName(), root, name, where));
    }
    eng::ui::Widget* seekWidget(eng::ui::Widget* root, const char* name,
                                const gui::CallSite& where = {}) const {
        return seek<eng::ui::Widget>(root, name, where);
    }
    // Layout positions are made for the design size: scales a node's position to the screen's.
    static void rescaleToScreen(eng::Node* node);

    WINDOW_ID windowId;
    eng::ui::Widget* rootWidget = nullptr;  // not owned: a child of the form

private:
    mutable std::string formName_;
    bool openTraced_ = false;
    std::string sheetLayer_;  // the residency layer of this form's sheets, if it names any
    eng::LiveCount<Form> live_;
};
