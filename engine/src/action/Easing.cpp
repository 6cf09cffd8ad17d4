// Penner's easing equations over normalised time (begin 0, change 1, duration 1); bodies in EasingCurves.h.
#include "eng/Easing.h"

#include <utility>

#include "EasingCurves.h"

namespace eng::tween {

// These wrappers pass their arguments on unchanged and clamp nothing, so a caller that steps past
// 0 or 1 gets the raw curve value. Only ease() below pins both ends.
float linear(float t) { return curves::linear(t); }
float easeIn(float t, float rate) { return curves::easeIn(t, rate); }
float easeOut(float t, float rate) { return curves::easeOut(t, rate); }
float easeInOut(float t, float rate) { return curves::easeInOut(t, rate); }
float sineIn(float t) { return curves::sineIn(t); }
float sineOut(float t) { return curves::sineOut(t); }
float sineInOut(float t) { return curves::sineInOut(t); }
float quadIn(float t) { return curves::quadIn(t); }
float quadOut(float t) { return curves::quadOut(t); }
float quadInOut(float t) { return curves::quadInOut(t); }
float cubicIn(float t) { return curves::cubicIn(t); }
float cubicOut(float t) { return curves::cubicOut(t); }
float cubicInOut(float t) { return curves::cubicInOut(t); }
float expoIn(float t) { return curves::expoIn(t); }
float expoOut(float t) { return curves::expoOut(t); }
float expoInOut(float t) { return curves::expoInOut(t); }
float backIn(float t) { return curves::backIn(t); }
float backOut(float t) { return curves::backOut(t); }
float backInOut(float t) { return curves::backInOut(t); }
float bounceOut(float t) { return curves::bounceOut(t); }
float bounceIn(float t) { return curves::bounceIn(t); }
float bounceInOut(float t) { return curves::bounceInOut(t); }
float elasticIn(float t, float p) { return curves::elasticIn(t, p); }
float elasticOut(float t, float p) { return curves::elasticOut(t, p); }
float elasticInOut(float t, float p) { return curves::elasticInOut(t, p); }
// Picks the curve at run time. The meaning of param depends on type: an exponent for In, Out and
// InOut, a period for the three elastic types, ignored by the others.
float ease(EaseType type, float t, float param) { return curves::ease(type, t, param); }

namespace {
// Each type that curves::ease switches on has one row here. A new type needs a row as well as a
// case there, or easeFromName cannot find it.
const std::pair<const char*, EaseType> kEaseNames[] = {
    {"linear", EaseType::Linear},         {"in", EaseType::In},
    {"out", EaseType::Out},               {"inOut", EaseType::InOut},
    {"sineIn", EaseType::SineIn},         {"sineOut", EaseType::SineOut},
    {"sineInOut", EaseType::SineInOut},   {"quadIn", EaseType::QuadIn},
    {"quadOut", EaseType::QuadOut},       {"quadInOut", EaseType::QuadInOut},
    {"cubicIn", EaseType::CubicIn},       {"cubicOut", EaseType::CubicOut},
    {"cubicInOut", EaseType::CubicInOut}, {"expoIn", EaseType::ExpoIn},
    {"expoOut", EaseType::ExpoOut},       {"expoInOut", EaseType::ExpoInOut},
    {"backIn", EaseType::BackIn},         {"backOut", EaseType::BackOut},
    {"backInOut", EaseType::BackInOut},   {"bounceIn", EaseType::BounceIn},
    {"bounceOut", EaseType::BounceOut},   {"bounceInOut", EaseType::BounceInOut},
    {"elasticIn", EaseType::ElasticIn},   {"elasticOut", EaseType::ElasticOut},
    {"elasticInOut", EaseType::ElasticInOut},
};
}  // namespace

// Compares text exactly, including case, so "quadIn" matches and "quadin" does not. The scan stops
// at the first match and walks at most 25 rows, so look a name up once at load time rather than
// per frame.
bool easeFromName(std::string_view name, EaseType& out) {
    for (const auto& [n, t] : kEaseNames)
        if (name == n) {
            out = t;
            return true;
        }
    // An unknown name leaves out untouched, so a caller can set its default before the call and
    // ignore the result.
    return false;
}

}  // namespace eng::tween
