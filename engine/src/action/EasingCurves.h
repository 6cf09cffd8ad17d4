// The easing curves as inline functions, so that hot callers (eased actions) get the curve compiled
// into their own code instead of a call and a second dispatch. Easing.cpp defines the public names
// from these same bodies, so both give bit-identical results.
#pragma once
#include <cmath>

#include "eng/Easing.h"

namespace eng::tween::curves {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kOvershoot = 1.70158f;
// A period of zero or less, or NaN, becomes 0.3. The elastic curves divide by the period, so they
// must go through this first.
inline float period(float p) { return p > 0.f ? p : 0.3f; }

inline float linear(float t) { return t; }

// The exponent shapes the curve: with rate 2, t = 0.5 gives 0.25. easeOut takes the root instead,
// which makes it the inverse of easeIn: with rate 2, 0.25 gives back 0.5.
inline float easeIn(float t, float rate) { return std::pow(t, rate); }
inline float easeOut(float t, float rate) { return std::pow(t, 1.f / rate); }
// Doubles t so that each half runs its own power curve, the second mirrored around the middle.
// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
inline float easeInOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

inline float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
inline float sineOut(float t) { return std::sin(t * kPi * 0.5f); }
inline float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

inline float quadIn(float t) { return t * t; }
inline float quadOut(float t) { return -t * (t - 2.f); }
inline float quadInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t;
    t -= 1.f;
    return -0.5f * (t * (t - 2.f) - 1.f);
}

inline float cubicIn(float t) { return t * t * t; }
inline float cubicOut(float t) {
    t -= 1.f;
    return t * t * t + 1.f;
}
inline float cubicInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

// The power alone gives 2^-10, about 0.001, at t = 0, so that end is returned exactly. expoOut has
// the same gap at t = 1.
inline float expoIn(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
inline float expoOut(float t) { return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
inline float expoInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

// The bracket is negative until t is about 0.63, so the curve first dips below 0: t = 0.5 gives
// about -0.088. Callers must accept results outside 0 to 1.
inline float backIn(float t) { return t * t * ((kOvershoot + 1.f) * t - kOvershoot); }
inline float backOut(float t) {
    t -= 1.f;
    return t * t * ((kOvershoot + 1.f) * t + kOvershoot) + 1.f;
}
inline float backInOut(float t) {
    const float s = kOvershoot * 1.525f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

// Four parabolas share the factor 7.5625 = 2.75^2, which makes them meet at height 1. The first
// ends at t = 1 / 2.75 with 7.5625 / 7.5625 = 1; the second dips to 0.75 and is back at 1 at 2 /
// 2.75, since 0.5^2 + 0.75 = 1.
inline float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
inline float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
inline float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2.f) * 0.5f;
    return bounceOut(t * 2.f - 1.f) * 0.5f + 0.5f;
}

inline float elasticIn(float t, float p) {
    if (t == 0.f || t == 1.f) return t;
    p = period(p);
    // A quarter period of phase shift puts the sine at -1 when t - 1 is 0, so the curve meets 1 at
    // its end without a jump.
    const float s = p / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / p);
}
inline float elasticOut(float t, float p) {
    if (t == 0.f || t == 1.f) return t;
    p = period(p);
    const float s = p / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}
inline float elasticInOut(float t, float p) {
    if (t == 0.f || t == 1.f) return t;
    p = period(p);
    const float s = p / 4.f;
    // Maps t to -1 to 1 so that both halves meet at 0. There the sine is -1 and either formula
    // gives 0.5.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / p);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) * 0.5f + 1.f;
}

inline float ease(EaseType type, float t, float param) {
    // The ends are pinned so an eased action lands exactly on its start and end values.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::In: return easeIn(t, param);
        case EaseType::Out: return easeOut(t, param);
        case EaseType::InOut: return easeInOut(t, param);
        case EaseType::SineIn: return sineIn(t);
        case EaseType::SineOut: return sineOut(t);
        case EaseType::SineInOut: return sineInOut(t);
        case EaseType::QuadIn: return quadIn(t);
        case EaseType::QuadOut: return quadOut(t);
        case EaseType::QuadInOut: return quadInOut(t);
        case EaseType::CubicIn: return cubicIn(t);
        case EaseType::CubicOut: return cubicOut(t);
        case EaseType::CubicInOut: return cubicInOut(t);
        case EaseType::ExpoIn: return expoIn(t);
        case EaseType::ExpoOut: return expoOut(t);
        case EaseType::ExpoInOut: return expoInOut(t);
        case EaseType::BackIn: return backIn(t);
        case EaseType::BackOut: return backOut(t);
        case EaseType::BackInOut: return backInOut(t);
        case EaseType::BounceIn: return bounceIn(t);
        case EaseType::BounceOut: return bounceOut(t);
        case EaseType::BounceInOut: return bounceInOut(t);
        case EaseType::ElasticIn: return elasticIn(t, param);
        case EaseType::ElasticOut: return elasticOut(t, param);
        case EaseType::ElasticInOut: return elasticInOut(t, param);
    }
    // Reached only by a value without a case, which then behaves as linear. Without a default
    // label, a compiler can warn about an enumerator that is not handled.
    return t;
}

}  // namespace eng::tween::curves
