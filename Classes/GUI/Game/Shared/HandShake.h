// A shake made by hand, for devices without a motion sensor: tapping the phone picture three times,
// or dragging it back and forth. The screen that waits for a shake feeds it the touches that start on
// the phone and asks whether they add up to a shake.
#pragma once
#include "eng/Types.h"

class HandShake {
public:
    static constexpr int kTaps = 3;
    static constexpr float kTapGap = 1.5f;     // seconds at most between two taps of one shake
    static constexpr float kTapSlop = 24.0f;   // a touch that moves further is a drag, not a tap
    static constexpr int kTurns = 3;           // changes of direction a back-and-forth drag needs
    static constexpr float kSwing = 40.0f;     // design units the finger must go back each time

    // A touch on the phone begins, moves, ends; time in seconds of game time.
    void began(const eng::Vec2& at, float time);
    void moved(const eng::Vec2& at);
    void ended(const eng::Vec2& at, float time);
    // The touches so far make a shake (it stays so until reset).
    bool shaken() const { return shaken_; }
    // Taps and swings counted so far (it only grows): a change means the child is on the right way.
    int strokes() const { return strokes_; }
    void reset() { *this = HandShake(); }

private:
    bool touching_ = false;
    bool shaken_ = false;
    eng::Vec2 start_;
    float travelled_ = 0;  // the furthest the current touch went from where it began
    // The drag: the point where it last turned and the side it goes to now (+1, -1, 0 not yet).
    eng::Vec2 last_, extreme_;
    int direction_ = 0;
    int turns_ = 0;
    int taps_ = 0;
    int strokes_ = 0;
    float lastTap_ = -100;
};
