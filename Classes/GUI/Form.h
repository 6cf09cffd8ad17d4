// The base of every screen and popup: a layer registered in UIManager under its WINDOW_ID for its
// whole life, with the back-key rules, the shared motions and the finger hint.
#pragma once
#include <functional>
#include <string>

#include "GUI/MessageBoxDefine.h"
#include "GUI/WindowId.h"
#include "eng/Layer.h"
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
// A parameterless member operation of the form, run on the form when a motion ends.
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

class Form : public eng::Layer {
public:
    // Registers the form under id and switches keyboard input on.
    explicit Form(WINDOW_ID id);
    // Unregisters and switches keyboard input off.
    ~Form() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyPressed(eng::EventKeyboard::KeyCode code, eng::Event* event) override;
    // The back key: exit flow on the loading and home scenes, home from the patient selection, the
    // "Item2" question (or closing an open message box) in the game scene.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // A snapshot of the form, or null (the base has none).
    virtual eng::RenderTexture* getPictureRender() { return nullptr; }
    // A new finger-hint image; the caller adds, places and removes it.
    virtual eng::Node* ShowShouTips(ETipsType type, int distance);

    WINDOW_ID getWindowId() const { return windowId; }
    // The form's class name ("HomeForm"), used by the trace.
    std::string getFormName() const;

    // --- motions: each does nothing for a null node ---------------------------------------------
    void BulgeNode(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to, SEL_FormCallFunc sel = nullptr);
    void BulgeNode(eng::Node* node, float from, float to, SEL_FormCallFunc sel = nullptr);
    void BulgeNodeReverse(eng::Node* node, float to, float from, SEL_FormCallFunc sel = nullptr);
    void JeteNode3(eng::Node* node, float height, float duration, bool repeat, float delay);
    void JeteNode3Scale(eng::Node* node, float base, float peak, float duration, bool repeat, float delay);
    void FadeInNode(eng::Node* node, bool fromTransparent, float duration);
    void FadeOutNode(eng::Node* node, float duration, SEL_FormCallFunc sel = nullptr);
    void MoveTo(eng::Node* node, const eng::Vec2& target, float delay);
    void MoveTo2(eng::Node* node, const eng::Vec2& target, float delay);
    void MoveTo3(eng::Node* node, const eng::Vec2& target, float delay);
    void NodeIn(eng::Node* node, const eng::Vec2& start, const eng::Vec2& end, float delay);
    void NodeOut(eng::Node* node, const eng::Vec2& target);
    void ButtonAction(eng::Node* node, SEL_FormCallFunc sel = nullptr);
    void RotateScaleIn(eng::Node* node, const std::function<void()>& func = {});
    void PulseNode(eng::Node* node, float scaleA, float scaleB, float duration, bool repeat, bool stopFirst);
    void NodeElasticAppear(eng::Node* node, const std::function<void()>& func = {}, float delay = 0);
    void NodeElasticDisAppear(eng::Node* node, const std::function<void()>& func = {}, float delay = 0);
    // New elastic pop-in (0.70 s) and pop-out (0.38 s) actions.
    static eng::ActionInterval* genBounceShowAction();
    static eng::ActionInterval* genBounceDisappearAction();

    // Message-box answer of the back key's question: yes goes back to the home scene.
    void onHomeBtnCallBack(MBCLICK_TYPE result, void* data);

protected:
    // A call-back action running sel on this form; null when sel is null. The action keeps the form
    // alive until it has run or been dropped.
    eng::FiniteTimeAction* selectorAction(SEL_FormCallFunc sel);

    // A full screen's base: the background frame centred and stretched over the window (z 0), the
    // layout file as rootWidget (z 1) and the white strip behind the banner (z 10). False, with the
    // assertion line logged, when the layout does not load.
    bool loadScreen(const char* backgroundFrame, const char* layoutFile);
    // A layout widget by name below root; a missing one (or a null root) logs the assertion line and
    // gives null, so the screen goes on without it.
    static eng::ui::Widget* seekWidget(eng::ui::Widget* root, const char* name);
    // Layout positions are made for the design size: scales a node's position to the screen's.
    static void rescaleToScreen(eng::Node* node);
    // A button's press feedback: the press motion when the touch begins, its normal size back when
    // it ends. True when the touch ended, the moment the caller acts on the press.
    bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    WINDOW_ID windowId;
    eng::ui::Widget* rootWidget = nullptr;  // not owned: a child of the form

private:
    mutable std::string formName_;
    bool openTraced_ = false;
    std::string sheetLayer_;  // the residency layer of this form's sheets, if it names any
};
