// The monkeys' harness: a seeded random source with the gestures a child makes (taps, drags, holds,
// back keys, shakes, idle frames), each input frame followed by the run's check; the invariants every
// monkey keeps (the window registry holds exactly the forms in the scenes) and the end every run must
// reach (still running, in a known scene, no error line a walk on purpose did not give); and the
// environment knobs: MOLAROO_MONKEY_SEED=N reruns one seed, MOLAROO_MONKEY_EVENTS=N changes the length
// and MOLAROO_MONKEY_TRACE=1 prints the last trace lines of a failure.
#pragma once
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "GUI/HomeForm.h"
#include "support/GameRun.h"
#include "support/ScreenTouch.h"

namespace testsupport {

// Empty when the registry holds exactly the forms in the running scene (and the one about to replace
// it); otherwise what differs.
inline std::string registryMismatch() {
    std::set<Form*> live;
    auto* director = eng::Director::getInstance();
    auto collect = [&](eng::Node* node) {
        if (auto* f = dynamic_cast<Form*>(node)) live.insert(f);
    };
    walk(director->getRunningScene(), collect);
    walk(director->getNextScene(), collect);
    std::set<Form*> registered;
    for (int id = 0; id < WINDOW_COUNT; ++id)
        if (Form* f = UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(id))) registered.insert(f);
    if (live == registered) return "";
    std::string out = "registered:";
    for (Form* f : registered) out += " " + f->getFormName();
    out += " / in the scenes:";
    for (Form* f : live) out += " " + f->getFormName();
    return out;
}

// The middle of the start sign's hit area, when the home screen shows it.
inline std::optional<eng::Vec2> startSign() {
    auto* home = dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WINDOW_HOME));
    return home ? home->startSignCentre() : std::nullopt;
}

inline std::set<std::string> errorSet(const Game& g) {
    auto e = g.errors();
    return {e.begin(), e.end()};
}

// Ends a walk on purpose: the error lines it gave, which a monkey of the same seed may give too.
inline std::set<std::string> endTour(Game& g) {
    std::set<std::string> errors = errorSet(g);
    g.harness.reset();
    return errors;
}

// The host a monkey plays against: ads loaded or not and a store or not, by seed; native popups only
// when asked.
inline OrbJniDesktop::Answers monkeyHost(uint64_t seed, bool nativePopups) {
    OrbJniDesktop::Answers a = {{"isNativeLoaded", seed % 2 == 0}, {"canShowOptAD", seed % 3 == 0}};
    if (nativePopups) a.emplace("isNativeWithPop", seed % 4 == 0);
    a.emplace("hasStore", seed % 2 == 1);
    return a;
}

// Events of a run: MOLAROO_MONKEY_EVENTS, else the monkey's own length.
inline int monkeyEvents(int standard) {
    if (const char* n = std::getenv("MOLAROO_MONKEY_EVENTS"); n && *n) return std::atoi(n);
    return standard;
}

// The seed this entry runs: its own, or MOLAROO_MONKEY_SEED on the first entry (the others skip).
inline std::optional<uint64_t> monkeySeed(uint64_t param, uint64_t first) {
    const char* s = std::getenv("MOLAROO_MONKEY_SEED");
    if (!s || !*s) return param;
    if (param != first) return std::nullopt;
    return std::strtoull(s, nullptr, 10);
}

// One seeded run over a booted game.
class Monkey {
public:
    Monkey(Game& g, uint64_t seed, uint64_t stream) : g_(g), seed_(seed), rng_(seed * 0x9E3779B97F4A7C15ull + stream) {}

    // Called after every input frame; it calls fail() when an invariant breaks.
    std::function<void()> check;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    eng::Vec2 anywhere() {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        return eng::Vec2(uniform(0, win.width), uniform(0, win.height));
    }
    eng::Vec2 jitter(eng::Vec2 p, float by) { return p + eng::Vec2(uniform(-by, by), uniform(-by, by)); }

    void tap(eng::Vec2 p) {
        h().down(p);
        checked();
        h().up(p);
        checked();
    }
    // Down at a, `steps` moves along the line to b, up at b.
    void drag(eng::Vec2 a, eng::Vec2 b, int steps) {
        h().down(a);
        checked();
        for (int i = 1; i <= steps && !failed_; ++i) {
            h().move(a + (b - a) * (float(i) / float(steps)));
            checked();
        }
        h().up(b);
        checked();
    }
    // A finger held in place for n frames.
    void hold(eng::Vec2 p, int n) {
        h().down(p);
        checked();
        idle(n);
        h().up(p);
        checked();
    }
    void idle(int n) {
        for (int i = 0; i < n && !failed_; ++i) {
            h().frames(1);
            checked();
        }
    }
    void back() {
        h().backKey();
        checked();
    }
    void shake() {
        h().shake();
        checked();
    }
    void checked() {
        if (check && !failed_) check();
    }

    // Reports the first broken invariant with what reruns it; later ones are dropped.
    void fail(const std::string& what) {
        if (failed_) return;
        failed_ = true;
        if (std::getenv("MOLAROO_MONKEY_TRACE")) {
            const auto& t = h().trace();
            for (size_t i = t.size() > 60 ? t.size() - 60 : 0; i < t.size(); ++i) std::printf("%s\n", t[i].c_str());
        }
        ADD_FAILURE() << "seed " << seed_ << ", event " << event << ", frame " << h().frameNumber() << ": " << what
                      << "\n  rerun: MOLAROO_MONKEY_SEED=" << seed_ << " MOLAROO_MONKEY_EVENTS=" << (event + 1);
    }
    bool failed() const { return failed_; }

    // The end every run must reach: the game still runs (the host declines to quit) in a known scene
    // that is the running one, with no error line the walk on purpose did not give, and never past the
    // grown-up gate.
    void expectSoundEnd(const std::set<std::string>& allowed) {
        EXPECT_FALSE(h().ended()) << "seed " << seed_ << ": the host declines to quit, so the game must still run";
        EXPECT_GE(g_.scene(), SCENE_LOGO) << "seed " << seed_;
        EXPECT_LE(g_.scene(), SCENE_GAME) << "seed " << seed_;
        h().frames(2);
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), Chomper::getInstance()->curScene) << "seed " << seed_;
        for (const auto& line : errorSet(g_))
            EXPECT_TRUE(allowed.count(line)) << "seed " << seed_ << ": unexpected error line " << line;
        // Nothing a child does gets past the grown-up gate: no parents' page, no host call out of the game.
        EXPECT_EQ(g_.count("form", {"\"ParentsForm\""}), 0u) << "seed " << seed_;
        for (const char* call : {"More", "share", "comment", "showParentsMail", "sendEmail"})
            EXPECT_EQ(g_.count("host", {std::string("\"call\":\"") + call + "\""}), 0u) << "seed " << seed_ << ": " << call;
    }

    int event = 0;  // the event being played

private:
    runner::Harness& h() { return g_.h(); }

    Game& g_;
    uint64_t seed_;
    std::mt19937_64 rng_;
    bool failed_ = false;
};

}  // namespace testsupport
