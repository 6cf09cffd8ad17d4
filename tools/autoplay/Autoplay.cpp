#include "Autoplay.h"

#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "Child.h"

namespace autoplay {
namespace {

namespace fs = std::filesystem;
using rapidjson::Value;

// The wheel's stop depends on everything that drew from the game's one random source before the
// spin, so a seed holds only for the route this player takes to the wheel. Rows are patients 1 to
// 6, columns the mode table's modes in its order; a mode past a row's end has no seed.
// `molaroo_autoplay --find-seeds` prints a fresh table.
const std::vector<uint64_t> kSeedTable[kPatients] = {
    {11, 3, 1, 4, 7, 10}, {11, 3, 1, 4, 7, 10}, {11, 3, 1, 4, 7, 10},
    {11, 3, 1, 4, 7, 10}, {11, 3, 1, 4, 7, 10}, {11, 3, 1, 4, 7, 10},
};

// Tool types and states as the state lines give them.
enum Tool {
    kClip = 6,
    kTweezers = 9,
    kPliers = 12,
    kCrown = 16,
    kNeedle = 17,
    kColourGun = 20,
    kPatternGun = 21,
    kEndoscope = 22,
};
enum ToolState { kIdle = 0, kDragged = 1, kHitting = 2, kHitOver = 3, kDocked = 4, kTargetPhase = 5 };
constexpr int kTargetNormal = 0;
constexpr int kTargetShake = 2;

// Serves both as a position and as an offset, so that from + (goal - from) * k gives a point on
// the way between two positions.
struct Point {
    double x = 0, y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double k) const { return {x * k, y * k}; }
};

// The finger that holds a tool is never still: every few frames it moves a few units, along a smooth
// path that does not repeat quickly.
constexpr int kWobbleFrames = 4;
constexpr double kWobble = 4.0;

const Value* member(const Value& v, const char* key) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
}
int intOf(const Value& v, const char* key, int fallback = -1) {
    const Value* m = member(v, key);
    return m && m->IsInt() ? m->GetInt() : fallback;
}
bool boolOf(const Value& v, const char* key) {
    const Value* m = member(v, key);
    return m && m->IsBool() && m->GetBool();
}
double numOf(const Value& v, const char* key) {
    const Value* m = member(v, key);
    return m && m->IsNumber() ? m->GetDouble() : 0.0;
}
Point pointOf(const Value& v) { return {numOf(v, "x"), numOf(v, "y")}; }
std::optional<Point> pairOf(const Value& v, const char* key) {
    const Value* m = member(v, key);
    if (!m || !m->IsArray() || m->Size() != 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) return std::nullopt;
    return Point{(*m)[0].GetDouble(), (*m)[1].GetDouble()};
}
// The centre of a rectangle [x, y, w, h].
std::optional<Point> rectCentreOf(const Value& v, const char* key) {
    const Value* m = member(v, key);
    if (!m || !m->IsArray() || m->Size() != 4) return std::nullopt;
    for (const Value& n : m->GetArray())
        if (!n.IsNumber()) return std::nullopt;
    return Point{(*m)[0].GetDouble() + (*m)[2].GetDouble() / 2, (*m)[1].GetDouble() + (*m)[3].GetDouble() / 2};
}
std::string text(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// A lock of every patient up to `patient` open, and that patient the last one unlocked, so that
// finishing it unlocks the next.
bool prepareSave(const fs::path& dir, int patient, std::string& error) {
    // The order is that of the patients: index r belongs to patient r + 1.
    static const char* kLocks[kPatients] = {"IS_BOY_LOCK",   "IS_GIRL_LOCK",    "IS_MAN_LOCK",
                                            "IS_NEGRO_LOCK", "IS_WARITER_LOCK", "IS_WOMAN_LOCK"};
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / "UserDefault.json");
    out << "{";
    // For patient 3 the first three locks are written as false (open) and the other three as true,
    // and the current role becomes 2, since roles count from 0.
    for (int r = 0; r < kPatients; ++r) out << "\"" << kLocks[r] << "\":" << (r < patient ? "false" : "true") << ",";
    out << "\"CURR_ROLE\":" << patient - 1 << ",\"SEL_ROLE\":0}\n";
    // This one test also covers a directory that could not be created: the file then does not open
    // and the stream is already in its failed state.
    if (!out) {
        error = "cannot write the prepared save in " + dir.string();
        return false;
    }
    return true;
}

// The problems a run must not have, found in its trace or its standard error.
std::vector<std::string> problems(const fs::path& trace, const fs::path& stderrFile) {
    std::vector<std::string> found;
    std::ifstream t(trace);
    for (std::string line; std::getline(t, line);) {
        // A plain text search instead of JSON parsing, so it relies on the trace having no spaces
        // around the colons. Both marks must be on the same line: a log event of lower priority
        // does not count.
        if (line.find("\"ev\":\"log\"") != std::string::npos && line.find("\"prio\":\"error\"") != std::string::npos)
            found.push_back("trace: " + line);
    }
    std::ifstream e(stderrFile);
    for (std::string line; std::getline(e, line);) {
        // rfind with position 0 is a prefix test, so "E/" counts only at the start of a line. The
        // function and line marks count only together.
        const bool bad = line.rfind("E/", 0) == 0 || line.find("runtime error") != std::string::npos ||
                         line.find("Sanitizer") != std::string::npos ||
                         (line.find(" function:") != std::string::npos && line.find(" line:") != std::string::npos) ||
                         line.find("Assertion") != std::string::npos;
        if (bad) found.push_back("stderr: " + line);
    }
    return found;
}

