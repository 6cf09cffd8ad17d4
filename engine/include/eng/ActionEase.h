// Eased wrappers around an interval action (curves in Easing.h).
#pragma once
#include "eng/Action.h"
#include "eng/Easing.h"

namespace eng {

// Generic eased action: inner->update(ease(type, t, param)).
class ActionEase : public ActionInterval {
public:
    // Wraps an interval action and bends its progress: update(t) passes the eased value to the
    // inner action, while the wrapper is what gets stepped. param is a rate or a period depending
    // on type, and is 0 when left out.
    static ActionEase* create(ActionInterval* inner, tween::EaseType type, float param = 0.f);
    ~ActionEase() override;
    ActionEase* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The pointer is borrowed: retain it if it must outlive this wrapper.
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionInterval* inner_ = nullptr;  // retained
    tween::EaseType type_ = tween::EaseType::Linear;
    float param_ = 0;
};

// The familiar names, each a thin factory over ActionEase.
#define ENG_EASE_CLASS(Name, Type)                                                                    \
    struct Name {                                                                                     \
        static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, Type); } \
    };
// As the macro above, but with a required param: EaseIn::create(a, 2.f) becomes
// ActionEase::create(a, tween::EaseType::In, 2.f). The structs hold only this function and aren't
// actions themselves, so the result must be kept as an ActionEase pointer.
#define ENG_EASE_RATE_CLASS(Name, Type)                                           \
    struct Name {                                                                 \
        static ActionEase* create(ActionInterval* inner, float param) {           \
            return ActionEase::create(inner, Type, param);                        \
        }                                                                         \
    };
// These three take the rate and have no default, so a call that omits it doesn't compile. The
// sine, exponential, back and bounce names below take none, and pass on the default of 0.
ENG_EASE_RATE_CLASS(EaseIn, tween::EaseType::In)
ENG_EASE_RATE_CLASS(EaseOut, tween::EaseType::Out)
ENG_EASE_RATE_CLASS(EaseInOut, tween::EaseType::InOut)
ENG_EASE_CLASS(EaseSineIn, tween::EaseType::SineIn)
ENG_EASE_CLASS(EaseSineOut, tween::EaseType::SineOut)
ENG_EASE_CLASS(EaseSineInOut, tween::EaseType::SineInOut)
ENG_EASE_CLASS(EaseExponentialIn, tween::EaseType::ExpoIn)
ENG_EASE_CLASS(EaseExponentialOut, tween::EaseType::ExpoOut)
ENG_EASE_CLASS(EaseExponentialInOut, tween::EaseType::ExpoInOut)
ENG_EASE_CLASS(EaseBackIn, tween::EaseType::BackIn)
ENG_EASE_CLASS(EaseBackOut, tween::EaseType::BackOut)
ENG_EASE_CLASS(EaseBackInOut, tween::EaseType::BackInOut)
ENG_EASE_CLASS(EaseBounceIn, tween::EaseType::BounceIn)
ENG_EASE_CLASS(EaseBounceOut, tween::EaseType::BounceOut)
ENG_EASE_CLASS(EaseBounceInOut, tween::EaseType::BounceInOut)
// Elastic: param is the period (0.3 when omitted).
struct EaseElasticIn {
    // The default matters here: EaseElasticIn::create(a) passes 0.3, but ActionEase::create with
    // ElasticIn and no param would pass 0 as the period.
    static ActionEase* create(ActionInterval* a, float period = 0.3f) { return ActionEase::create(a, tween::EaseType::ElasticIn, period); }
};
struct EaseElasticOut {
    static ActionEase* create(ActionInterval* a, float period = 0.3f) { return ActionEase::create(a, tween::EaseType::ElasticOut, period); }
};
struct EaseElasticInOut {
    static ActionEase* create(ActionInterval* a, float period = 0.3f) { return ActionEase::create(a, tween::EaseType::ElasticInOut, period); }
};
#undef ENG_EASE_CLASS
#undef ENG_EASE_RATE_CLASS

}  // namespace eng
