// What the tools and targets of a treatment screen may ask of the screen they are on. The game screen
// and the inner tooth view implement it and hand it to every tool and target they make, so that none
// of them looks its screen up, and the same tool works on either screen.
#pragma once

namespace eng::ui {
class ImageView;
}

class Item;
class MonsterWidget;

// What a target sees of the tool that works on it.
class TargetTool {
public:
    virtual int toolType() const = 0;
    // The tool's record, or null.
    virtual const Item* toolRecord() const = 0;
    // A take-away hit: the tool leaves with the piece, then glides home.
    virtual void runTackAwayAnimation() = 0;
    // The target completed while the tool worked on it; continuous: during a target phase.
    virtual void onTargetCompleted(bool continuous) = 0;
    // A completed target leaves the tool, the screen and its parent (and is destroyed).
    virtual void removeHitMonster(MonsterWidget* target) = 0;

protected:
    ~TargetTool() = default;
};

class ToolHost {
public:
    // The screen's tool of a type, or null.
    virtual TargetTool* toolForTarget(int type) = 0;
    // A target is about to be destroyed: every tool of the screen but `except`, and the screen's own
    // lists, let go of it.
    virtual void forgetTarget(MonsterWidget* target, const TargetTool* except) = 0;
    // A tool's hit began (the screen's first-use hints give way).
    virtual void onToolHit(int type) { (void)type; }
    // The small tray the tweezers put pieces on, or null; and its slide in or out.
    virtual eng::ui::ImageView* pieceTray() const { return nullptr; }
    virtual void slidePieceTray(bool in) { (void)in; }
    // Makes the tool of a type blink as the one to use next, or stops it.
    virtual void blinkTool(int type, bool on) {
        (void)type;
        (void)on;
    }
    // The crooked teeth of the screen straighten.
    virtual void straightenTeeth() {}
    // Opens the picker of what goes into a tooth (tooth n, or -1) over the screen.
    virtual void openToothPicker(int tooth) { (void)tooth; }

protected:
    ~ToolHost() = default;
};