class Player {
public:
    // Options and child are held by reference and must outlive the player. The script stream may
    // be null, in which case the commands are not recorded.
    Player(const Options& o, Child& child, std::ostream* script, Child::Clock::time_point deadline)
        : o_(o), child_(child), script_(script), deadline_(deadline) {}

    const std::string& error() const { return error_; }
    int commands() const { return commands_; }
    double gameTime() const { return gameTime_; }
    int wheelMode() const { return wheelMode_; }

    bool play() {
        if (!home()) return false;
        // A chain treats every patient before the chosen one first, unlocking each by playing.
        for (patient_ = o_.chain ? 1 : o_.patient; patient_ <= o_.patient; ++patient_) {
            // A chain up to patient 3 makes three passes here, and only the third is the last one;
            // without a chain there is a single pass, which is.
            const bool last = patient_ == o_.patient;
            if (!choosePatient() || !spinWheel(last)) return false;
            if (o_.stopAtWheel) return true;
            // The order is fixed: each step expects the screen on which the one before it ended,
            // and some read the state the previous step dumped last.
            if (!enterGame() || !firstPage() || !secondPage() || !thirdPage() || !decorate() || !photo() || !wellDone())
                return false;
            // Before a further patient this step is required, as it brings the game back to the
            // selection where choosePatient() starts. After the last patient it runs only as a
            // check of the unlocking.
            if ((o_.checkUnlock || !last) && !nextPatient()) return false;
        }
        return true;
    }

private:
    // --- the runner's commands -------------------------------------------------------------------
    bool send(const std::string& line) {
        ++commands_;
        if (script_) *script_ << line << "\n";
        if (o_.verbose) std::fprintf(stderr, "> %s\n", line.c_str());
        if (!child_.send(line)) return fail("the runner stopped taking commands (at: " + line + ")");
        return true;
    }
    static std::string at(Point p) { return text("%.1f,%.1f", p.x, p.y); }
    // While a finger is down, time passes with the finger wobbling about where it was put.
    bool wait(double s) { return held_ ? hold(s) : send(text("wait %.3f", s)); }
    bool tap(Point p) { return send("tap " + at(p)); }
    bool tapName(const char* name) { return send(std::string("tap @") + name); }
    bool down(Point p) {
        held_ = finger_ = p;
        return send("down " + at(p));
    }
    bool move(Point p) {
        held_ = finger_ = p;
        return send("move " + at(p));
    }
    bool up(Point p) {
        held_.reset();
        return send("up " + at(p));
    }
    // The held finger's next small offset from where it was put.
    Point wobble() {
        const double t = 0.9 * ++wobbleStep_;
        return {kWobble * std::sin(t), kWobble * 0.8 * std::sin(1.37 * t + 1.0)};
    }
    // About `s` seconds of an unsteady finger: a small move every few frames.
    bool hold(double s) {
        const int steps = std::max(1, int(std::lround(s * 60 / kWobbleFrames)));
        for (int i = 0; i < steps; ++i) {
            finger_ = *held_ + wobble();
            if (!send(text("frames %d", kWobbleFrames - 1)) || !send("move " + at(finger_))) return false;
        }
        return true;
    }
    bool drag(Point a, Point b, double s) { return send("drag " + at(a) + " " + at(b) + text(" %.3f", s)); }
    bool shot(const char* what) {
        if (o_.shots.empty()) return true;
        return send(text("shot %s/%02d-%s.png", o_.shots.c_str(), ++shots_, what));
    }

