// A hint that grows while a child is stuck. A screen where play can wait on the child owns one: it
// says when progress is made and answers, when asked, what the next useful step is. After
// kShowAfter seconds without progress a hand shows that step — it carries the tool's picture from
// the tray to a target the tool can treat, drifts the lens toward a hidden germ, or taps the phone
// that waits for a shake; after kPulseAfter seconds the place to go pulses as well (the shaking
// phone also rocks). Progress takes the hint away and the wait starts again; a paused hint (while a
// touch is doing its work, during a screen's own animation) does not count the time.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "GUI/StateJson.h"
#include "eng/Node.h"
#include "eng/Ref.h"

namespace eng {
class DrawNode;
}

// The next useful step, in world design units.
struct HintStep {
    enum class Kind { Tool, Lens, Shake };
    Kind kind = Kind::Tool;
    int tool = -1;          // the tool type the hand shows, or -1
    int target = -1;        // the id of the target it goes to, or -1
    std::string toolFrame;  // the sprite frame carried under the hand ("" carries nothing)
    eng::Vec2 from;         // where the hand starts (the tool's picture)
    eng::Vec2 to;           // where it goes (the target, the germ, the phone)
    eng::Node* subject = nullptr;  // rocked and pulsed from the second stage (the phone), or null
    // Where the carried picture's centre sits from the fingertip (the hand holds a tool by its
    // working end, as a finger that follows the hint must), and the picture's scale.
    eng::Vec2 grip = eng::Vec2();
    float toolScale = 0.85f;
    // A shake step: the hand taps the phone (it is shaken by hand) or, where the device itself is to
    // be shaken, the hand rocks from side to side beside it.
    bool byTaps = true;
};

class StuckHint : public eng::Node {
public:
    static constexpr float kShowAfter = 6.0f;
    static constexpr float kPulseAfter = 12.0f;
    // The hand's cycle: it comes in, travels, rests on the place, fades and waits.
    static constexpr float kCycle = 2.8f;

    using Planner = std::function<std::optional<HintStep>()>;
    // planner is asked at each cycle while the hint shows, so the step follows the play; no step
    // (nothing to do, or nothing the screen can show) shows nothing.
    static StuckHint* create(Planner planner);
    ~StuckHint() override;

    // Progress was made: what is shown goes and the wait starts again.
    void progressed();
    // While paused the wait does not run and nothing is shown.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Seconds without progress, counted while not paused.
    float idleSeconds() const { return idle_; }
    // The step shown now, if any.
    const std::optional<HintStep>& shown() const { return step_; }
    bool isPulsing() const { return pulsing_; }

    void update(float dt) override;

    // "hint": {"kind": "tool" | "lens" | "shake", "tool", "target", "x", "y", "pulse", "from" [x, y]}
    // while a step is shown; nothing otherwise.
    void writeState(StateJson& w) const;

private:
    StuckHint() = default;
    void showStep(const HintStep& step);
    void startPulse();
    void clearShown();
    eng::Vec2 local(const eng::Vec2& world) const;

    Planner planner_;
    bool paused_ = false;
    bool pulsing_ = false;
    float idle_ = 0;
    float cycleLeft_ = 0;  // seconds to the next cycle while a step is shown
    std::optional<HintStep> step_;
    eng::Node* hand_ = nullptr;   // child while shown
    eng::DrawNode* ring_ = nullptr;  // child while pulsing
    eng::RefPtr<eng::Node> subject_;
    float subjectRotation_ = 0, subjectScale_ = 1;
};
