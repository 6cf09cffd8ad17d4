#include "GUI/GrownUpGate.h"

#include <algorithm>

#include "Entity/SoundManage.h"
#include "GUI/Navigator.h"
#include "GUI/UIFactory.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;
constexpr int kGateZ = 210;  // over message boxes (200): a box may have asked for it
constexpr int kAnswerDigits = 2;
constexpr float kShutCardSeconds = 2.5f;
// When the gate was last shut, in the running game's time; negative: never. A time before it (a new
// run of the game in the same process) ends it too.
double s_shutAt = -1;
// Wrong answers in a row: closing the card does not forget them, so opening it again is no way round.
int s_wrong = 0;
double s_wrongAt = 0;  // when the last one was given; a later run of the game starts afresh

double now() { return eng::Director::getInstance()->getTotalTime(); }
}  // namespace

bool GrownUpGate::isShut() {
    if (s_shutAt < 0) return false;
    const double since = now() - s_shutAt;
    if (since >= 0 && since < kShutSeconds) return true;
    s_shutAt = -1;
    s_wrong = 0;
    return false;
}

int GrownUpGate::wrongInARow() {
    isShut();  // a minute over forgets the wrong answers before it
    return s_wrong;
}

GrownUpGate* GrownUpGate::ask(std::function<void()> passed, const Watchable* owner) {
    if (now() < s_wrongAt) s_wrong = 0;
    auto* gate = UIFactory::makeForm<GrownUpGate>(WINDOW_GATE, std::move(passed), owner);
    if (gate) navigator().present(gate, kGateZ);
    return gate;
}

GrownUpGate::GrownUpGate(std::function<void()> passed, const Watchable* owner)
    : Form(WINDOW_GATE), passed_(std::move(passed)) {
    if (owner) {
        ownerLife_ = owner->lifeToken();
        ownerWatched_ = true;
    }
}

std::string GrownUpGate::keyName(int d) { return "Button_gate_" + std::to_string(d); }

bool GrownUpGate::init() {
    if (!Form::init()) return false;
    eng::ui::Widget* card = nullptr;
    if (!loadPopup("UI_Gate.json", "Image_gate_card", card)) return false;
    card_ = card;
    sumLabel_ = seek<eng::ui::Text>(rootWidget, "Label_gate_sum");
    typedLabel_ = seek<eng::ui::Text>(rootWidget, "Label_gate_typed");
    for (int d = 0; d <= 9; ++d) {
        if (auto* key = seek(rootWidget, keyName(d).c_str()))
            key->addTouchEventListener([this, d](eng::Ref* s, TouchType t) {
                if (pressFeedback(s, t, true)) onDigit(d);
            });
    }
    if (auto* ok = seek(rootWidget, "Button_gate_ok"))
        ok->addTouchEventListener([this](eng::Ref* s, TouchType t) { onTick(s, t); });
    if (auto* cross = seek(rootWidget, "Button_gate_close"))
        cross->addTouchEventListener([this](eng::Ref* s, TouchType t) {
            if (!pressFeedback(s, t)) return;
            SoundManage::getInstance()->playSound(SOUND_BUTTON);
            close(false);
        });
    newSum();
    SoundManage::getInstance()->playSound(SOUND_TANCHUKUANG);
    BulgeNode(card_, 0.0f, 1.0f);
    if (isShut()) showShut();
    return true;
}

void GrownUpGate::showShut() {
    // Too many wrong answers a moment ago: the card says so and shakes its padlock, with no keys.
    shut_ = true;
    for (int d = 0; d <= 9; ++d)
        if (auto* key = seekWidget(rootWidget, keyName(d).c_str())) key->setVisible(false);
    for (const char* name : {"Button_gate_ok", "Label_gate_sum", "Label_gate_typed"})
        if (auto* w = seekWidget(rootWidget, name)) w->setVisible(false);
    if (auto* title = seek<eng::ui::Text>(rootWidget, "Label_gate_title")) title->setString("Too many tries: please wait a minute.");
    if (auto* lock = seekWidget(rootWidget, "Image_gate_lock")) {
        lock->runAction(eng::Repeat::create(eng::Sequence::create(eng::RotateTo::create(0.08f, -12.0f),
                                                                  eng::RotateTo::create(0.16f, 12.0f),
                                                                  eng::RotateTo::create(0.08f, 0.0f)),
                                            3));
    }
    scheduleOnce([this](float) { if (!closing_) close(false); }, kShutCardSeconds, "closeShut");
}

void GrownUpGate::newSum() {
    // Two digits always: a single tap can never be the whole answer.
    a_ = eng::random().rangeInt(3, 9);
    b_ = eng::random().rangeInt(std::max(2, 10 - a_), 9);
    typed_.clear();
    if (sumLabel_) sumLabel_->setString(std::to_string(a_) + " + " + std::to_string(b_) + " = ?");
    showTyped();
}