    // Sends `dump` and reads the state line it prints.
    bool dump() {
        if (!send("dump")) return false;
        std::string line;
        switch (child_.readLine(line, deadline_)) {
            case Child::Read::Timeout: return fail(text("over the wall-clock limit of %.0f s", o_.wallLimit));
            case Child::Read::End: return fail("the runner ended before printing its state");
            case Child::Read::Line: break;
        }
        state_.Parse<rapidjson::kParseIterativeFlag>(line.c_str(), line.size());
        if (state_.HasParseError() || !state_.IsObject()) return fail("a state line that is not a JSON object: " + line);
        gameTime_ = numOf(state_, "t");
        if (gameTime_ > o_.gameLimit) return fail(text("over the game-time limit of %.0f s", o_.gameLimit));
        return true;
    }
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = text("at %.1f s game time: ", gameTime_) + why;
        return false;
    }

    // --- reading the state -----------------------------------------------------------------------
    int scene() const { return intOf(state_, "scene"); }
    bool hasForm(const char* name) const {
        const Value* forms = member(state_, "forms");
        if (!forms || !forms->IsArray()) return false;
        for (const Value& f : forms->GetArray())
            if (f.IsString() && std::string(f.GetString()) == name) return true;
        return false;
    }
    // A missing section yields a static null value instead of a null pointer. The lookup helpers
    // treat that as an object without members and fall back to their defaults.
    const Value& game() const {
        static const Value none;
        const Value* g = member(state_, "game");
        return g ? *g : none;
    }
    const Value& section(const char* key) const {
        static const Value none;
        const Value* s = member(state_, key);
        return s ? *s : none;
    }
    // Where the tools and targets of the current view are: the inner tooth view while it is open.
    const Value& view() const { return inside_ ? section("inside") : game(); }
    // Searches the view that inside_ selects, so the same type can give the tool of the game
    // screen or that of the inner view. The first match is taken.
    const Value* findTool(int type) const {
        const Value* tools = member(view(), "tools");
        if (!tools || !tools->IsArray()) return nullptr;
        for (const Value& t : tools->GetArray())
            if (intOf(t, "type") == type) return &t;
        return nullptr;
    }
    // Page and id must both match. Null means the target has left the list, which treat() waits
    // for after its work is done.
    const Value* findTarget(int page, int id) const {
        const Value* targets = member(view(), "targets");
        if (!targets || !targets->IsArray()) return nullptr;
        for (const Value& t : targets->GetArray())
            if (intOf(t, "page") == page && intOf(t, "id") == id) return &t;
        return nullptr;
    }
    // A target that is gone counts as having nothing left to do, so a wait for zero also ends when
    // the target disappears between two dumps.
    int remaining(int page, int id) const {
        const Value* t = findTarget(page, id);
        return t ? intOf(*t, "remaining", 0) : 0;
    }
    int toolState(int type) const {
        const Value* t = findTool(type);
        return t ? intOf(*t, "state") : -1;
    }
    int playerInt(const char* key) const { return intOf(section("player"), key); }

    // Dumps every `step` seconds until `done` holds, for at most `seconds`.
    bool waitFor(double seconds, double step, const std::function<bool()>& done, const std::string& what) {
        // The state is tested before the first wait and once more when the time is up: 3 s in
        // steps of 0.25 make at most 13 dumps and 12 waits. Success leaves the state in which the
        // condition held, and callers go on reading from it without another dump.
        for (double t = 0;; t += step) {
            if (!dump()) return false;
            if (done()) return true;
            if (t >= seconds) return fail(what);
            if (!wait(step)) return false;
        }
    }

    // --- front end -------------------------------------------------------------------------------
    bool home() {
        if (!waitFor(20, 0.5, [&] { return scene() == 2 && hasForm("HomeForm"); }, "the home screen never came"))
            return false;
        if (!wait(1) || !shot("home")) return false;
        // Taps until the scene changes, at most ten times and a second apart. While the sign's
        // position is not in the state, the round only waits. If the tries run out, the wait below
        // reports it.
        for (int i = 0; i < 10 && scene() == 2; ++i) {
            const std::optional<Point> sign = pairOf(section("home"), "start");
            if (sign && !tap(*sign)) return false;
            if (!wait(1) || !dump()) return false;
        }
        return waitFor(5, 0.5, [&] { return hasForm("SelectForm") && !boolOf(section("select"), "turning"); },
                       "the start sign does not lead to the patient selection");
    }

    bool choosePatient() {
        const int want = patient_ - 1;
        // The announcement of an unlocked patient lies over the selection and has to be closed
        // before the carousel is used.
        if (hasForm("UnlockRole")) {
            if (!tapName("Image_UnlockBack") || !wait(1.5) || !dump()) return false;
        }
        if (!shot("select")) return false;
        for (int turn = 0; turn < 8; ++turn) {
            const int cur = intOf(section("select"), "curRole");
            if (cur == want) break;
            // Button_right brings the next patient to the middle, Button_left the previous one.
            const int ahead = ((want - cur) % kPatients + kPatients) % kPatients;
            // The distance is taken round the ring of six. From role 5 to role 0 it is 1, so one
            // turn to the right is enough; from 0 to 4 it is 4, more than half, so the way is two
            // turns to the left.
            if (!tapName(ahead <= kPatients / 2 ? "Button_right" : "Button_left")) return false;
            // The pause comes before the polling: a turn that has not begun yet would otherwise
            // read like one that has already ended.
            if (!wait(0.6) || !waitFor(3, 0.2, [&] { return !boolOf(section("select"), "turning"); }, "a turn never ends"))
                return false;
        }
        if (intOf(section("select"), "curRole") != want) return fail(text("the carousel never shows patient %d", patient_));
        if (boolOf(section("select"), "locked")) return fail(text("patient %d is locked", patient_));
        if (!tapName("Image_current")) return false;
        return waitFor(4, 0.5, [&] { return scene() == 4 && hasForm("ModeSelectForm"); },
                       text("choosing patient %d does not open the wheel", patient_));
    }

    // Spins the wheel; for the chosen patient it must stop on the chosen mode: by the seed, or in a
    // chain (where the seed cannot know the way) by spinning again until it does.
    bool spinWheel(bool last) {
        if (playerInt("curRoleId") != patient_ - 1)
            return fail(text("the player's patient is %d, not %d", playerInt("curRoleId") + 1, patient_));
        if (!wait(1)) return false;
        for (int spin = 0;; ++spin) {
            if (!tapName("Button_start") || !wait(3)) return false;
            if (!waitFor(8, 0.5, [&] { return boolOf(section("wheel"), "next"); }, "the wheel never stops")) return false;
            wheelMode_ = playerInt("curModeId");
            if (!last || o_.stopAtWheel || o_.anyMode || wheelMode_ == o_.mode) break;
            if (!o_.chain && !o_.spinUntilMode)
                return fail(text("the wheel stopped on mode %d, not %d: the seed table is stale "
                                 "(molaroo_autoplay --find-seeds prints a new one)",
                                 wheelMode_, o_.mode));
            if (spin >= 30) return fail(text("30 spins and the wheel never stops on mode %d", o_.mode));
        }
        if (!shot("wheel")) return false;
        if (o_.stopAtWheel) return true;
        return tapName("Button_next");
    }

    // --- the game screen -------------------------------------------------------------------------
    bool enterGame() {
        if (!waitFor(8, 0.5, [&] { return scene() == 5 && member(state_, "game"); }, "the game screen never came"))
            return false;
        // The native-ad overlay leaves after its 5 s.
        if (!waitFor(8, 0.5, [&] { return !hasForm("NativeAdForm"); }, "the ad overlay stays")) return false;
        if (!shot("dark")) return false;
        // A lamp that is already on is not tapped. Otherwise there are up to five taps, with the
        // state read after each.
        for (int i = 0; i < 5 && !boolOf(game(), "lampOn"); ++i) {
            if (!tapName("Image_light_off") || !wait(1) || !dump()) return false;
        }
        if (!boolOf(game(), "lampOn")) return fail("the lamp does not switch on");
        return wait(3);
    }

    // The next target of a page to treat: in play, not done, the crown last (it waits for the pliers
    // and the clip).
    const Value* nextTarget(int page) const {
        const Value* targets = member(view(), "targets");
        if (!targets || !targets->IsArray()) return nullptr;
        const Value* crown = nullptr;
        for (const Value& t : targets->GetArray()) {
            // A target without a remaining count reads as 0 and is skipped like a finished one.
            if (intOf(t, "page") != page || !boolOf(t, "valid") || !boolOf(t, "visible") || intOf(t, "remaining", 0) <= 0)
                continue;
            if (intOf(t, "type") == kCrown) {
                crown = &t;
                continue;
            }
            return &t;
        }
        // Reached when nothing but a crown is left, or nothing at all, in which case this is null
        // and clearPage() waits for more to appear.
        return crown;
    }

    // Where the finger goes so that the held tool's working end (the centre of its trigger zone, as
    // the state gives it) comes onto `goal`; nothing when the state shows no zone for the tool.
    std::optional<Point> aimFor(int type, Point goal) const {
        const Value* tool = findTool(type);
        const std::optional<Point> end = tool ? rectCentreOf(*tool, "zone") : std::nullopt;
        if (!end) return std::nullopt;
        return finger_ + (goal - *end);
    }

    // With the finger down on tool `type`, puts the tool's drawn working end on `goal`: carries it
    // there in a few moves, then holds it with the finger's wobble for a moment until `arrived`
    // holds. Where the finger was put, or nothing when the tool never reacted there.
    std::optional<Point> carryTo(int type, Point goal, const std::function<bool()>& arrived) {
        if (!dump()) return std::nullopt;
        const std::optional<Point> aim = aimFor(type, goal);
        if (!aim) {
            fail(text("the state gives no trigger zone for tool %d", type));
            return std::nullopt;
        }
        const Point from = finger_;
        for (int i = 1; i <= 6; ++i) {
            if (!move(from + (*aim - from) * (i / 6.0))) return std::nullopt;
        }
        // The trigger test looks where the tool was before a move: one more, still there.
        if (!move(*aim)) return std::nullopt;
        for (int look = 0; look < 4; ++look) {
            if (!dump()) return std::nullopt;
            if (arrived()) return *aim;
            if (!wait(0.15)) return std::nullopt;
        }
        return std::nullopt;
    }

    // Waits until the tool is back at rest and nothing holds the targets.
    bool settle(int type) {
        // The targets' state belongs to the game screen, so in the inner view the tool's own rest
        // is enough.
        return waitFor(10, 0.25,
                       [&] { return toolState(type) == kIdle && (inside_ || intOf(game(), "targetState") == kTargetNormal); },
                       text("tool %d never comes back to rest", type));
    }

    // Missed means the finger is up again and the attempt may be repeated. Failed means error_ is
    // set and the run is over.
    enum class Outcome { Done, Missed, Failed };

    // Treats one target with its tool, doing what that tool needs.
    Outcome treat(const Value& target) {
        const int type = intOf(target, "type"), id = intOf(target, "id"), page = intOf(target, "page");
        const Point goal = pointOf(target);
        const Value* tool = findTool(type);
        if (!tool) {
            fail(text("no tool of type %d for target %d", type, id));
            return Outcome::Failed;
        }
        const Point grab = pointOf(*tool);
        if (!down(grab) || !wait(0.3)) return Outcome::Failed;
        // The tool reached the target when it is hitting it, docks on it or picks it up, or when the
        // way there already finished it.
        std::optional<Point> reached = carryTo(type, goal, [&] {
            const int s = toolState(type);
            return s == kHitting || s == kDocked || (type == kClip && s == kIdle) ||
                   (!inside_ && intOf(game(), "targetState") != kTargetNormal) || remaining(page, id) <= 0;
        });
        if (!error_.empty()) return Outcome::Failed;
        if (!reached) {
            if (o_.verbose) std::fprintf(stderr, "tool %d missed target %d\n", type, id);
            if (!up(goal) || !wait(1)) return Outcome::Failed;
            return Outcome::Missed;
        }
        Point p = *reached;
        switch (type) {
            case kTweezers: {
                // The piece is on the tweezers: carry it to the small tray.
                const std::optional<Point> tray = pairOf(game(), "tray");
                if (!tray) {
                    fail("the tweezers picked a piece but there is no tray");
                    return Outcome::Failed;
                }
                const std::optional<Point> dropped = carryTo(type, *tray, [&] { return toolState(type) == kTargetPhase; });
                if (!error_.empty()) return Outcome::Failed;
                if (!dropped) {
                    fail(text("piece %d never reached the tray", id));
                    return Outcome::Failed;
                }
                p = *dropped;
                break;
            }
            case kNeedle: {
                // Docked on the splinter: let go, then touch the needle again to work.
                if (!up(p) || !dump()) return Outcome::Failed;
                const Value* t = findTool(type);
                if (!t) {
                    fail("the needle is gone from the state");
                    return Outcome::Failed;
                }
                p = pointOf(*t);
                if (!down(p) || !wait(0.25)) return Outcome::Failed;
                break;
            }
            case kPliers: {
                // Docked on the tooth: a back tooth is pulled first, then the phone is shaken.
                if (!up(p)) return Outcome::Failed;
                if (!waitFor(4, 0.25, [&] { return intOf(game(), "targetState") == kTargetShake; },
                             "the pliers never ask for a shake"))
                    return Outcome::Failed;
                if (!send("shake") || !wait(0.5)) return Outcome::Failed;
                break;
            }
            case kClip: {
                // Docked on the gap: the replacement-tooth picker opens; choose a tooth style.
                if (!up(p)) return Outcome::Failed;
                if (!waitFor(3, 0.25, [&] { return hasForm("YaSelectForm"); }, "the clip opens no tooth picker") ||
                    !shot("teeth") || !pick(3))
                    return Outcome::Failed;
                break;
            }
            default: {
                // Hold the tool there until the target is done.
                if (!waitFor(12, 0.25, [&] { return remaining(page, id) <= 0; }, text("target %d is never finished", id)) ||
                    !up(p) ||
                    !waitFor(10, 0.25, [&] { return !findTarget(page, id); }, text("target %d stays", id)))
                    return Outcome::Failed;
                return Outcome::Done;
            }
        }
        // These tools pick up, dock on or pull whatever target they met first on the way, so wait for
        // the tool to be back at rest rather than for the chosen target.
        if (!settle(type) || !up(p) || !wait(1)) return Outcome::Failed;
        return Outcome::Done;
    }

    // Treats every target of a page until `cleared` holds.
    bool clearPage(int page, const std::function<bool()>& cleared, const char* what) {
        // The idle count covers empty looks in a row and is reset by any target found, while the
        // misses add up over the whole page. The thirteenth of either ends the run, and so does
        // using up the 100 rounds, in which idle ones are included.
        int idle = 0, misses = 0;
        for (int round = 0; round < 100; ++round) {
            if (!dump()) return false;
            // Tested before a target is chosen, so a page that counts as cleared is left even if
            // targets are still listed.
            if (cleared()) return true;
            const Value* target = nextTarget(page);
            if (!target) {
                // A target leaves 0.5 s after its last step; one underneath may come next.
                if (++idle > 12) return fail(text("%s: no target left to treat but the page is not cleared", what));
                if (!wait(1)) return false;
                continue;
            }
            idle = 0;
            if (inside_) {
                // Only what the lens uncovers can be treated: bring the lens over the target first.
                const std::optional<Point> lens = pairOf(section("inside"), "lens");
                if (!lens) return fail("the inner view shows no lens");
                // Moving the lens changes what is visible, and the dump makes the old pointer
                // stale, so the target is chosen anew and may be a different one. If none is left
                // to treat, the round is given up.
                if (!drag(*lens, pointOf(*target), 0.3) || !dump()) return false;
                target = nextTarget(page);
                if (!target) continue;
            }
            switch (treat(*target)) {
                case Outcome::Failed: return false;
                case Outcome::Missed:
                    if (++misses > 12) return fail(text("%s: tools keep missing their targets", what));
                    break;
                case Outcome::Done: break;
            }
        }
        return fail(text("%s: not cleared after 100 rounds", what));
    }

    // Chooses entry `preferred` of the open colour, pattern or tooth picker, or the first one shown.
    bool pick(int preferred) {
        if (!wait(0.8) || !dump()) return false;
        const Value* entries = member(section("picker"), "entries");
        if (!entries || !entries->IsArray()) return fail("the picker shows no entries");
        std::optional<Point> choice;
        for (const Value& e : entries->GetArray()) {
            if (!boolOf(e, "shown")) continue;
            // The first shown entry is held in reserve and replaced if the preferred one turns up.
            // With 3 preferred, shown entries 1, 2 and 5 give 1, while 1 and 3 give 3.
            if (!choice || intOf(e, "index") == preferred) choice = pointOf(e);
            if (intOf(e, "index") == preferred) break;
        }
        if (!choice) return fail("the picker shows no entry to choose");
        if (!tap(*choice)) return false;
        // The picker leaving the state is the proof that the choice was taken. The same dump
        // supplies the tool and target positions that spray() reads next.
        return waitFor(3, 0.25, [&] { return !member(state_, "picker"); }, "the picker stays open after a choice");
    }

    bool firstPage() {
        if (!shot("game") || !clearPage(wheelMode_, [&] { return intOf(game(), "completeCount", 0) >= 1; }, "the mode's page"))
            return false;
        if (!shot("page-cleared") || !wait(1) || !tapName("Button_forward") || !wait(1.5)) return false;
        // The tray's pages count from 0, so 1 is the second page.
        return waitFor(3, 0.5, [&] { return intOf(game(), "propPage") == 1; }, "the forward button does not turn the tray");
    }

    bool secondPage() {
        // The endoscope into the hole of a tooth opens the inner view.
        const Value* hole = nullptr;
        if (const Value* targets = member(game(), "targets"); targets && targets->IsArray()) {
            for (const Value& t : targets->GetArray())
                if (intOf(t, "type") == kEndoscope) hole = &t;
        }
        if (!hole) return fail("no target for the endoscope");
        for (int attempt = 0; attempt < 3 && !hasForm("InsideForm"); ++attempt) {
            const Outcome o = treatEndoscope(*hole);
            if (o == Outcome::Failed) return false;
            if (!dump()) return false;
            if (!hasForm("InsideForm")) {
                hole = nullptr;
                if (const Value* targets = member(game(), "targets"); targets && targets->IsArray())
                    for (const Value& t : targets->GetArray())
                        if (intOf(t, "type") == kEndoscope) hole = &t;
                if (!hole) return fail("the endoscope's target left without opening the inner view");
            }
        }
        if (!hasForm("InsideForm")) return fail("the endoscope does not open the inner view");
        inside_ = true;
        if (!wait(1) || !shot("inside")) return false;
        if (!clearPage(modeTable().innerPage, [&] { return boolOf(section("inside"), "back"); }, "the inner view")) return false;
        if (!shot("inside-cleared") || !tapName("Button_back")) return false;
        if (!waitFor(3, 0.5, [&] { return !hasForm("InsideForm"); }, "the inner view does not close")) return false;
        inside_ = false;
        if (intOf(game(), "completeCount", 0) < 2) return fail("clearing the inner view did not count as a cleared page");
        return waitFor(3, 0.5, [&] { return intOf(game(), "propPage") == 2; }, "the tray does not move to its third page");
    }

    Outcome treatEndoscope(const Value& hole) {
        const Value* tool = findTool(kEndoscope);
        if (!tool) {
            fail("no endoscope");
            return Outcome::Failed;
        }
        const Point grab = pointOf(*tool), goal = pointOf(hole);
        if (!down(grab) || !wait(0.3)) return Outcome::Failed;
        std::optional<Point> reached = carryTo(kEndoscope, goal, [&] { return hasForm("InsideForm"); });
        if (!error_.empty()) return Outcome::Failed;
        if (!up(reached ? *reached : goal) || !wait(1)) return Outcome::Failed;
        return reached ? Outcome::Done : Outcome::Missed;
    }

    // A tooth target of the tooth layer that the spray guns can colour.
    const Value* toothFor(int tooth) const {
        const Value* targets = member(game(), "targets");
        if (!targets || !targets->IsArray()) return nullptr;
        const Value* any = nullptr;
        for (const Value& t : targets->GetArray()) {
            // Both guns are sent to targets of the colour gun's type, so the pattern gun needs no
            // targets of its own.
            if (intOf(t, "type") != kColourGun || !boolOf(t, "valid") || !boolOf(t, "visible")) continue;
            if (intOf(t, "yaId") == tooth) return &t;
            // Remembers the first tooth that can be coloured, for when the wanted one is not
            // offered.
            if (!any) any = &t;
        }
        return any;
    }

    // Opens a gun's picker, chooses an entry and sprays a tooth with that gun.
    bool spray(const char* button, const char* pickerForm, int entry, int gun, int tooth) {
        if (!tapName(button) || !waitFor(3, 0.25, [&] { return hasForm(pickerForm); }, std::string(button) + " opens no picker"))
            return false;
        if (!shot(pickerForm) || !pick(entry)) return false;
        const Value* target = toothFor(tooth);
        const Value* tool = findTool(gun);
        if (!target || !tool) return fail(text("nothing for spray gun %d to colour", gun));
        const Point grab = pointOf(*tool);
        if (!down(grab) || !wait(0.3)) return false;
        std::optional<Point> reached = carryTo(gun, pointOf(*target), [&] { return toolState(gun) == kHitting; });
        if (!error_.empty()) return false;
        if (!reached) return fail(text("spray gun %d never reaches a tooth", gun));
        if (!wait(1.5) || !up(*reached) || !wait(1)) return false;
        return settle(gun);
    }

    bool thirdPage() {
        // The two guns ask for different teeth, 4 and 12, though either may get another one if its
        // own is not available.
        if (!wait(1.5) || !spray("Button_yanse", "YanseSelectForm", 2, kColourGun, 4) ||
            !spray("Button_tuan", "TuAnSelectForm", 0, kPatternGun, 12))
            return false;
        if (!shot("sprayed") || !tapName("Button_forward")) return false;
        // The form alone is not enough, as the following steps take their button positions from
        // the draw section.
        return waitFor(4, 0.5, [&] { return hasForm("DrawForm") && member(state_, "draw"); },
                       "the forward button does not open the drawing screen");
    }

    // --- drawing, photo, well done ---------------------------------------------------------------
    int undoSteps() const { return intOf(section("draw"), "undoSteps", 0); }

    // These buttons are tapped at the position the state gives, not by name. A missing position is
    // an error instead of a tap at 0,0.
    bool tapDrawButton(const char* key) {
        const std::optional<Point> p = pairOf(section("draw"), key);
        if (!p) return fail(std::string("the drawing screen shows no ") + key);
        return tap(*p);
    }

    // Opens one of the drawing screen's pickers with `button` and chooses entry `entry` (1 to 9).
    bool drawPicker(const char* button, const char* form, int entry) {
        if (!tapName(button) || !waitFor(3, 0.25, [&] { return hasForm(form); }, std::string(button) + " opens no picker"))
            return false;
        // Entry numbers are padded to two digits: 4 taps Button_04.
        if (!wait(0.6) || !tapName(text("Button_%02d", entry).c_str())) return false;
        return waitFor(3, 0.25, [&] { return !hasForm(form); }, std::string(form) + " stays open after a choice");
    }

    bool decorate() {
        if (!wait(1) || !shot("draw") || !tapDrawButton("drawButton")) return false;
        if (!waitFor(2, 0.25, [&] { return boolOf(section("draw"), "drawEnabled"); }, "the draw button gives no draw mode"))
            return false;
        // A stroke in a colour of the brush picker.
        if (!drawPicker("Button_brushes", "BrushForm", 4)) return false;
        // Comparing the undo count before and after shows that the stroke left a mark, whatever
        // number of steps it adds.
        const int before = undoSteps();
        if (!drag({140, 820}, {500, 860}, 0.8) || !dump()) return false;
        if (undoSteps() <= before) return fail("a brush stroke leaves no mark");
        // A stamp of a picture.
        if (!drawPicker("Button_picture", "PictureForm", 3)) return false;
        if (!dump()) return false;
        // A picture must switch line mode off, otherwise the tap below would not test a stamp.
        if (boolOf(section("draw"), "lineMode")) return fail("choosing a picture gives no stamp mode");
        const int strokes = undoSteps();
        if (!tap({320, 300}) || !dump()) return false;
        if (undoSteps() <= strokes) return fail("a stamp leaves no mark");
        if (!shot("painted") || !tapDrawButton("returnButton")) return false;
        // The drawing screen's other buttons are used only after draw mode has been left.
        if (!waitFor(2, 0.25, [&] { return !boolOf(section("draw"), "drawEnabled"); }, "the return button stays in draw mode"))
            return false;
        // A sticker on the patient, then moved a little.
        if (!tapDrawButton("adornButton") ||
            !waitFor(3, 0.25, [&] { return hasForm("AdornForm"); }, "the sticker button opens no picker") || !wait(0.6) ||
            !tapName("Button_02") ||
            !waitFor(3, 0.25, [&] { return !hasForm("AdornForm") && boolOf(section("draw"), "sticker"); },
                     "choosing a sticker shows none"))
            return false;
        return shot("sticker");
    }

    bool photo() {
        if (!tapDrawButton("cameraButton")) return false;
        if (!waitFor(3, 0.25, [&] { return hasForm("PhotoForm") && member(state_, "photo"); }, "the camera opens no photo screen"))
            return false;
        if (!wait(0.6) || !shot("photo") || !tapName("Button_photo")) return false;
        if (!waitFor(3, 0.25, [&] { return boolOf(section("photo"), "saved"); }, "the photo is never saved")) return false;
        // The game's own report is not enough: the file is looked up on disk from this process, so
        // the path has to mean the same to both. The error_code overload keeps a failed lookup
        // from throwing.
        const Value* path = member(section("photo"), "path");
        std::error_code ec;
        if (!path || !path->IsString() || !fs::exists(path->GetString(), ec))
            return fail("the saved photo is not on disk");
        // The "saved" message box.
        if (hasForm("Dialog_Yes")) {
            if (!tapName("Button_yes") || !wait(0.8)) return false;
        }
        // A fresh state is needed whether or not there was a message box; one that is still open
        // would lie over the close button.
        if (!dump()) return false;
        if (hasForm("Dialog_Yes")) return fail("the message box does not close");
        if (!tapName("Button_close")) return false;
        return waitFor(3, 0.25, [&] { return !hasForm("PhotoForm"); }, "the photo screen does not close");
    }

    bool wellDone() {
        // Reads the state left by the last wait in photo(), so nothing may be sent between the two
        // steps.
        if (!boolOf(section("draw"), "menuNext")) return fail("the drawing screen offers no next button");
        if (!tapName("Button_next")) return false;
        if (!waitFor(4, 0.25, [&] { return boolOf(section("wellDone"), "ready"); }, "the next button does not lead to well done"))
            return false;
        return shot("welldone");
    }

    // Well done's next button leads to the patient selection, which announces the next patient when
    // this treatment unlocked one.
    bool nextPatient() {
        if (!wait(0.5) || !tapName("Button_next")) return false;
        if (!waitFor(5, 0.5, [&] { return scene() == 3 && hasForm("SelectForm"); }, "well done's next button does not lead to the selection"))
            return false;
        if (!wait(1) || !dump()) return false;
        // The last patient has nobody after it, so there the announcement must be absent; the
        // comparison below catches both a missing and an unexpected one.
        const bool unlocks = patient_ < kPatients;
        if (hasForm("UnlockRole") != unlocks)
            return fail(unlocks ? text("treating patient %d unlocked no patient", patient_)
                                : text("treating patient %d announced a new patient", patient_));
        // Roles count from 0 and patients from 1, so the current patient's number is the next
        // one's role: after patient 2 the selection must show role 2, patient 3.
        if (unlocks && intOf(section("select"), "curRole") != patient_)
            return fail(text("the selection announces patient %d, not %d", intOf(section("select"), "curRole") + 1, patient_ + 1));
        if (!shot("next-patient")) return false;
        if (unlocks) {
            if (!tapName("Image_UnlockBack") || !wait(1.5) || !dump()) return false;
            if (boolOf(section("select"), "locked")) return fail(text("patient %d stays locked", patient_ + 1));
        }
        return true;
    }

    const Options& o_;
    Child& child_;
    std::ostream* script_;
    Child::Clock::time_point deadline_;
    rapidjson::Document state_;
    std::string error_;
    int commands_ = 0;
    int shots_ = 0;
    double gameTime_ = 0;
    int wheelMode_ = -1;
    int patient_ = 1;  // the patient being treated
    bool inside_ = false;
    Point finger_;               // where the finger is now
    std::optional<Point> held_;  // where the finger was put while it is down
    int wobbleStep_ = 0;
};

}  // namespace

