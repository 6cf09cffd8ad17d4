// One whole treatment played by its real route, in real time, on headless GL and on the null
// renderer: every screen and popup as a child reaches it (start sign, carousel, wheel, game screen,
// inner view, pickers, drawing and its pickers, photo, well done, back to the selection).
//
// The route is the autoplayer's (molaroo_autoplay --keep: its script and seed), replayed through the
// runner's script at the fixed 1/60 s game step while every frame is paced to 1/60 s of wall time,
// so the decoding worker has the time it has in play. Per screen (the top-most open form, from the
// trace's form events):
//  - the worst main-thread frame of its entry (CPU, the frame it opens and the 30 after) and the
//    worst of its whole stay (a photo being saved is a frame of the photo screen);
//  - the steady frame: the median main-thread CPU after the entry;
//  - draw calls (most), resident textures (most after the entry, `textureBytes`);
//  - peak resident memory while it is on top (VmHWM, reset when it opens);
// the wall time from the process's start to the end of the home screen's first frame (an
// interactive home),
// and, measured in the same run, the peak resident memory and the start time of a program that only
// makes the GL surface. Renderers alternate round by round; figures are medians over the rounds.
//
//   build/release/bench/bench_route [--rounds N (default 5)] [--renderers gl,null]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "App/AppDelegate.h"
#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Renderer.h"
#include "eng/SpriteFrameCache.h"
#include "headless/Harness.h"
#include "headless/Script.h"

#include "../BenchSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using benchsupport::nowSeconds;
using benchsupport::statusKb;
using benchsupport::threadCpuSeconds;

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kEntryFrames = 31;  // the opening frame and the half second after it
constexpr const char* kStartRow = "#start";  // a replay's row of its start to an interactive home
double g_processStart = 0;  // wall time at main's entry
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kPatient = 1, kMode = 0;
constexpr const char* kSeed = "11";  // the autoplayer's seed for patient 1, mode 0

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "route: %s\n", why.c_str());
    std::exit(1);
}

// What one screen's stay measured.
struct Stay {
    std::string screen;  // "DrawForm", a second stay "SelectForm 2"
    bool opened = false;  // began with the form opening (not a form above it closing)
    int64_t first = 0;
    std::vector<double> cpu;  // ms, a frame each
    double draws = 0, textures = 0, hwmKb = 0;
    double decodedHere = 0;  // sheets decoded on the main thread while it was on top
};

// ---- the child: one replay ----

struct Replay {
    std::vector<Stay> stays;
    std::vector<std::string> open;  // form names, in opening order
    std::map<std::string, int> seen;
    int64_t frame = 0;
    double lastCpu = 0, start = 0;
    double homeMs = -1;  // start to the end of the home screen's first frame
    int64_t homeFrames = 0;
    uint64_t lastDecoded = 0;
    bool pendingChange = false, pendingOpen = false;

    std::string top() const { return open.empty() ? "(none)" : open.back(); }

    void onTrace(std::string_view line) {
        if (line.find("\"ev\":\"form\"") == std::string_view::npos) return;
        rapidjson::Document d;
        d.Parse(line.data(), line.size());
        if (!d.IsObject() || !d.HasMember("op") || !d.HasMember("name")) return;
        const std::string op = d["op"].GetString(), name = d["name"].GetString();
        const std::string before = top();
        if (op == "open") {
            open.push_back(name);
            pendingOpen = true;
        } else if (auto it = std::find(open.rbegin(), open.rend(), name); it != open.rend()) {
            open.erase(std::next(it).base());
        }
        if (top() != before) pendingChange = true;
    }

    void beginStay(bool opened) {
        if (!stays.empty()) stays.back().hwmKb = double(statusKb("VmHWM"));
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident memory starts again here
        Stay s;
        const std::string name = top();
        const int n = ++seen[name];
        s.screen = n == 1 ? name : name + " " + std::to_string(n);
        s.opened = opened;
        s.first = frame;
        stays.push_back(std::move(s));
    }

