// Front-end benchmarks on headless GL (EGL surfaceless, Mesa llvmpipe), all figures in one run:
//  - start to an interactive home screen (launch, the loading screen's sheets, the home screen's
//    first frame), wall time and frames, against a baseline that only makes the surface and drops it;
//  - peak and current resident memory on the home screen and on the mode wheel, texture memory by sheet;
//  - main-thread CPU time per frame on the home screen and on the spinning wheel with every animation
//    running, against the 16.7 ms budget of 60 Hz.
// MOLAROO_BENCH_NULL_RENDERER=1 runs the same on the null renderer: the game's own memory without the
// GL driver's.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/NotificationCenter.h"
#include "eng/Platform.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"
#include "eng/ui/Button.h"
#include "headless/Harness.h"
#include "support/GameReset.h"
#include "support/NodeByName.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 720, kHeight = 1280;

std::string assets() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    return MOLAROO_BENCH_ASSETS;
}

std::string dataDir() {
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("molaroo_bench_front_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// kB of a /proc/self/status field (VmRSS, VmHWM).
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// A fresh game: singletons and caches gone, as in a new process.
void freshGame() {
    testsupport::freshProcess();
    eng::TextureCache::getInstance()->removeAllTextures();
}

std::unique_ptr<runner::Harness> bootGame() {
    freshGame();
    runner::Options o;
    o.surface = std::getenv("MOLAROO_BENCH_NULL_RENDERER") ? runner::SurfaceKind::Null : runner::SurfaceKind::GL;
    o.width = kWidth;
    o.height = kHeight;
    o.assetDir = assets();
    o.dataDir = dataDir();
    o.keepTrace = false;
    auto h = std::make_unique<runner::Harness>(o);
    std::string error;
    if (!h->boot([] { return std::make_unique<AppDelegate>(); }, error)) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        std::exit(1);
    }
    return h;
}

bool homeRunning() {
    return Chomper::getInstance()->curSceneId == SCENE_HOME &&
           eng::Director::getInstance()->getRunningScene() == Chomper::getInstance()->curScene &&
           UIManager::getInstance()->findForm(WINDOW_HOME) != nullptr;
}

struct Figures {
    double startWall = 0, baselineWall = 0;
    int startFrames = 0;
    long launchRssKb = 0, wheelIdleRssKb = 0;
    long homeHwmKb = 0, homeRssKb = 0, wheelHwmKb = 0, wheelRssKb = 0;
    std::vector<std::pair<std::string, size_t>> sheetBytes;
    size_t textureBytes = 0;
    double homeFrameMs = 0, wheelFrameMs = 0, homeWallMs = 0, wheelWallMs = 0;
} g_fig;

// One start: from nothing to the first frame drawn with the home screen running.
void BM_StartToInteractiveHome(benchmark::State& state) {
    std::vector<double> walls;
    int frames = 0;
    for (auto _ : state) {
        const double t0 = nowSeconds();
        auto h = bootGame();
        frames = 0;
        while (!homeRunning() && frames < 600) {
            h->frames(1);
            ++frames;
        }
        h->frames(1);  // the home screen's first frame on screen
        ++frames;
        walls.push_back(nowSeconds() - t0);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    std::sort(walls.begin(), walls.end());
    g_fig.startWall = walls[walls.size() / 2];
    g_fig.startFrames = frames;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToInteractiveHome)->Iterations(5)->Unit(benchmark::kMillisecond);

// The baseline: the same surface made and dropped, nothing else.
void BM_SurfaceOnly(benchmark::State& state) {
    std::vector<double> walls;
    for (auto _ : state) {
        const double t0 = nowSeconds();
        auto surface = eng::platform::createHeadlessSurface(kWidth, kHeight);
        if (!surface) state.SkipWithError("no headless surface");
        surface.reset();
        walls.push_back(nowSeconds() - t0);
    }
    std::sort(walls.begin(), walls.end());
    g_fig.baselineWall = walls[walls.size() / 2];
}
BENCHMARK(BM_SurfaceOnly)->Iterations(5)->Unit(benchmark::kMillisecond);

// Frames on a screen: main-thread CPU and wall time per frame.
template <class Setup, class Each>
void frameLoop(benchmark::State& state, Setup setup, Each each, double& cpuMs, double& wallMs) {
    auto h = bootGame();
    while (!homeRunning()) h->frames(1);
    setup(*h);
    h->frames(120);  // appearing animations done, idle loops running
    double cpu = 0, wall = 0;
    long n = 0;
    for (auto _ : state) {
        each(*h);
        const double c0 = threadCpuSeconds(), w0 = nowSeconds();
        h->frames(1);
        cpu += threadCpuSeconds() - c0;
        wall += nowSeconds() - w0;
        ++n;
    }
    cpuMs = cpu * 1000.0 / double(n);
    wallMs = wall * 1000.0 / double(n);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["budget_ratio"] = cpuMs / kBudgetMs;
    h.reset();
}

void BM_HomeFrame(benchmark::State& state) {
    frameLoop(
        state, [](runner::Harness&) {}, [](runner::Harness&) {}, g_fig.homeFrameMs, g_fig.homeWallMs);
}
BENCHMARK(BM_HomeFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_WheelFrame(benchmark::State& state) {
    frameLoop(
        state,
        [](runner::Harness& h) {
            Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
            h.frames(2);
        },
        [](runner::Harness&) {
            // Keep the wheel spinning: a new spin whenever the last one has stopped.
            auto* m = dynamic_cast<ModeSelectForm*>(UIManager::getInstance()->findForm(WINDOW_MODE_SELECT));
            auto* start = testsupport::nodeNamed<eng::ui::Button>(m, "Button_start");
            if (start && start->isTouchEnabled()) m->spinProcess();
        },
        g_fig.wheelFrameMs, g_fig.wheelWallMs);
}
BENCHMARK(BM_WheelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Resident memory on the home screen (every sheet loaded) and on the wheel, texture memory by sheet.
void measureMemory() {
    auto h = bootGame();
    g_fig.launchRssKb = statusKb("VmRSS");
    while (!homeRunning()) h->frames(1);
    h->frames(60);
    g_fig.homeRssKb = statusKb("VmRSS");
    g_fig.homeHwmKb = statusKb("VmHWM");
    Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
    h->frames(60);
    g_fig.wheelIdleRssKb = statusKb("VmRSS");
    if (auto* m = dynamic_cast<ModeSelectForm*>(UIManager::getInstance()->findForm(WINDOW_MODE_SELECT))) m->spinProcess();
    h->frames(240);
    g_fig.wheelRssKb = statusKb("VmRSS");
    g_fig.wheelHwmKb = statusKb("VmHWM");

    // Each sheet's pages: NAME.png, then NAME-1.png, NAME-2.png, ...
    std::vector<std::string> sheets{"picture/background02.plist"};
    if (const rapidjson::Value* gather = ConfigDataCenter::getInstance()->gather(); gather && gather->IsArray()) {
        for (const auto& e : gather->GetArray()) {
            if (!e.IsObject() || !e.HasMember("File") || !e["File"].IsString()) continue;
            std::string s = e["File"].GetString();
            if (std::find(sheets.begin(), sheets.end(), s) == sheets.end()) sheets.push_back(s);
        }
    }
    auto* files = eng::FileUtils::getInstance();
    auto* cache = eng::TextureCache::getInstance();
    size_t counted = 0;
    for (const auto& sheet : sheets) {
        const std::string base = sheet.substr(0, sheet.size() - 6);
        size_t bytes = 0;
        for (int page = 0; page < 16; ++page) {
            std::string png = base;
            if (page) png.append("-").append(std::to_string(page));
            png.append(".png");
            std::string full = files->fullPathForFilename(png);
            if (full.empty()) continue;
            if (auto* t = cache->getTextureForKey(full)) bytes += size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
        }
        counted += bytes;
        g_fig.sheetBytes.emplace_back(sheet, bytes);
    }
    g_fig.textureBytes = cache->getTotalBytes();
    g_fig.sheetBytes.emplace_back("(other pictures: skeleton atlases, armatures, particles)",
                                  g_fig.textureBytes > counted ? g_fig.textureBytes - counted : 0);
    h.reset();
}

void printFigures() {
    auto mb = [](double kb) { return kb / 1024.0; };
    std::printf("\n== Front-end figures (%dx%d, headless GL) ==\n", kWidth, kHeight);
    std::printf("start to interactive home: %.1f ms wall, %d frames; surface-only baseline %.1f ms; ratio %.2f\n",
                g_fig.startWall * 1000, g_fig.startFrames, g_fig.baselineWall * 1000,
                g_fig.baselineWall > 0 ? g_fig.startWall / g_fig.baselineWall : 0.0);
    std::printf("resident memory: home %.1f MB (peak %.1f MB), wheel %.1f MB (peak %.1f MB); aim < 150 MB\n",
                mb(g_fig.homeRssKb), mb(g_fig.homeHwmKb), mb(g_fig.wheelRssKb), mb(g_fig.wheelHwmKb));
    std::printf("  of which: after launch (surface and GL driver, nothing loaded) %.1f MB; wheel before its first spin %.1f MB\n",
                mb(g_fig.launchRssKb), mb(g_fig.wheelIdleRssKb));
    std::printf("texture memory: %.2f MB in all\n", double(g_fig.textureBytes) / (1 << 20));
    for (const auto& [sheet, bytes] : g_fig.sheetBytes) std::printf("  %-58s %8.2f MB\n", sheet.c_str(), double(bytes) / (1 << 20));
    std::printf("frame CPU (main thread): home %.3f ms (%.1f%% of 16.7 ms), wheel %.3f ms (%.1f%%); aim < 2 ms\n",
                g_fig.homeFrameMs, 100 * g_fig.homeFrameMs / kBudgetMs, g_fig.wheelFrameMs,
                100 * g_fig.wheelFrameMs / kBudgetMs);
    std::printf("frame wall (incl. llvmpipe drawing): home %.3f ms, wheel %.3f ms\n", g_fig.homeWallMs, g_fig.wheelWallMs);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    measureMemory();  // first, so the peaks are those of the screens and not of the timing loops
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFigures();
    std::filesystem::remove_all(dataDir());
    return 0;
}