bool ModeTable::has(int mode) const { return std::find(ids.begin(), ids.end(), mode) != ids.end(); }

const ModeTable& modeTable() {
    static const ModeTable table = [] {
        ModeTable t;
        std::ifstream in(MOLAROO_MODE_TABLE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document d;
        d.Parse(text.str().c_str());
        if (d.HasParseError() || !d.IsObject()) return t;
        if (d.HasMember("InnerPage") && d["InnerPage"].IsInt()) t.innerPage = d["InnerPage"].GetInt();
        if (!d.HasMember("Modes") || !d["Modes"].IsArray()) return t;
        for (const Value& m : d["Modes"].GetArray())
            if (m.IsObject() && m.HasMember("ID") && m["ID"].IsInt()) t.ids.push_back(m["ID"].GetInt());
        std::sort(t.ids.begin(), t.ids.end());
        return t;
    }();
    return table;
}

uint64_t tableSeed(int patient, int mode) {
    const std::vector<int>& ids = modeTable().ids;
    const auto at = std::find(ids.begin(), ids.end(), mode);
    if (patient < 1 || patient > kPatients || at == ids.end()) return 0;
    const std::vector<uint64_t>& row = kSeedTable[patient - 1];
    const size_t column = size_t(at - ids.begin());
    return column < row.size() ? row[column] : 0;
}

Result run(const Options& options) {
    Result result;
    // The limits hold per treatment: a chain has one treatment per patient.
    Options o = options;
    if (o.chain) {
        o.gameLimit *= o.patient;
        o.wallLimit *= o.patient;
    }
    if (!o.data.empty()) o.checkUnlock = false;
    const auto start = Child::Clock::now();
    const auto deadline = start + std::chrono::milliseconds(int64_t(o.wallLimit * 1000));
    uint64_t seed = o.seed ? o.seed : tableSeed(o.patient, o.mode);
    if (seed == 0) {
        // A mode the seed table does not know yet: any seed, and the wheel spins until it stops there.
        if (!modeTable().has(o.mode)) {
            result.error = "no mode " + std::to_string(o.mode) + " in " MOLAROO_MODE_TABLE;
            return result;
        }
        o.spinUntilMode = true;
        seed = 1;
    }

    // Everything of the run lives in a directory of its own: kept when asked, removed otherwise.
    std::error_code ec;
    static std::atomic<int> runs{0};
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    fs::path work = o.keep.empty() ? temp / text("molaroo-autoplay-%d-%d", int(::getpid()), ++runs)
                                   : fs::path(o.keep);
    if (o.keep.empty()) fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    fs::path data = o.data.empty() ? work / "data" : fs::path(o.data);
    if (o.data.empty()) fs::remove_all(data, ec);  // a kept directory of an earlier run starts afresh
    if (o.data.empty() && !o.chain && !prepareSave(data, o.patient, result.error)) return result;
    if (!o.shots.empty()) fs::create_directories(o.shots, ec);

    const fs::path trace = work / "trace.jsonl", err = work / "stderr.txt";
    std::vector<std::string> argv = {o.molaroo, "--headless", "--renderer", o.shots.empty() ? "null" : "gl",
                                     "--script", "-", "--trace", trace.string(), "--data", data.string(),
                                     "--seed", std::to_string(seed)};
    if (!o.size.empty()) argv.insert(argv.end(), {"--size", o.size});
    std::ofstream script;
    if (!o.keep.empty()) script.open(work / "script.txt");

    Child child;
    if (!child.start(argv, err.string(), result.error)) return result;
    Player player(o, child, script.is_open() ? &script : nullptr, deadline);
    const bool played = player.play();
    const int code = child.finish(played ? deadline : Child::Clock::now() + std::chrono::seconds(5));
    result.gameSeconds = player.gameTime();
    result.commands = player.commands();
    result.wheelMode = player.wheelMode();
    result.wallSeconds = std::chrono::duration<double>(Child::Clock::now() - start).count();

    if (!played) {
        result.error = player.error().empty() ? "the autoplayer stopped without a reason" : player.error();
    } else if (code != 0) {
        result.error = text("the runner exited with %d", code);
    }
    for (const std::string& p : problems(trace, err)) {
        if (result.error.empty()) result.error = "an error line: " + p;
        if (o.verbose) std::fprintf(stderr, "%s\n", p.c_str());
    }
    if (!result.error.empty()) {
        std::ifstream e(err);
        std::stringstream tail;
        tail << e.rdbuf();
        const std::string s = tail.str();
        if (!s.empty()) result.error += "\n--- the runner's standard error (end) ---\n" + s.substr(s.size() > 3000 ? s.size() - 3000 : 0);
    }
    result.ok = result.error.empty();
    if (o.keep.empty()) fs::remove_all(work, ec);
    return result;
}

}  // namespace autoplay
