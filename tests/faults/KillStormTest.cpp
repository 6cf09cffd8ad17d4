// kill -9 at random moments of a treatment, 200 times over one data folder. A treatment script is
// first played in-process (the sound switched at home, a patient chosen, both target pages cleared,
// which unlocks the next patient) and written down as runner commands; the real binary then runs it
// again and again and is killed at a random moment of each run, or right inside a settings write.
// After every kill the settings file must read, hold exactly what the run's trace says was saved
// (the last write may be the one cut off), never lose unlock progress, and be what the next run reads.
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "FaultSupport.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "support/Screens.h"
#include "support/Treatment.h"

namespace {

constexpr uint64_t kSeed = 11;   // the wheel stops on the sandwich mode
constexpr int kRuns = 200;
constexpr uint32_t kStormSeed = 19;  // the kill moments
const char* const kLockKeys[] = {"IS_BOY_LOCK", "IS_GIRL_LOCK", "IS_MAN_LOCK", "IS_NEGRO_LOCK", "IS_WARITER_LOCK",
                                 "IS_WOMAN_LOCK"};

// Plays through the harness and writes each command down as a script line. Points and times are
// rounded to what the script says before they are played, so the script replays exactly.
class Recorder {
public:
    explicit Recorder(runner::Harness& h) : h_(h) {}
    void wait(double s) {
        const int n = int(std::lround(s * 60));
        h_.frames(n);
        text_ += "frames " + std::to_string(n) + "\n";
    }
    void tap(eng::Vec2 p) { touch("tap", p); }
    void down(eng::Vec2 p) { touch("down", p); }
    void move(eng::Vec2 p) { touch("move", p); }
    void up(eng::Vec2 p) { touch("up", p); }
    void drag(eng::Vec2 a, eng::Vec2 b, double s) {
        a = rounded(a), b = rounded(b);
        char line[128];
        std::snprintf(line, sizeof line, "drag %.2f,%.2f %.2f,%.2f %.3f\n", double(a.x), double(a.y), double(b.x),
                      double(b.y), s);
        text_ += line;
        h_.drag(a, b, s);
    }
    void dump() {
        h_.dump();
        text_ += "dump\n";
    }
    const std::string& text() const { return text_; }

private:
    static eng::Vec2 rounded(eng::Vec2 p) { return eng::Vec2(std::round(p.x * 100) / 100, std::round(p.y * 100) / 100); }
    void touch(const char* what, eng::Vec2 p) {
        p = rounded(p);
        char line[96];
        std::snprintf(line, sizeof line, "%s %.2f,%.2f\n", what, double(p.x), double(p.y));
        text_ += line;
        if (what[0] == 't') h_.tap(p);
        else if (what[0] == 'd') h_.down(p);
        else if (what[0] == 'm') h_.move(p);
        else h_.up(p);
    }
    runner::Harness& h_;
    std::string text_;
};

class KillStorm : public testsupport::GameScreenTest {
protected:
    static eng::Vec2 world(eng::Node* n) { return testsupport::world(n); }
    static eng::Vec2 tipOffset(ItemWidget& tool) { return testsupport::tipOffset(tool); }
    // Holds the tool's working end on the target until it is done or the time is up.
    static void treat(Recorder& r, ItemWidget& tool, MonsterWidget* target, double seconds) {
        testsupport::treat(r, tool, target, seconds);
    }
    eng::Vec2 named(const char* name) {
        auto p = h().findNode(name);
        EXPECT_TRUE(p.has_value()) << name;
        return p.value_or(eng::Vec2());
    }

