// The shake made by hand: which touches on the phone add up to one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GUI/Game/Shared/HandShake.h"

namespace {

// One touch: the points it passes (the first is where it begins, the last where it ends) and when
// it ends.
struct Touch {
    std::vector<eng::Vec2> path;
    float endsAt;
};

// A drag along x from 0 through the given turning points, in 5-unit steps.
Touch swing(std::vector<float> turns, float endsAt, float y = 0) {
    Touch t{{{0, y}}, endsAt};
    float x = 0;
    for (float to : turns) {
        while (std::fabs(to - x) > 0.01f) {
            x += std::clamp(to - x, -5.0f, 5.0f);
            t.path.push_back({x, y});
        }
    }
    return t;
}

Touch tap(float at, eng::Vec2 p = {10, 10}) { return {{p, p + eng::Vec2(3, -2)}, at}; }

bool play(const std::vector<Touch>& touches) {
    HandShake s;
    for (const Touch& t : touches) {
        s.began(t.path.front(), t.endsAt - 0.1f);
        for (size_t i = 1; i < t.path.size(); ++i) s.moved(t.path[i]);
        s.ended(t.path.back(), t.endsAt);
    }
    return s.shaken();
}

TEST(HandShake, TapsAndSwingsThatMakeAShake) {
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        bool shaken;
    } cases[] = {
        {"three quick taps", {tap(1.0f), tap(1.6f), tap(2.2f)}, true},
        {"two taps", {tap(1.0f), tap(1.6f)}, false},
        {"three taps, one too late", {tap(1.0f), tap(1.6f), tap(3.3f)}, false},
        {"a late tap starts a new count", {tap(1.0f), tap(3.0f), tap(3.5f), tap(4.0f)}, true},
        {"a tap that slides is no tap", {tap(1.0f), {{{0, 0}, {30, 0}}, 1.5f}, tap(2.0f)}, false},
        {"back and forth three times", {swing({60, -20, 60, -20}, 2.0f)}, true},
        {"back and forth up and down", {{swing({60, -20, 60, -20}, 2.0f).path, 2.0f}}, true},
        {"two turns", {swing({60, -20, 60}, 2.0f)}, false},
        {"turns too small to count", {swing({30, 0, 30, 0, 30, 0}, 2.0f)}, false},
        {"one long slide", {swing({200}, 2.0f)}, false},
    };
    // The vertical case runs the swing along y.
    for (auto& p : cases[6].touches[0].path) p = {p.y, p.x};
    for (const Case& c : cases) EXPECT_EQ(play(c.touches), c.shaken) << c.what;
}

TEST(HandShake, StaysShakenUntilReset) {
    HandShake s;
    for (float t : {1.0f, 1.5f, 2.0f}) {
        s.began({0, 0}, t - 0.1f);
        s.ended({0, 0}, t);
    }
    ASSERT_TRUE(s.shaken());
    s.began({0, 0}, 5);
    s.ended({0, 0}, 5.1f);
    EXPECT_TRUE(s.shaken());
    s.reset();
    EXPECT_FALSE(s.shaken());
    // An end without a beginning (a touch that began elsewhere) counts nothing.
    for (float t : {6.0f, 6.5f, 7.0f}) s.ended({0, 0}, t);
    EXPECT_FALSE(s.shaken());
}

// Each tap and each swing that a hand shake counts is counted once; a slide that is neither is not.
TEST(HandShake, CountsEachTapAndSwingOnce) {
    HandShake s;
    s.began({0, 0}, 0.9f);
    s.ended({2, 1}, 1.0f);
    EXPECT_EQ(s.strokes(), 1);
    s.began({0, 0}, 1.9f);
    s.moved({30, 0});
    s.ended({30, 0}, 2.0f);  // too far for a tap, too short for a swing
    EXPECT_EQ(s.strokes(), 1);
    s.began({0, 0}, 3.0f);
    for (float x : {20.0f, 45.0f, 20.0f, 0.0f}) s.moved({x, 0});  // out 45, back 45
    EXPECT_EQ(s.strokes(), 3);
}

}  // namespace
