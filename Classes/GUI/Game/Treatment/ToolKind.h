// What a special tool does differently from the ordinary one, by behaviour (what differs by data is
// in the tool's record). A tool widget asks its kind at each step where tools differ; each hook's
// default is the ordinary tool's answer, so a kind overrides only what it changes. The tray binder
// gives each tool the kind its record names ("Kind"): a new special tool is one class here, one entry
// in the table of Tools/ToolKinds.cpp and the name in its record.
#pragma once
#include <memory>
#include <string>

class Item;
class ItemWidget;

class ToolKind {
public:
    virtual ~ToolKind() = default;

    // The tool was bound to its picture and record (its armature made).
    virtual void onBound(ItemWidget& tool) { (void)tool; }
    // The finger took the tool up (after its touch step) / let it go (after it went home).
    virtual void onTouchBegin(ItemWidget& tool) { (void)tool; }
    virtual void onTouchEnd(ItemWidget& tool) { (void)tool; }
    // The trigger zone reached a target with treatment left. handled false: the ordinary hit runs.
    // Otherwise the return tells whether the tool may keep following the finger.
    virtual bool onTrigger(ItemWidget& tool, bool& handled) {
        (void)tool;
        handled = false;
        return true;
    }
    // The trigger step: false runs the ordinary trigger animation.
    virtual bool onTriggerStep(ItemWidget& tool) {
        (void)tool;
        return false;
    }
    // A hit step began (its animations started).
    virtual void onHit(ItemWidget& tool) { (void)tool; }
    // The target phase: whether its first touch starts the hits; a move while it waits; its end
    // (false: the ordinary end, the tool going home, runs alone).
    virtual bool hitsWhenTargetBegins() const { return true; }
    virtual void onTargetMove(ItemWidget& tool) { (void)tool; }
    virtual void onTargetEnd(ItemWidget& tool) { (void)tool; }
    // The target worked on completed; continuous: during a target phase.
    virtual void onTargetCompleted(ItemWidget& tool, bool continuous) {
        (void)tool;
        (void)continuous;
    }
    // Whether the screen runs the hit loop every frame while the tool is the current one.
    virtual bool runsHitLoop() const { return true; }
    // Whether the picture glides with the armature when the tool moves (home or onto a target).
    virtual bool glidesPicture() const { return true; }
    // Whether the tool's work waits for other tools to finish theirs first.
    virtual bool waitsForOthers() const { return false; }
};

// The kind a tool record names, or null for an ordinary tool (and, with an error line, for a name
// that is no kind).
std::unique_ptr<ToolKind> makeToolKind(const Item* record);

// The special tools (Tools/<Name>.cpp).
std::unique_ptr<ToolKind> makeTweezers();
std::unique_ptr<ToolKind> makePliers();
std::unique_ptr<ToolKind> makeClip();
std::unique_ptr<ToolKind> makeCrown();
std::unique_ptr<ToolKind> makeNeedle();
std::unique_ptr<ToolKind> makeEndoscope();