    // A treatment from the home screen to the unlock of the next patient, as script lines.
    std::string recordTreatment() {
        testsupport::Game& g = boot(kSeed);
        Recorder r(h());
        r.wait(5);
        r.dump();
        r.tap(named("Button_music_on"));  // the switch: the same place whichever way it stands
        r.wait(0.5);
        r.tap(eng::Vec2(320, 280));
        r.wait(0.5);
        r.tap(eng::Vec2(320, 280));
        r.wait(4);
        r.dump();  // the patient selection has read the saved choice
        r.tap(eng::Vec2(320, 587));
        r.wait(3);
        r.tap(named("Button_start"));
        r.wait(7.5);
        r.tap(named("Button_next"));
        r.wait(6);
        EXPECT_EQ(g.scene(), SCENE_GAME);
        auto* f = g.form<GameForm>(WINDOW_GAME);
        if (!f) return "";
        Player* p = EntityMgr::getInstance()->player;
        r.tap(named("Image_light_off"));
        r.wait(4);
        for (int round = 0; round < 40 && f->getCompleteCount() == 0; ++round) {
            MonsterWidget* next = testsupport::nextTargetOnPage(f, p->curModeId);
            if (!next) {
                r.wait(1);
                continue;
            }
            treat(r, f->tools()[next->getRecord()->type], next, 12);
        }
        EXPECT_EQ(f->getCompleteCount(), 1);
        r.tap(named("Button_forward"));
        r.wait(1.5);
        // The endoscope into the tooth, then every target of the inner view under the lens.
        ItemWidget& scope = f->tools()[ITEM_NEIKUIJING];
        if (scope.getTargets().empty()) return "";
        const eng::Vec2 grab = testsupport::centre(scope.getPicture());
        const eng::Vec2 to = world(scope.getTargets().front()) - tipOffset(scope);
        r.down(grab);
        for (int i = 1; i <= 12; ++i) r.move(grab + (to - grab) * (float(i) / 12.0f));
        for (int i = 0; i < 20 && !g.form<InsideForm>(WINDOW_INSIDE); ++i) r.move(to + eng::Vec2(float(i % 2), 0));
        r.up(to);
        r.wait(1);
        auto* inside = g.form<InsideForm>(WINDOW_INSIDE);
        EXPECT_NE(inside, nullptr);
        if (!inside) return "";
        for (int round = 0; round < 20 && !inside->getBackButton()->isVisible(); ++round) {
            MonsterWidget* next = testsupport::nextInsideTarget(inside);
            if (!next) {
                r.wait(1);
                continue;
            }
            eng::ui::ImageView* lens = inside->getLens();
            r.drag(lens->convertToWorldSpace(lens->getAnchorPointInPoints()), world(next), 0.3);
            treat(r, inside->tools()[next->getRecord()->type], next, 12);
        }
        EXPECT_EQ(f->getCompleteCount(), 2);
        EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 1) << "the next patient is unlocked";
        r.wait(1);
        r.dump();
        return r.text();
    }
};

// What a run's trace says about its settings: the value of every saved key after all its writes, the
// same without its last write, and whether that last write may have been cut off (nothing followed
// its line, so the kill may have come while it was being written).
struct Replay {
    faults::Settings all, beforeLast;
    bool lastMayBeCut = false;
    int writes = 0;
    std::optional<bool> firstMusicMuted;
    std::optional<int> selectedAtSelection;  // the chosen patient the selection restored
};

Replay replay(const faults::Settings& start, const std::vector<std::string>& lines) {
    Replay r;
    r.all = r.beforeLast = start;
    int dumps = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.find("\"ev\":\"save\"") != std::string::npos) {
            rapidjson::Document d;
            d.Parse(l.c_str(), l.size());
            if (d.HasParseError() || !d.HasMember("key") || !d.HasMember("value")) continue;
            r.beforeLast = r.all;
            r.all[d["key"].GetString()] = faults::jsonText(d["value"]);
            r.lastMayBeCut = i + 1 == lines.size();
            ++r.writes;
        } else if (!r.firstMusicMuted && l.find("\"ev\":\"music\"") != std::string::npos) {
            r.firstMusicMuted = l.find("\"muted\":true") != std::string::npos;
        } else if (l.find("\"ev\":\"state\"") != std::string::npos && ++dumps == 2) {
            rapidjson::Document d;
            d.Parse(l.c_str(), l.size());
            if (!d.HasParseError() && d.HasMember("player") && d["player"].HasMember("curRoleId"))
                r.selectedAtSelection = d["player"]["curRoleId"].GetInt();
        }
    }
    return r;
}

std::string show(const faults::Settings& s) {
    std::string out = "{";
    for (const auto& [k, v] : s) out += k + ":" + v + " ";
    return out + "}";
}

// CPU seconds of the children waited for so far.
double childCpu() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int progressOf(const faults::Settings& s) { return faults::intOf(s, "CURR_ROLE", 0); }

