// Game-screen benchmarks on headless GL (EGL surfaceless, Mesa llvmpipe), all figures in one run:
//  - main-thread CPU per frame on the lit game screen of the sandwich mode with every target of its
//    page and of the tooth layer, the patient reacting and the toothbrush dragged round the room,
//    against the 16.7 ms budget of 60 Hz and against the home screen's frame measured in the same run;
//  - draw calls and quads of that frame, batch breaks by reason;
//  - heap allocations (operator new) per frame in that steady state, with the drag and without.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <map>
#include <set>
#include <string>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "GUI/UIManager.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/TextureCache.h"
#include "eng/ui/ImageView.h"
#include "headless/Harness.h"
#include "../BenchSupport.h"
#include "support/GameReset.h"

// Every operator new of the process is counted; the counter is read around frames. These replace the
// global allocation functions, so freeing with free() what they took with malloc() is the match the
// compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<unsigned long> g_news{0};
}
void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 720, kHeight = 1280;

using benchsupport::threadCpuSeconds;

std::string dataDir() { return benchsupport::dataDir("game"); }

// A fresh game on its home screen.
std::unique_ptr<runner::Harness> bootGame() {
    auto h = benchsupport::bootGame(kWidth, kHeight, dataDir());
    while (!(Chomper::getInstance()->curSceneId == SCENE_HOME &&
             eng::Director::getInstance()->getRunningScene() == Chomper::getInstance()->curScene)) {
        h->frames(1);
    }
    h->frames(60);
    return h;
}

GameForm* gameForm() { return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME)); }

eng::Vec2 centreOf(eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// A mode's game screen (the sandwich by default), lit, the mouth shown, a tool held (the toothbrush
// by default).
GameForm* enterLitGame(runner::Harness& h, int mode = 0, int tool = ITEM_YASHUA) {
    EntityMgr::getInstance()->player->curModeId = mode;
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    h.frames(3);
    GameForm* f = gameForm();
    if (!f || !f->getLightOff()) {
        std::fprintf(stderr, "no game screen\n");
        std::exit(1);
    }
    h.tap(centreOf(f->getLightOff()));
    h.seconds(4);
    h.down(centreOf(f->tools()[tool].getPicture()));
    return f;
}

// The drag's path: a circle in the room above the mouth, clear of every target.
eng::Vec2 dragPoint(long frame) {
    const double a = double(frame) * 0.15;
    return eng::Vec2(float(320 + 120 * std::cos(a)), float(900 + 60 * std::sin(a)));
}

struct Figures {
    double homeMs = 0, gameMs = 0, gameNoDragMs = 0;
    double newsPerFrame = 0, newsPerFrameNoDrag = 0;
    eng::RenderStats stats;
    size_t targets = 0;
} g_fig;

void BM_HomeFrame(benchmark::State& state) {
    auto h = bootGame();
    double cpu = 0;
    long n = 0;
    for (auto _ : state) {
        const double c0 = threadCpuSeconds();
        h->frames(1);
        cpu += threadCpuSeconds() - c0;
        ++n;
    }
    g_fig.homeMs = cpu * 1000.0 / double(n);
    state.counters["cpu_ms"] = g_fig.homeMs;
}
BENCHMARK(BM_HomeFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

template <bool kDrag>
void gameFrames(benchmark::State& state, double& cpuMs, double& newsPerFrame) {
    auto h = bootGame();
    GameForm* f = enterLitGame(*h);
    long frame = 0;
    // Warm up: every cache and container the loop touches has grown to its size.
    for (; frame < 240; ++frame) {
        if (kDrag) h->move(dragPoint(frame));
        else h->frames(1);
        if (f->getPlayerControl() && f->getPlayerControl()->isReady()) f->getPlayerControl()->playRoleAnimation(ERoleExpression(2));
    }
    double cpu = 0;
    unsigned long news = 0;
    long n = 0;
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        if (f->getPlayerControl() && f->getPlayerControl()->isReady()) f->getPlayerControl()->playRoleAnimation(ERoleExpression(2));
        if (kDrag) dispatcher->queueTouch(eng::EventTouch::EventCode::MOVED, 0, dragPoint(frame));
        ++frame;
        const unsigned long a0 = g_news.load();
        const double c0 = threadCpuSeconds();
        h->frames(1);
        cpu += threadCpuSeconds() - c0;
        news += g_news.load() - a0;
        ++n;
    }
    cpuMs = cpu * 1000.0 / double(n);
    newsPerFrame = double(news) / double(n);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["budget_ratio"] = cpuMs / kBudgetMs;
    state.counters["news_per_frame"] = newsPerFrame;
    if (kDrag) {
        g_fig.stats = eng::Director::getInstance()->getRenderer()->getStats();
        g_fig.targets = 0;
        for (eng::Node* c : f->getMouth()->getChildren()) g_fig.targets += dynamic_cast<MonsterWidget*>(c) != nullptr;
    }
    h->up(dragPoint(frame));
    h.reset();
}

void BM_GameFrameDragging(benchmark::State& state) { gameFrames<true>(state, g_fig.gameMs, g_fig.newsPerFrame); }
BENCHMARK(BM_GameFrameDragging)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GameFrameHolding(benchmark::State& state) {
    gameFrames<false>(state, g_fig.gameNoDragMs, g_fig.newsPerFrameNoDrag);
}
BENCHMARK(BM_GameFrameHolding)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Each mode's screen with the water sprayer (bound in every mode) dragged round the room: frame CPU,
// draw calls, and the pixel memory of the textures its visible pictures are drawn from.
struct ModeFigures {
    double ms = 0;
    eng::RenderStats stats;
    size_t textureBytes = 0, textures = 0, targets = 0;
};
std::map<int, ModeFigures> g_modes;  // by mode id, for the modes measured

void visibleTextures(eng::Node* n, std::set<const eng::Texture2D*>& out) {
    if (!n->isVisible()) return;
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getTexture()) out.insert(s->getTexture());
    if (auto* v = dynamic_cast<eng::ui::ImageView*>(n); v && v->hasTexture()) {
        // A layout picture names its sheet frame or its own picture file.
        if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(v->getTextureName())) {
            if (f->getTexture()) out.insert(f->getTexture());
        } else if (eng::Texture2D* t = eng::TextureCache::getInstance()->getTextureForKey(v->getTextureName())) {
            out.insert(t);
        }
    }
    for (eng::Node* c : n->getChildren()) visibleTextures(c, out);
}

