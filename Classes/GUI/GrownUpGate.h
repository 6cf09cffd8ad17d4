// The grown-up gate: a card over the running screen that asks a small sum, shown as numbers, to be
// typed on a keypad and confirmed by holding the tick for a second. What leaves the game or asks for
// a parent's attention (the store, sharing, the parents' page, sending a photo) waits behind it. A
// child's taps do not pass it: the answer always has two digits and is only taken from exactly two
// digits and a held tick (a third digit is a wrong answer, a tap on the tick only asks to hold it);
// each wrong answer brings a new sum, and the third in a row, over any number of openings, closes the
// card and keeps the gate shut for a minute (it then opens only to show its padlock). The cross and
// the back key close it at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Form.h"

namespace eng::ui {
class Text;
}  // namespace eng::ui

class GrownUpGate : public Form {
public:
    // Shows the gate over the running scene; `passed` runs once a grown-up has answered, after the
    // card has gone. With an owner, `passed` is dropped when the owner is gone by then. Null (and
    // nothing shown) while a gate is open already.
    static GrownUpGate* ask(std::function<void()> passed, const Watchable* owner = nullptr);

    GrownUpGate(std::function<void()> passed, const Watchable* owner);
    bool init() override;
    // Closes the gate: nothing is opened.
    void onBackKey() override;
    // `gate`: the sum, what is typed, the wrong answers so far and the answer for a driver that
    // plays the grown-up.
    void writeState(StateJson& w) const override;

    // The sum's two numbers and its answer (10 to 18).
    int first() const { return a_; }
    int second() const { return b_; }
    int answer() const { return a_ + b_; }
    const std::string& typed() const { return typed_; }
    // The card has popped in and takes its keys where they are drawn.
    bool ready() const;
    // The names of the buttons a grown-up presses, in order, to pass: the answer's digits and the
    // tick (held for kHoldSeconds).
    std::vector<std::string> answerKeys() const;
    // Wrong answers in a row, over every opening since the last pass or shut minute.
    static int wrongInARow();
    // The name of digit d's key.
    static std::string keyName(int d);

    // Wrong answers before the gate closes, and how long it then stays shut (game seconds).
    static constexpr int kTries = 3;
    static constexpr double kShutSeconds = 60.0;
    // How long the tick is held to give the answer.
    static constexpr float kHoldSeconds = 1.0f;
    // The gate stays shut now after too many wrong answers.
    static bool isShut();
    // Shut: the card shows only its padlock and closes by itself.
    bool shut() const { return shut_; }

private:
    void newSum();
    void onDigit(int d);
    void onCheck();
    void onTick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void stopHolding();
    void onWrongAnswer();
    void showShut();
    void showTyped();
    // Shrinks the card away and removes the gate; `passed` runs when a grown-up answered.
    void close(bool passed);

    std::function<void()> passed_;
    std::weak_ptr<const void> ownerLife_;
    bool ownerWatched_ = false;
    int a_ = 0, b_ = 0;
    std::string typed_;
    bool holding_ = false;
    bool closing_ = false;
    bool shut_ = false;
    eng::ui::Widget* card_ = nullptr;
    eng::ui::Text* sumLabel_ = nullptr;
    eng::ui::Text* typedLabel_ = nullptr;
};