    // After every frame: its CPU joins the stay it belongs to; then the wall clock is waited for.
    void onFrame() {
        const double cpu = threadCpuSeconds();
        if (pendingChange) {
            beginStay(pendingOpen);
            pendingChange = pendingOpen = false;
        }
        pendingOpen = false;
        Stay& s = stays.back();
        s.cpu.push_back((cpu - lastCpu) * 1000);
        const uint64_t decoded = eng::SpriteFrameCache::getInstance()->getDecodeCounts().onCaller;
        s.decodedHere += double(decoded - lastDecoded);
        lastDecoded = decoded;
        eng::Renderer* r = eng::Director::getInstance()->getRenderer();
        if (r && frame - s.first >= 2) {
            s.draws = std::max(s.draws, double(r->getStats().drawCalls));
            s.textures = std::max(s.textures, double(r->getTextureMemory().bytes));
        }
        ++frame;
        if (homeMs < 0 && top() == "HomeForm") {
            homeMs = (nowSeconds() - g_processStart) * 1000;
            homeFrames = frame;
        }
        const double due = start + double(frame) * kFrame;
        if (const double now = nowSeconds(); due > now) {
            timespec t{};
            const double wait = due - now;
            t.tv_sec = time_t(wait);
            t.tv_nsec = long((wait - double(t.tv_sec)) * 1e9);
            nanosleep(&t, nullptr);
        }
        lastCpu = threadCpuSeconds();
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int runChild(const std::string& scriptFile, bool null, const std::string& out) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    runner::ScriptError error;
    auto commands = runner::parseScript(text.str(), error);
    if (!commands) fail("the route's script: " + error.text());
    const fs::path data = fs::temp_directory_path() / ("molaroo_route_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    {
        // The autoplayer's prepared save: the first patient unlocked and chosen.
        std::ofstream save(data / "UserDefault.json");
        save << "{\"IS_BOY_LOCK\":false,\"IS_GIRL_LOCK\":true,\"IS_MAN_LOCK\":true,\"IS_NEGRO_LOCK\":true,"
                "\"IS_WARITER_LOCK\":true,\"IS_WOMAN_LOCK\":true,\"CURR_ROLE\":0,\"SEL_ROLE\":0}\n";
    }
    benchsupport::freshGame();
    Replay replay;
    runner::Options o;
    o.surface = null ? runner::SurfaceKind::Null : runner::SurfaceKind::GL;
    o.width = kWidth;
    o.height = kHeight;
    o.assetDir = benchsupport::assets();
    o.dataDir = data.string() + "/";
    o.seed = std::strtoull(kSeed, nullptr, 10);
    o.keepTrace = false;
    o.onTraceLine = [&replay](std::string_view line) { replay.onTrace(line); };
    o.onFrame = [&replay] { replay.onFrame(); };
    {
        runner::Harness h(o);
        std::string why;
        replay.start = nowSeconds();
        replay.lastCpu = threadCpuSeconds();
        replay.beginStay(false);
        if (!h.boot([] { return std::make_unique<AppDelegate>(); }, why)) fail("boot: " + why);
        if (!runner::runScript(h, *commands, error)) fail("the route stopped: " + error.text());
        replay.stays.back().hwmKb = double(statusKb("VmHWM"));
    }
    fs::remove_all(data);
    std::ofstream o2(out);
    for (const Stay& s : replay.stays) {
        if (s.cpu.empty()) continue;
        const size_t entry = std::min(s.cpu.size(), size_t(kEntryFrames));
        std::vector<double> steady(s.cpu.begin() + long(entry), s.cpu.end());
        o2 << s.screen << '\t' << (s.opened ? *std::max_element(s.cpu.begin(), s.cpu.begin() + long(entry)) : -1.0) << '\t'
           << *std::max_element(s.cpu.begin(), s.cpu.end()) << '\t' << median(steady.empty() ? s.cpu : steady) << '\t'
           << s.draws << '\t' << s.textures << '\t' << s.hwmKb << '\t' << s.decodedHere << '\n';
    }
    o2 << kStartRow << '\t' << replay.homeMs << '\t' << double(replay.homeFrames) << '\n';
    return o2 ? 0 : 1;
}

// The surface alone: made, one frame presented, gone; the driver reads the peak resident memory and
// the time it took.
int runSurface(const std::string& out) {
    auto surface = eng::platform::createHeadlessSurface(kWidth, kHeight);
    if (!surface) fail("no headless surface");
    surface->present();
    const double ms = (nowSeconds() - g_processStart) * 1000;
    if (!out.empty()) std::ofstream(out) << ms << '\n';
    return 0;
}

// ---- the driver ----

struct Figures {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::vector<double>>> rows;  // screen -> rounds -> columns
    std::vector<double> startMs, startFrames;                        // a value each round
};

long spawnSelf(const std::vector<std::string>& extra, const char* renderer = nullptr) {
    std::vector<std::string> args = {"bench_route"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    (void)renderer;
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

bool readRun(const std::string& file, Figures& f) {
    std::ifstream in(file);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string name;
        std::getline(s, name, '\t');
        std::vector<double> cols;
        for (double v; s >> v;) cols.push_back(v);
        if (name == kStartRow && cols.size() == 2) {
            f.startMs.push_back(cols[0]);
            f.startFrames.push_back(cols[1]);
            continue;
        }
        if (cols.size() != 7) continue;
        if (!f.rows.count(name)) f.order.push_back(name);
        f.rows[name].push_back(cols);
        any = true;
    }
    return any;
}

double col(const Figures& f, const std::string& screen, size_t c) {
    std::vector<double> v;
    auto it = f.rows.find(screen);
    if (it == f.rows.end()) return -1;
    for (const auto& round : it->second) v.push_back(round[c]);
    return median(v);
}

std::string makeScript(const fs::path& work) {
    const std::string keep = (work / "autoplay").string();
    std::vector<std::string> args = {MOLAROO_AUTOPLAY, "--patient", std::to_string(kPatient), "--mode",
                                     std::to_string(kMode), "--keep", keep};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, MOLAROO_AUTOPLAY, nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the autoplayer could not play the route");
    return keep + "/script.txt";
}

int runDriver(int rounds, const std::vector<std::string>& renderers, std::string script) {
    const fs::path work = fs::temp_directory_path() / ("molaroo_route_driver_" + std::to_string(::getpid()));
    fs::create_directories(work);
    if (script.empty()) script = makeScript(work);
    Figures gl, nul;
    std::vector<double> surfaceKb, surfaceMs, glKb, nullKb;
    const bool withGl = std::find(renderers.begin(), renderers.end(), "gl") != renderers.end();
    const bool withNull = std::find(renderers.begin(), renderers.end(), "null") != renderers.end();
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool null = (k == 1) != (r % 2 == 1);  // alternate which goes first
            if (null ? !withNull : !withGl) continue;
            const std::string out = (work / ("run_" + std::to_string(r) + (null ? "_null" : "_gl"))).string();
            const long peak = spawnSelf({"--child", script, "--renderer", null ? "null" : "gl", "--out", out});
            if (peak < 0 || !readRun(out, null ? nul : gl)) fail(std::string("a replay on ") + (null ? "null" : "GL") + " failed");
            (null ? nullKb : glKb).push_back(double(peak));
        }
        if (withGl) {
            const std::string out = (work / ("surface_" + std::to_string(r))).string();
            const long peak = spawnSelf({"--surface", "--out", out});
            if (peak < 0) fail("the surface-only program failed");
            surfaceKb.push_back(double(peak));
            double ms = 0;
            if (std::ifstream(out) >> ms) surfaceMs.push_back(ms);
        }
    }
    fs::remove_all(work);
    const double surface = median(surfaceKb);
    std::printf("\n# One treatment by its real route in real time (%dx%d, patient %d, mode %d, %d round%s, medians)\n\n", kWidth,
                kHeight, kPatient, kMode, rounds, rounds == 1 ? "" : "s");
    if (withGl)
        std::printf("Surface-only program: peak RSS %.0f MB. Whole run: peak RSS %.0f MB on GL, %.0f MB on null.\n\n",
                    surface / 1024, median(glKb) / 1024, median(nullKb) / 1024);
    std::printf("| screen | worst entry frame GL / null | worst frame on it GL / null | steady frame GL / null | draw calls | textures | "
                "peak RSS null | peak RSS GL above the surface | sheets decoded on the main thread |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    const Figures& any = withGl ? gl : nul;
    auto ms = [](double v) {
        char b[32];
        if (v < 0) return std::string("–");
        std::snprintf(b, sizeof b, v > kBudgetMs ? "**%.1f**" : "%.1f", v);
        return std::string(b);
    };
    for (const std::string& s : any.order) {
        const double tex = col(any, s, 4) / (1024.0 * 1024.0);
        std::printf("| %s | %s / %s | %s / %s | %.2f / %.2f | %.0f | %s%.1f MB%s | %.0f MB | %.0f MB | %.0f |\n", s.c_str(),
                    ms(col(gl, s, 0)).c_str(), ms(col(nul, s, 0)).c_str(), ms(col(gl, s, 1)).c_str(), ms(col(nul, s, 1)).c_str(),
                    col(gl, s, 2), col(nul, s, 2), col(any, s, 3), tex > 40 ? "**" : "", tex, tex > 40 ? "**" : "",
                    col(nul, s, 5) / 1024, withGl ? (col(gl, s, 5) - surface) / 1024 : 0.0, col(any, s, 6));
    }
    std::printf("\nFrames in ms of main-thread CPU; bold: over 16.7 ms or 40 MB.\n\n");
    std::printf("| start to an interactive home (wall, to the end of its first frame) | GL | null |\n|---|---:|---:|\n");
    std::printf("| the game | %.0f ms, %.0f frames | %.0f ms, %.0f frames |\n", median(gl.startMs), median(gl.startFrames),
                median(nul.startMs), median(nul.startFrames));
    if (withGl && !surfaceMs.empty())
        std::printf("| making the surface alone | %.1f ms (the game: %.1fx) | – |\n", median(surfaceMs),
                    median(gl.startMs) / std::max(median(surfaceMs), 0.001));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    g_processStart = nowSeconds();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string child, out, script, renderer = "gl", renderers = "gl,null";
    int rounds = 5;
    bool surface = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--surface") surface = true;
        else if (a == "--child" && more) child = argv[++i];
        else if (a == "--out" && more) out = argv[++i];
        else if (a == "--renderer" && more) renderer = argv[++i];
        else if (a == "--renderers" && more) renderers = argv[++i];
        else if (a == "--script" && more) script = argv[++i];
        else if (a == "--rounds" && more) rounds = std::max(1, std::atoi(argv[++i]));
        else fail("unknown option " + a);
    }
    if (surface) return runSurface(out);
    if (!child.empty()) return runChild(child, renderer == "null", out);
    return runDriver(rounds, benchsupport::splitCommas(renderers), script);
}