void BM_ModeFrame(benchmark::State& state) {
    const int mode = int(state.range(0));
    auto h = bootGame();
    GameForm* f = enterLitGame(*h, mode, ITEM_PENSHUIQI);
    long frame = 0;
    for (; frame < 240; ++frame) h->move(dragPoint(frame));
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    double cpu = 0;
    long n = 0;
    for (auto _ : state) {
        dispatcher->queueTouch(eng::EventTouch::EventCode::MOVED, 0, dragPoint(frame++));
        const double c0 = threadCpuSeconds();
        h->frames(1);
        cpu += threadCpuSeconds() - c0;
        ++n;
    }
    ModeFigures& m = g_modes[mode];
    m.ms = cpu * 1000.0 / double(n);
    m.stats = eng::Director::getInstance()->getRenderer()->getStats();
    std::set<const eng::Texture2D*> textures;
    visibleTextures(eng::Director::getInstance()->getRunningScene(), textures);
    m.textures = textures.size();
    m.textureBytes = 0;
    for (const eng::Texture2D* t : textures) m.textureBytes += size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
    for (eng::Node* c : f->getMouth()->getChildren()) m.targets += dynamic_cast<MonsterWidget*>(c) != nullptr;
    state.counters["cpu_ms"] = m.ms;
    state.counters["draw_calls"] = m.stats.drawCalls;
    state.counters["texture_mb"] = double(m.textureBytes) / (1024.0 * 1024.0);
    h->up(dragPoint(frame));
    h.reset();
}
BENCHMARK(BM_ModeFrame)->DenseRange(0, 5)->Iterations(300)->Unit(benchmark::kMicrosecond);

void printFigures() {
    std::printf("\n== Game-screen figures (%dx%d, headless GL, sandwich mode, lamp on) ==\n", kWidth, kHeight);
    std::printf("targets on the mouth: %zu (the sandwich page and the tooth layer)\n", g_fig.targets);
    std::printf("frame CPU (main thread), toothbrush dragged, patient reacting: %.3f ms = %.1f%% of 16.7 ms; "
                "%.2fx the home screen's %.3f ms; aim < 2 ms\n",
                g_fig.gameMs, 100 * g_fig.gameMs / kBudgetMs, g_fig.homeMs > 0 ? g_fig.gameMs / g_fig.homeMs : 0.0,
                g_fig.homeMs);
    std::printf("frame CPU, toothbrush held still: %.3f ms\n", g_fig.gameNoDragMs);
    std::printf("draw calls %u, quads %u; batch breaks: texture %u, program %u, blend %u, stencil %u, target %u; aim <= 40\n",
                g_fig.stats.drawCalls, g_fig.stats.quads, g_fig.stats.breaks[0], g_fig.stats.breaks[1],
                g_fig.stats.breaks[2], g_fig.stats.breaks[3], g_fig.stats.breaks[4]);
    std::printf("heap allocations per frame: %.2f dragging, %.2f held still; aim 0\n", g_fig.newsPerFrame,
                g_fig.newsPerFrameNoDrag);
    std::printf("\n== Each mode, water sprayer dragged (aim: CPU < 2 ms, draw calls <= 40) ==\n");
    for (const auto& [m, f] : g_modes) {
        std::printf("mode %d: frame CPU %.3f ms (%.1f%% of 16.7 ms), draw calls %u, quads %u, targets %zu, "
                    "textures drawn %zu = %.1f MB resident\n",
                    m, f.ms, 100 * f.ms / kBudgetMs, f.stats.drawCalls, f.stats.quads, f.targets, f.textures,
                    double(f.textureBytes) / (1024.0 * 1024.0));
    }
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::runGameBenchmarks(argc, argv, printFigures, dataDir()); }
