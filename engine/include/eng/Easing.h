// Easing curves (Penner's equations). Shared by eased actions, layout timelines and armatures.
#pragma once
#include <string_view>

namespace eng::tween {

enum class EaseType {
    Linear,
    In, Out, InOut,                         // power curves; param = rate
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    BackIn, BackOut, BackInOut,             // overshoot 1.70158
    BounceIn, BounceOut, BounceInOut,
    ElasticIn, ElasticOut, ElasticInOut,    // param = period (0.3 when <= 0)
};

float linear(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// Every curve maps 0 to 0 and 1 to 1 exactly.
float ease(EaseType type, float t, float param = 0.f);

// The curve of a name in data files ("linear", "sineInOut", "backOut", ...); false when unknown.
bool easeFromName(std::string_view name, EaseType& out);

}  // namespace eng::tween
