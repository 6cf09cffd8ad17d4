// Front-end benchmarks on headless GL (EGL surfaceless, Mesa llvmpipe), all figures in one run:
//  - start to an interactive home screen (launch, the loading screen's sheets, the home screen's
//    first frame), wall time and frames, against a baseline that only makes the surface and drops it;
//  - the worst loading frame;
//  - on a tour of the front end (home, patient selection, the spinning wheel, the game scene): resident
//    memory, the renderer's resident texture memory and the worst frame of each screen's entry;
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
#include "eng/Renderer.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"
#include "eng/ui/Button.h"
#include "headless/Harness.h"
#include "../BenchSupport.h"
#include "support/GameReset.h"
#include "support/NodeByName.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// The surface size: 720x1280, or MOLAROO_BENCH_SIZE=WxH (e.g. 1080x2340).
int g_width = 720, g_height = 1280;

using benchsupport::assets;
using benchsupport::freshGame;
using benchsupport::nowSeconds;
using benchsupport::threadCpuSeconds;

std::string dataDir() { return benchsupport::dataDir("front"); }

using benchsupport::statusKb;

std::unique_ptr<runner::Harness> bootGame() { return benchsupport::bootGame(g_width, g_height, dataDir()); }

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
        auto surface = eng::platform::createHeadlessSurface(g_width, g_height);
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

// One front-end screen on the tour: its resident memory, the renderer's texture memory, and the
// worst frame of its entry (the scene request, made between frames, counts into the frame after it).
struct Screen {
    const char* name;
    long rssKb = 0;
    size_t textureBytes = 0;
    uint32_t textures = 0;
    double entryCpuMs = 0, entryWallMs = 0;
};
std::vector<Screen> g_screens;
long g_peakKb = 0;
double g_loadingWorstMs = 0, g_launchMs = 0;

// Frames of one entry, measured one by one; the request itself counts into the first.
void enter(runner::Harness& h, Screen& s, ESceneID id) {
    double c0 = threadCpuSeconds(), w0 = nowSeconds();
    Chomper::getInstance()->onStatusChanged(id);
    for (int f = 0; f < 6; ++f) {
        h.frames(1);
        const double c1 = threadCpuSeconds(), w1 = nowSeconds();
        s.entryCpuMs = std::max(s.entryCpuMs, (c1 - c0) * 1000);
        s.entryWallMs = std::max(s.entryWallMs, (w1 - w0) * 1000);
        c0 = c1;
        w0 = w1;
    }
}

// A screen's stay: `frames` frames and at least a second of wall time, about the least a child spends
// on a screen (the worker decodes the next screens' sheets meanwhile, as it would in play).
void settle(runner::Harness& h, Screen& s, int frames) {
    const double until = nowSeconds() + 1.0;
    h.frames(frames);
    while (nowSeconds() < until) h.frames(1);
    s.rssKb = statusKb("VmRSS");
    const eng::TextureMemory m = eng::Director::getInstance()->getRenderer()->getTextureMemory();
    s.textureBytes = m.bytes;
    s.textures = m.textures;
}

