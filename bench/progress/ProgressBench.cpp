// Inner tooth view and picker benchmarks on headless GL (EGL surfaceless, Mesa llvmpipe):
//  - main-thread CPU per frame and draw calls of the inner tooth view with the lens dragged round in
//    a circle (the stencil hole moves every frame) and, in a second run, the light gun held on the
//    germ family under the lens; against the 16.7 ms budget and the lit game screen's frame;
//  - main-thread CPU per frame of the colour and the pattern picker with every entry while the grid
//    scrolls up and down every frame (the slider following).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Shared/ScrollViewSelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/NotificationCenter.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/ui/ImageView.h"
#include "headless/Harness.h"

#include "../BenchSupport.h"

namespace {

// At 60 Hz a frame may take 1000 / 60 = 16.67 ms; the budget ratios and the printed percentages
// divide by this.
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 720, kHeight = 1280;

// Half the content size is the middle in the node's own space. The harness takes touches in world
// space, so the point is converted before it is handed to tap, down or drag.
eng::Vec2 centreOf(eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// The lit game screen of the sandwich mode, past the ad overlay's first seconds.
std::unique_ptr<runner::Harness> bootLitGame() {
    auto h = benchsupport::bootGame(kWidth, kHeight, benchsupport::dataDir("progress"));
    while (!(Chomper::getInstance()->curSceneId == SCENE_HOME &&
             eng::Director::getInstance()->getRunningScene() == Chomper::getInstance()->curScene)) {
        h->frames(1);
    }
    EntityMgr::getInstance()->player->curModeId = 0;
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    h->frames(3);
    auto* f = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
    if (!f || !f->getLightOff()) {
        std::fprintf(stderr, "no game screen\n");
        std::exit(1);
    }
    h->tap(centreOf(f->getLightOff()));
    h->seconds(6);
    return h;
}

InsideForm* openInner(runner::Harness& h) {
    eng::NotificationCenter::getInstance()->postNotification(notify::kInsideFormOpen);
    h.frames(2);
    auto* v = dynamic_cast<InsideForm*>(UIManager::getInstance()->findForm(WINDOW_INSIDE));
    if (!v || !v->getLens()) {
        std::fprintf(stderr, "no inner view\n");
        std::exit(1);
    }
    return v;
}

// Each benchmark fills in its own fields and printFigures reads them at the end. A benchmark that
// did not run leaves its zeros, and gameMs is the divisor of every ratio printed.
struct Figures {
    double gameMs = 0, lensMs = 0, toolMs = 0, yanseMs = 0, tuanMs = 0;
    eng::RenderStats gameStats, lensStats, toolStats;
    size_t yanseEntries = 0, tuanEntries = 0;
} g_fig;

// Runs the measured frames: before() is called ahead of each one, outside the measurement.
template <class F>
double measure(benchmark::State& state, runner::Harness& h, F&& before) {
    double cpu = 0;
    long n = 0;
    for (auto _ : state) {
        // n starts at 0 and grows by one a frame, so with 600 iterations before() sees 0 to 599.
        // It runs ahead of the clock reading, so only the frame it prepares is counted in cpu_ms.
        before(n);
        const double c0 = benchsupport::threadCpuSeconds();
        h.frames(1);
        cpu += benchsupport::threadCpuSeconds() - c0;
        ++n;
    }
    // The sum is in seconds: 1.2 s over 600 frames gives 2.0 ms a frame and a budget ratio of
    // 0.12. At least one iteration is needed for the division.
    const double ms = cpu * 1000.0 / double(n);
    state.counters["cpu_ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
    return ms;
}

void BM_LitGameFrame(benchmark::State& state) {
    auto h = bootLitGame();
    g_fig.gameMs = measure(state, *h, [](long) {});
    // Read once after the loop, so the printed draw calls are a single reading and not an average
    // over the 600 frames.
    g_fig.gameStats = eng::Director::getInstance()->getRenderer()->getStats();
}
BENCHMARK(BM_LitGameFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_InnerViewLensMoving(benchmark::State& state) {
    auto h = bootLitGame();
    InsideForm* v = openInner(*h);
    // The centre is taken once, before the lens is touched. The path is built round this fixed
    // point, because asking the lens again while it moves would make the circle drift.
    const eng::Vec2 c = centreOf(v->getLens());
    // The path is an ellipse 110 wide and 150 high to each side of c. At 0.05 radians a step one
    // turn takes about 126 frames, a little over two seconds at 60 Hz.
    auto at = [c](long k) { return c + eng::Vec2(float(110 * std::cos(k * 0.05)), float(150 * std::sin(k * 0.05))); };
    h->down(c);
    for (long k = 0; k < 120; ++k) h->move(at(k));
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // The loop goes on where the 120 warm-up steps stopped, from at(119) to at(120), so the lens
    // makes no jump. The touch is only queued here, which leaves handling it to the measured
    // frame.
    g_fig.lensMs = measure(state, *h, [&](long k) { dispatcher->queueTouch(eng::EventTouch::EventCode::MOVED, 0, at(k + 120)); });
    g_fig.lensStats = eng::Director::getInstance()->getRenderer()->getStats();
    h->up(at(0));
}
BENCHMARK(BM_InnerViewLensMoving)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_InnerViewLightGunAtWork(benchmark::State& state) {
    auto h = bootLitGame();
    InsideForm* v = openInner(*h);
    // The lens over the germ family, then the light gun held over the middle germ.
    MonsterWidget* germ = nullptr;
    for (MonsterWidget* m : v->getTargets())
        if (m->getRecord() && m->getRecord()->id == 57) germ = m;
    if (!germ) {
        std::fprintf(stderr, "no germ\n");
        std::exit(1);
    }
    const eng::Vec2 spot = germ->getParent()->convertToWorldSpace(germ->getPosition());
    h->drag(centreOf(v->getLens()), spot, 0.3);
    const eng::Vec2 grab = centreOf(v->tools()[ITEM_GUANNENGQIANG].getPicture());
    h->down(grab);
    for (int i = 1; i <= 30; ++i) h->move(grab + (spot - eng::Vec2(0, 65) - grab) * (float(i) / 30.0f));
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    g_fig.toolMs = measure(state, *h, [&](long k) {
        dispatcher->queueTouch(eng::EventTouch::EventCode::MOVED, 0, spot - eng::Vec2(float(k % 2), 65));
    });
    g_fig.toolStats = eng::Director::getInstance()->getRenderer()->getStats();
    h->up(spot);
}
BENCHMARK(BM_InnerViewLightGunAtWork)->Iterations(600)->Unit(benchmark::kMicrosecond);

template <bool kColours>
void pickerFrames(benchmark::State& state, double& ms, size_t& entries) {
    auto h = bootLitGame();
    // The template flag picks the form; from here on both pickers are handled through their common
    // ScrollViewSelectForm type.
    Form* made = kColours ? UIFactory::getInstance()->showYanseSelectForm() : UIFactory::getInstance()->showTuanSelectForm();
    auto* picker = dynamic_cast<ScrollViewSelectForm*>(made);
    if (!picker || !picker->getScrollView()) {
        std::fprintf(stderr, "no picker\n");
        std::exit(1);
    }
    // The form is put on the running scene here, and the entries are counted only after it has had
    // a second there.
    eng::Director::getInstance()->getRunningScene()->addChild(picker);
    h->seconds(1.0);
    entries = picker->getItems().size();
    eng::ui::ScrollView* view = picker->getScrollView();
    // Up and down once a second: every frame moves the container and the slider follows.
    ms = measure(state, *h, [view](long k) {
        // Frame 0 is at 50 percent, frame 15 at 100, frame 45 at 0 and frame 60 at 50 again, so
        // 600 frames make ten full rounds. The jump itself runs before the clock starts; the frame
        // that follows it is measured.
        view->jumpToPercentVertical(float(50 + 50 * std::sin(k * 2 * 3.14159265 / 60)));
    });
}

void BM_ColourPickerScrolling(benchmark::State& state) { pickerFrames<true>(state, g_fig.yanseMs, g_fig.yanseEntries); }
BENCHMARK(BM_ColourPickerScrolling)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_PatternPickerScrolling(benchmark::State& state) { pickerFrames<false>(state, g_fig.tuanMs, g_fig.tuanEntries); }
BENCHMARK(BM_PatternPickerScrolling)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The ratio is taken against gameMs, so the baseline row itself shows 1.00x, and 0.00x is printed
// when the baseline was not measured. The order of the break labels has to match the indices 0 to
// 4.
void printStats(const char* what, double ms, const eng::RenderStats& s) {
    std::printf("%s: frame CPU %.3f ms = %.1f%% of 16.7 ms, %.2fx the lit game screen; draw calls %u, quads %u; "
                "breaks: texture %u, program %u, blend %u, stencil %u, target %u\n",
                what, ms, 100 * ms / kBudgetMs, g_fig.gameMs > 0 ? ms / g_fig.gameMs : 0.0, s.drawCalls, s.quads,
                s.breaks[0], s.breaks[1], s.breaks[2], s.breaks[3], s.breaks[4]);
}

void printFigures() {
    std::printf("\n== Inner view and picker figures (%dx%d, headless GL) ==\n", kWidth, kHeight);
    printStats("lit game screen (baseline)", g_fig.gameMs, g_fig.gameStats);
    printStats("inner view, lens moving", g_fig.lensMs, g_fig.lensStats);
    printStats("inner view, light gun at work under the lens", g_fig.toolMs, g_fig.toolStats);
    std::printf("aim for the inner view: < 2 ms and <= 40 draw calls\n");
    std::printf("colour picker scrolling, %zu entries: %.3f ms = %.1f%% of 16.7 ms (%.2fx the game screen)\n",
                g_fig.yanseEntries, g_fig.yanseMs, 100 * g_fig.yanseMs / kBudgetMs,
                g_fig.gameMs > 0 ? g_fig.yanseMs / g_fig.gameMs : 0.0);
    std::printf("pattern picker scrolling, %zu entries: %.3f ms = %.1f%% of 16.7 ms (%.2fx the game screen)\n",
                g_fig.tuanEntries, g_fig.tuanMs, 100 * g_fig.tuanMs / kBudgetMs,
                g_fig.gameMs > 0 ? g_fig.tuanMs / g_fig.gameMs : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runGameBenchmarks(argc, argv, printFigures, benchsupport::dataDir("progress"));
}