TEST_F(KillStorm, NoKillLosesOrBreaksTheSettings) {
    const std::string script = recordTreatment();
    ASSERT_FALSE(script.empty());
    run_.harness.reset();
    testsupport::freshProcess();

    const std::filesystem::path dir = data_ / "storm";
    const std::filesystem::path data = dir / "data", settingsFile = data / "UserDefault.json";
    const std::filesystem::path trace = dir / "run.jsonl", scriptFile = dir / "treatment.txt";
    std::filesystem::create_directories(data);
    std::ofstream(scriptFile) << script;
    const std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", std::to_string(kSeed),
                                           "--data", data.string(), "--script", scriptFile.string(),
                                           "--trace", trace.string()};
    const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();

    // Settings-file creations (each write's temp file) are watched to kill inside a write.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, data.c_str(), IN_CREATE), 0);
    auto tempsCreated = [&] {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(watch, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + got;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len && std::string_view(e->name).rfind("UserDefault.json.tmp", 0) == 0) ++n;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return n;
    };

    // Run 0 is not killed: it measures the run and must unlock the next patient. Later runs play the
    // patient the previous one chose, so the unlock goes on while the script fits that patient.
    size_t fullBytes = 0;  // trace size of the last run that ended on its own
    int fullWrites = 0;    // and its settings writes (both vary with the saves)
    std::mt19937 rng(kStormSeed);
    faults::Settings before;
    int killedInWrite = 0, tempsLeft = 0, ranOut = 0;
    for (int run = 0; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " (storm seed " + std::to_string(kStormSeed) + ")");
        tempsCreated();
        // Half the kills come right inside a settings write, the rest at any point of the run.
        const bool inWrite = run > 0 && rng() % 2 == 0;
        const int nthWrite = fullWrites > 0 ? 1 + int(rng() % uint32_t(fullWrites)) : 0;
        // Anywhere in the run, a little more often early on: the sanitized runs are slow, and the
        // first screens write the most.
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        const size_t atBytes = size_t(double(fullBytes) * std::pow(u, 1.5));
        const auto extra = std::chrono::microseconds(rng() % (inWrite ? 300 : 20000));

        // A trace left by the previous run must not be taken for this one's.
        std::filesystem::remove(trace);
        const faults::Child child = faults::spawn(args, out, err);
        ASSERT_GT(child.pid, 0);
        bool killed = false;
        int status = 0, created = 0;
        for (;;) {
            if (::waitpid(child.pid, &status, WNOHANG) == child.pid) break;
            if (run > 0) {
                created += tempsCreated();
                std::error_code ec;
                const auto size = std::filesystem::file_size(trace, ec);
                if ((inWrite && created >= nthWrite) || (!inWrite && !ec && size >= atBytes)) {
                    const auto until = std::chrono::steady_clock::now() + extra;
                    while (std::chrono::steady_clock::now() < until) {
                    }
                    ::kill(child.pid, SIGKILL);
                    killed = true;
                    ::waitpid(child.pid, &status, 0);
                    break;
                }
            }
            pollfd p{watch, POLLIN, 0};
            ::poll(&p, 1, 1);
        }
        created += tempsCreated();
        if (!killed || !WIFSIGNALED(status)) {
            // It ended on its own (the kill came too late): then it must have ended well.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << faults::readFile(err);
            ranOut += run > 0;
        }
        killedInWrite += inWrite && killed;

        const std::vector<std::string> lines = faults::traceLines(trace);
        if (run == 0) std::printf("a whole run: %.2f s of CPU, %zu trace lines\n", childCpu(), lines.size());
        if (!killed) {
            fullBytes = std::filesystem::file_size(trace);
            fullWrites = replay(before, lines).writes;
        }
        std::string error;
        const std::optional<faults::Settings> after = faults::readSettings(settingsFile, error);
        ASSERT_TRUE(after.has_value()) << error;
        for (const auto& e : std::filesystem::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            ASSERT_EQ(name.find(".broken"), std::string::npos) << name;
            // A write of this run removed any older temp first: this one is the write the kill cut.
            tempsLeft += created > 0 && name.find(".tmp") != std::string::npos;
        }
        const Replay r = replay(before, lines);
        // The run read what the previous one left: the sound switch and the chosen patient.
        if (r.firstMusicMuted) {
            EXPECT_EQ(*r.firstMusicMuted, !faults::boolOf(before, "IS_SOUND_ON", true));
        }
        if (r.selectedAtSelection) {
            EXPECT_EQ(*r.selectedAtSelection, faults::intOf(before, "SEL_ROLE", 0));
        }
        // The file holds every write the trace shows, or all but a last one the kill cut off.
        const bool whole = *after == r.all, cut = r.lastMayBeCut && *after == r.beforeLast;
        ASSERT_TRUE(whole || cut) << "file " << show(*after) << "\nexpected " << show(r.all)
                                  << (r.lastMayBeCut ? "\nor " + show(r.beforeLast) : "");
        // Unlock progress never goes back, and every patient up to it stays unlocked.
        ASSERT_GE(progressOf(*after), progressOf(before));
        for (int p = 1; p <= progressOf(*after); ++p) ASSERT_FALSE(faults::boolOf(*after, kLockKeys[p], true)) << p;
        for (int p = 1; p < 6; ++p)
            if (!faults::boolOf(before, kLockKeys[p], true)) {
                ASSERT_FALSE(faults::boolOf(*after, kLockKeys[p], true)) << p;
            }
        if (run == 0) {
            ASSERT_GE(progressOf(*after), 1) << "the treatment does not unlock the next patient";
        }
        before = *after;
        if (HasFatalFailure()) return;
    }
    ::close(watch);
    std::printf("%d runs (%.0f s of CPU): %d killed inside a settings write (%d cut temp files left), %d ran to the end; "
                "unlock progress %d\n",
                kRuns, childCpu(), killedInWrite, tempsLeft, ranOut, progressOf(before));
    // Without kills inside writes the storm would not show the write is atomic.
    EXPECT_GT(killedInWrite, kRuns / 4);
}

}  // namespace