// The tour: home, patient selection, the wheel (spinning), the game scene.
void measureMemory() {
    const double t0 = nowSeconds();
    auto h = bootGame();
    g_fig.launchRssKb = statusKb("VmRSS");
    double w0 = nowSeconds();
    g_launchMs = (w0 - t0) * 1000;
    while (!homeRunning()) {
        h->frames(1);
        const double w1 = nowSeconds();
        g_loadingWorstMs = std::max(g_loadingWorstMs, (w1 - w0) * 1000);
        w0 = w1;
    }
    Screen home{"home"}, select{"patient selection"}, wheel{"mode wheel (spinning)"}, game{"game scene"};
    settle(*h, home, 60);
    g_fig.homeRssKb = home.rssKb;
    g_fig.homeHwmKb = statusKb("VmHWM");
    enter(*h, select, SCENE_SELECT);
    settle(*h, select, 60);
    enter(*h, wheel, SCENE_MODE_SELECT);
    h->frames(60);
    g_fig.wheelIdleRssKb = statusKb("VmRSS");
    if (auto* m = dynamic_cast<ModeSelectForm*>(UIManager::getInstance()->findForm(WINDOW_MODE_SELECT))) m->spinProcess();
    settle(*h, wheel, 240);
    g_fig.wheelRssKb = wheel.rssKb;
    g_fig.wheelHwmKb = statusKb("VmHWM");
    enter(*h, game, SCENE_GAME);
    settle(*h, game, 60);
    g_peakKb = statusKb("VmHWM");
    g_screens = {home, select, wheel, game};

    // Texture memory by sheet, as the sheets are now (the game scene's).
    g_fig.textureBytes = eng::TextureCache::getInstance()->getTotalBytes();
    g_fig.sheetBytes = benchsupport::sheetTextureBytes();
    h.reset();
}

void printFigures() {
    auto mb = [](double kb) { return kb / 1024.0; };
    std::printf("\n== Front-end figures (%dx%d, %s) ==\n", g_width, g_height,
                std::getenv("MOLAROO_BENCH_NULL_RENDERER") ? "null renderer" : "headless GL");
    std::printf("start to interactive home: %.1f ms wall, %d frames; surface-only baseline %.1f ms; ratio %.2f; aim 350 ms\n",
                g_fig.startWall * 1000, g_fig.startFrames, g_fig.baselineWall * 1000,
                g_fig.baselineWall > 0 ? g_fig.startWall / g_fig.baselineWall : 0.0);
    std::printf("launch step (surface, GL driver, the loading screen made with its own sheet): %.1f ms\n", g_launchMs);
    std::printf("worst loading frame: %.1f ms (up to the home screen's first frame); aim 50 ms\n", g_loadingWorstMs);
    std::printf("after launch (surface and GL driver, the loading sheet): %.1f MB\n", mb(g_fig.launchRssKb));
    std::printf("%-24s %10s %14s %9s %16s %16s\n", "screen", "RSS MB", "texture MB", "textures", "entry CPU ms", "entry wall ms");
    for (const Screen& s : g_screens)
        std::printf("%-24s %10.1f %14.2f %9u %16.2f %16.2f\n", s.name, mb(s.rssKb), double(s.textureBytes) / (1 << 20),
                    s.textures, s.entryCpuMs, s.entryWallMs);
    std::printf("peak resident memory over the tour: %.1f MB; aims: textures <= 40 MB a screen, peak <= 150 MB (GL), "
                "<= 80 MB (null), entry frames <= 16.7 ms CPU\n", mb(g_peakKb));
    std::printf("texture memory held by the texture cache at the end: %.2f MB\n", double(g_fig.textureBytes) / (1 << 20));
    for (const auto& [sheet, bytes] : g_fig.sheetBytes) std::printf("  %-58s %8.2f MB\n", sheet.c_str(), double(bytes) / (1 << 20));
    std::printf("frame CPU (main thread): home %.3f ms (%.1f%% of 16.7 ms), wheel %.3f ms (%.1f%%); aim < 2 ms\n",
                g_fig.homeFrameMs, 100 * g_fig.homeFrameMs / kBudgetMs, g_fig.wheelFrameMs,
                100 * g_fig.wheelFrameMs / kBudgetMs);
    std::printf("frame wall (incl. llvmpipe drawing): home %.3f ms, wheel %.3f ms\n", g_fig.homeWallMs, g_fig.wheelWallMs);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* size = std::getenv("MOLAROO_BENCH_SIZE")) std::sscanf(size, "%dx%d", &g_width, &g_height);
    measureMemory();  // first, so the peaks are those of the screens and not of the timing loops
    return benchsupport::runGameBenchmarks(argc, argv, printFigures, dataDir());
}