void GrownUpGate::showTyped() {
    if (!typedLabel_) return;
    std::string shown = typed_;
    while (shown.size() < size_t(kAnswerDigits)) shown += "_";
    std::string spaced;
    for (char c : shown) spaced += spaced.empty() ? std::string(1, c) : std::string(" ") + c;
    typedLabel_->setString(spaced);
}

void GrownUpGate::onDigit(int d) {
    if (closing_ || shut_) return;
    // The answer has two digits: a third is a wrong answer, so taps at random cannot wait for it.
    if (typed_.size() >= size_t(kAnswerDigits)) {
        onWrongAnswer();
        return;
    }
    typed_ += char('0' + d);
    showTyped();
}

void GrownUpGate::onTick(eng::Ref* sender, TouchType type) {
    auto* tick = dynamic_cast<eng::ui::Widget*>(sender);
    if (!tick || closing_ || shut_) return;
    if (type == TouchType::BEGAN) {
        // The tick grows while it is held; held long enough, it gives the answer.
        holding_ = true;
        SoundManage::getInstance()->playSound(SOUND_BUTTON);
        tick->stopAllActions();
        tick->setScale(1.0f);
        tick->runAction(eng::ScaleTo::create(kHoldSeconds, 1.3f));
        scheduleOnce(
            [this](float) {
                if (!holding_) return;
                stopHolding();
                onCheck();
            },
            kHoldSeconds, "holdTick");
    } else if (type == TouchType::MOVED) {
        if (holding_ && !tick->hitTest(tick->getTouchMovePosition())) stopHolding();
    } else if (holding_) {
        // Let go too soon: nothing is answered, and the title says what to do.
        stopHolding();
        if (auto* title = seek<eng::ui::Text>(rootWidget, "Label_gate_title")) title->setString("Hold the tick until it has grown.");
    }
}

void GrownUpGate::stopHolding() {
    holding_ = false;
    unschedule("holdTick");
    if (auto* tick = seekWidget(rootWidget, "Button_gate_ok")) {
        tick->stopAllActions();
        tick->runAction(eng::ScaleTo::create(0.1f, 1.0f));
    }
}

void GrownUpGate::onCheck() {
    if (closing_ || shut_) return;
    if (typed_ == std::to_string(answer())) {
        s_wrong = 0;
        SoundManage::getInstance()->playSound(SOUND_ITEM_COMPLETE);
        close(true);
        return;
    }
    onWrongAnswer();
}

void GrownUpGate::onWrongAnswer() {
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    s_wrongAt = now();
    if (++s_wrong >= kTries) {
        s_shutAt = now();
        close(false);
        return;
    }
    // A wrong answer shakes the card and asks another sum: trying every answer to one sum is no way in.
    if (card_) {
        const eng::Vec2 at = card_->getPosition();
        card_->stopAllActions();
        card_->setPosition(at);
        card_->runAction(eng::Sequence::create(eng::MoveTo::create(0.05f, at + eng::Vec2(-18, 0)),
                                               eng::MoveTo::create(0.1f, at + eng::Vec2(18, 0)),
                                               eng::MoveTo::create(0.05f, at)));
    }
    newSum();
}

void GrownUpGate::onBackKey() {
    if (!closing_) close(false);
}

void GrownUpGate::close(bool passed) {
    if (holding_) stopHolding();
    closing_ = true;
    auto finish = [this, passed] {
        std::function<void()> then = passed ? passed_ : std::function<void()>{};
        const bool ownerGone = ownerWatched_ && ownerLife_.expired();
        retain();
        navigator().dismiss(this);
        if (then && !ownerGone) then();
        release();
    };
    if (card_) {
        BulgeNodeReverse(card_, 0.0f, 1.0f, finish);
    } else {
        finish();
    }
}

bool GrownUpGate::ready() const {
    return !closing_ && !shut_ && (!card_ || (card_->getNumberOfRunningActions() == 0 && card_->getScale() == 1.0f));
}

std::vector<std::string> GrownUpGate::answerKeys() const {
    std::vector<std::string> keys;
    for (char c : std::to_string(answer())) keys.push_back(keyName(c - '0'));
    keys.push_back("Button_gate_ok");
    return keys;
}

void GrownUpGate::writeState(StateJson& w) const {
    w.Key("gate");
    w.StartObject();
    statejson::put(w, "sum", std::to_string(a_) + "+" + std::to_string(b_));
    statejson::put(w, "answer", answer());
    statejson::put(w, "typed", typed_);
    statejson::put(w, "wrong", s_wrong);
    statejson::put(w, "holding", holding_);
    statejson::put(w, "closing", closing_);
    statejson::put(w, "shut", shut_);
    statejson::put(w, "ready", ready());
    w.EndObject();
}
