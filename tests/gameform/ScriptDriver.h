// Drives the game like a person with a script would: only the runner's commands (wait, tap, down,
// move, up, shake) and `dump`, every decision taken from what the dumped state shows. The commands
// are written down as they are sent, so the same lines can run again through the command line.
#pragma once
#include <rapidjson/document.h>

#include <cstdio>
#include <optional>
#include <string>

#include "headless/Harness.h"

namespace gameform {

class ScriptDriver {
public:
    explicit ScriptDriver(runner::Harness& h) : h_(h) {}

    void wait(double s) {
        h_.seconds(s);
        line("wait " + num(s));
    }
    void tap(eng::Vec2 p) {
        h_.tap(p);
        line("tap " + point(p));
    }
    // False when no visible node has that name.
    bool tap(const std::string& name) {
        auto p = h_.findNode(name);
        if (!p) return false;
        h_.tap(*p);
        line("tap @" + name);
        return true;
    }
    void down(eng::Vec2 p) {
        h_.down(p);
        line("down " + point(p));
    }
    void move(eng::Vec2 p) {
        h_.move(p);
        line("move " + point(p));
    }
    void up(eng::Vec2 p) {
        h_.up(p);
        line("up " + point(p));
    }
    void shake() {
        h_.shake();
        line("shake");
    }
    // The state after a `dump`.
    const rapidjson::Document& dump() {
        h_.dump();
        line("dump");
        state_.Parse(h_.traceOf("state").back().c_str());
        return state_;
    }
    const std::string& script() const { return script_; }

    // Home, the first patient, the wheel (its stop depends on the seed), the game screen, the lamp.
    void enterGame() {
        wait(5);
        tap(eng::Vec2(320, 280));
        wait(0.5);
        tap(eng::Vec2(320, 280));
        wait(4);
        tap(eng::Vec2(320, 587));
        wait(3);
        tap(std::string("Button_start"));
        wait(7.5);
        tap(std::string("Button_next"));
        wait(2);
    }

private:
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof(b), "%.3f", v);
        return b;
    }
    static std::string point(eng::Vec2 p) { return num(p.x) + "," + num(p.y); }
    void line(const std::string& l) { script_ += l + "\n"; }

    runner::Harness& h_;
    rapidjson::Document state_;
    std::string script_;
};

inline const rapidjson::Value* findTool(const rapidjson::Document& d, int type) {
    for (const auto& t : d["game"]["tools"].GetArray()) {
        if (t["type"].GetInt() == type) return &t;
    }
    return nullptr;
}

inline const rapidjson::Value* findTarget(const rapidjson::Document& d, int page, int id) {
    for (const auto& t : d["game"]["targets"].GetArray()) {
        if (t["page"].GetInt() == page && t["id"].GetInt() == id) return &t;
    }
    return nullptr;
}

// Whether the target is still on the mouth (it leaves 0.5 s after its last step has ended).
inline bool targetPresent(const rapidjson::Document& d, int page, int id) { return findTarget(d, page, id) != nullptr; }

inline int remainingOf(const rapidjson::Document& d, int page, int id) {
    const rapidjson::Value* t = findTarget(d, page, id);
    return t ? (*t)["remaining"].GetInt() : 0;
}

// Offsets from a goal at which a tool's working tip may meet it, nearest first (the tip sits above the
// finger).
inline const eng::Vec2 kProbes[] = {{0, 0},    {0, -40},  {0, -80},  {0, -120}, {-30, -80}, {30, -80},
                                    {0, -160}, {-30, -40}, {30, -40}, {-40, 0},  {40, 0},    {0, 40}};

// With the finger down on the tool at `from`, carries it over to `goal` in a few moves so it follows,
// then tries the probes around the goal until `arrived` says so for the dumped state; returns where
// the finger stopped, or nothing when no probe did.
template <class Arrived>
std::optional<eng::Vec2> carryTo(ScriptDriver& drive, eng::Vec2 from, eng::Vec2 goal, Arrived arrived) {
    for (int i = 1; i <= 6; ++i) drive.move(from + (goal - from) * (i / 6.0f));
    for (const eng::Vec2& d : kProbes) {
        const eng::Vec2 at = goal + d;
        drive.move(at);
        drive.move(at);  // the trigger test looks where the tool was before this move
        if (arrived(drive.dump())) return at;
    }
    return std::nullopt;
}

}  // namespace gameform
