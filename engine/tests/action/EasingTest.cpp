// Every curve against Penner's equations written out independently in double precision
// (b = 0, c = 1, d = 1), and the ends pinned exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "eng/Easing.h"

using eng::tween::EaseType;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets how far the back curves overshoot: with it BackIn falls to about -0.1 near t = 0.42.
constexpr double kS = 1.70158;

// Four arcs of one parabola. Since 2.75 squared is 7.5625, the first reaches exactly 1 at t = 1 /
// 2.75; the next three dip to 0.75, 0.9375 and 0.984375 at their middles and return to 1 at their
// ends. The other two bounce curves are built from this one by mirroring and halving.
double refBounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// `param` is handed to ease() as its third argument: the exponent for In, Out and InOut, the
// period for the elastic curves, and 0 where a curve takes none or should use its default.
struct Curve {
    const char* name;
    EaseType type;
    float param;
    std::function<double(double)> ref;
};

// The references use literal parameters, so a changed `param` needs the same change in its lambda.
// The ElasticOutDefault row expects a parameter of 0 to mean a period of 0.3.
const Curve kCurves[] = {
    {"Linear", EaseType::Linear, 0, [](double t) { return t; }},
    {"In2.5", EaseType::In, 2.5f, [](double t) { return std::pow(t, 2.5); }},
    {"Out3", EaseType::Out, 3.f, [](double t) { return std::pow(t, 1.0 / 3.0); }},
    {"InOut2", EaseType::InOut, 2.f,
     [](double t) { return t < 0.5 ? 0.5 * std::pow(2 * t, 2) : 1 - 0.5 * std::pow(2 - 2 * t, 2); }},
    {"SineIn", EaseType::SineIn, 0, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {"SineOut", EaseType::SineOut, 0, [](double t) { return std::sin(t * kPi / 2); }},
    {"SineInOut", EaseType::SineInOut, 0, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
    {"QuadIn", EaseType::QuadIn, 0, [](double t) { return t * t; }},
    {"QuadOut", EaseType::QuadOut, 0, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"QuadInOut", EaseType::QuadInOut, 0,
     [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {"CubicIn", EaseType::CubicIn, 0, [](double t) { return t * t * t; }},
    {"CubicOut", EaseType::CubicOut, 0, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"CubicInOut", EaseType::CubicInOut, 0,
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }},
    {"ExpoIn", EaseType::ExpoIn, 0, [](double t) { return std::pow(2, 10 * (t - 1)); }},
    {"ExpoOut", EaseType::ExpoOut, 0, [](double t) { return 1 - std::pow(2, -10 * t); }},
    {"ExpoInOut", EaseType::ExpoInOut, 0,
     [](double t) { return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1))); }},
    {"BackIn", EaseType::BackIn, 0, [](double t) { return t * t * ((kS + 1) * t - kS); }},
    {"BackOut", EaseType::BackOut, 0,
     [](double t) { return (t - 1) * (t - 1) * ((kS + 1) * (t - 1) + kS) + 1; }},
    {"BackInOut", EaseType::BackInOut, 0,
     [](double t) {
         // Each half is a back curve on its own, with a larger overshoot factor because its height
         // is halved. At t = 0.25, u is 0.5, s about 2.595 and the result about -0.0997.
         double s = kS * 1.525, u = 2 * t;
         if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
         u -= 2;
         return 0.5 * (u * u * ((s + 1) * u + s) + 2);
     }},
    {"BounceOut", EaseType::BounceOut, 0, refBounceOut},
    {"BounceIn", EaseType::BounceIn, 0, [](double t) { return 1 - refBounceOut(1 - t); }},
    {"BounceInOut", EaseType::BounceInOut, 0,
     [](double t) { return t < 0.5 ? 0.5 * (1 - refBounceOut(1 - 2 * t)) : 0.5 * refBounceOut(2 * t - 1) + 0.5; }},
    {"ElasticIn0.3", EaseType::ElasticIn, 0.3f,
     [](double t) { return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - 0.3 / 4) * 2 * kPi / 0.3); }},
    {"ElasticOut0.45", EaseType::ElasticOut, 0.45f,
     [](double t) { return std::pow(2, -10 * t) * std::sin((t - 0.45 / 4) * 2 * kPi / 0.45) + 1; }},
    {"ElasticOutDefault", EaseType::ElasticOut, 0.f,
     [](double t) { return std::pow(2, -10 * t) * std::sin((t - 0.3 / 4) * 2 * kPi / 0.3) + 1; }},
    {"ElasticInOut0.3", EaseType::ElasticInOut, 0.3f,
     [](double t) {
         // u runs from -1 to 1. At u = 0 the sine is -1, so both branches give 0.5 and the halves
         // meet.
         double u = 2 * t - 1, p = 0.3, s = p / 4;
         if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / p);
         return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
     }},
};

TEST(Easing, SweepMatchesReferenceFormulas) {
    for (const Curve& c : kCurves) {
        // The ends are left out because some formulas miss them: ExpoIn gives 2^-10, about 0.001,
        // at t = 0, where ease() must return exactly 0.
        for (int i = 1; i < 200; ++i) {
            double t = i / 200.0;
            float got = eng::tween::ease(c.type, float(t), c.param);
            EXPECT_NEAR(got, c.ref(t), 2e-5) << c.name << " at t=" << t;
        }
    }
}

TEST(Easing, EndsAreExactForEveryCurveAndParameter) {
    for (const Curve& c : kCurves) {
        // The extra parameters are tried on each curve, including ones that ignore them. An
        // exponent of 0 shows why the ends need pinning: pow(0, 0) is 1, yet progress 0 must give
        // 0.
        for (float p : {c.param, 0.f, 0.1f, 4.f}) {
            EXPECT_EQ(eng::tween::ease(c.type, 0.f, p), 0.f) << c.name;
            EXPECT_EQ(eng::tween::ease(c.type, 1.f, p), 1.f) << c.name;
            // Progress outside 0..1 never reaches a curve.
            EXPECT_EQ(eng::tween::ease(c.type, -0.5f, p), 0.f) << c.name;
            EXPECT_EQ(eng::tween::ease(c.type, 7.f, p), 1.f) << c.name;
        }
    }
}

TEST(Easing, OvershootingCurvesLeaveTheUnitRange) {
    // The overshoot is the point of back and elastic curves; clamping them would be a fault.
    EXPECT_LT(eng::tween::ease(EaseType::BackIn, 0.2f), 0.f);
    EXPECT_GT(eng::tween::ease(EaseType::BackOut, 0.8f), 1.f);
    // Here the formula gives 1 + 2^-1 * sin(30 degrees) = 1.25.
    EXPECT_GT(eng::tween::ease(EaseType::ElasticOut, 0.1f, 0.3f), 1.f);
}

}  // namespace
