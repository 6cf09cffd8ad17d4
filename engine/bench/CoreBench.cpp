// One frame (actions, scheduler, visit and draw into the NullRenderer, pool drain) of a scene of
// 2,000 sprites, each running RepeatForever(Sequence(eased MoveBy, eased ScaleTo)), against a flat
// array loop that does the same per-object work by hand: the sequence's timing, the two easings, the
// node-to-world transform and the four transformed quad corners. The ratio of the two is printed at
// the end, with the heap allocations per frame of the animated and of a static scene.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Easing.h"
#include "eng/GLView.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"

// Counts every heap allocation of the process.
static std::atomic<uint64_t> gAllocs{0};
void* operator new(size_t n) {
    // Relaxed order is enough: only the total is read, and no other data is published through this
    // counter.
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for failure here, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int kNodes = 2000;
constexpr float kDt = 1.f / 60.f;
constexpr float kMoveTime = 0.6f, kScaleTime = 0.4f;

eng::Texture2D* whiteTexture() {
    // Built on the first call and shared by every sprite; this static keeps the reference from
    // new, so the texture outlives the director resets between runs.
    static eng::Texture2D* tex = [] {
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        auto* t = new eng::Texture2D();
        t->initWithData(px.data(), 16, 16, true);
        return t;
    }();
    return tex;
}

void buildScene(bool animated) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    eng::GLView* view = eng::GLView::createPlain(720, 1280);
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(whiteTexture());
        // A grid of 40 columns and 50 rows: i = 85 gives column 5, row 2, so (90, 50). The last
        // sprite starts at (702, 1225), inside the 720 x 1280 view.
        s->setPosition(float(i % 40) * 18.f, float(i / 40) * 25.f);
        if (animated) {
            // The offset, durations, easing rate and target scale are repeated as literals or
            // constants in BM_FlatLoop; change both sides together or the ratio compares different
            // work.
            auto* move = eng::EaseInOut::create(eng::MoveBy::create(kMoveTime, eng::Vec2(30, 10)), 2.f);
            auto* scale = eng::EaseBackOut::create(eng::ScaleTo::create(kScaleTime, 1.5f));
            s->runAction(eng::RepeatForever::create(eng::Sequence::create(move, scale)));
        }
        scene->addChild(s);
    }
    d->runWithScene(scene);
}

// Filled by RatioReporter under the benchmark's function name, and read by main after the run.
std::map<std::string, double> gNsPerNode;
std::map<std::string, double> gAllocsPerFrame;

void runScene(benchmark::State& state, bool animated, const char* name) {
    buildScene(animated);
    eng::NullRenderer renderer;
    eng::Director* d = eng::Director::getInstance();
    d->setRenderer(&renderer);
    // 120 steps of 1/60 s cover about two full one-second sequences, so both actions and the
    // repeat have run before counting starts.
    for (int i = 0; i < 120; ++i) d->mainLoop(kDt);  // warm up: scene entered, buffers grown
    uint64_t allocs0 = gAllocs.load(), frames = 0;
    for (auto _ : state) {
        d->mainLoop(kDt);
        ++frames;
    }
    // Read before the counters below are set, because inserting their map entries allocates too.
    double allocs = double(gAllocs.load() - allocs0) / double(frames);
    state.counters["quads"] = renderer.getStats().quads;
    state.counters["allocs/frame"] = allocs;
    // Rate and invert together give seconds per node: 1,000 frames of 2,000 nodes in 0.2 s is 1e7
    // nodes/s, inverted to 1e-7 s, or 100 ns.
    state.counters["ns/node"] = benchmark::Counter(double(state.iterations()) * kNodes,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    gAllocsPerFrame[name] = allocs;
    // The renderer is a local of this function, so the director must let go of it before it is
    // destroyed.
    d->setRenderer(nullptr);
    d->reset();
}

void BM_SceneAnimated(benchmark::State& state) { runScene(state, true, "animated"); }
void BM_SceneStatic(benchmark::State& state) { runScene(state, false, "static"); }

// The same work without the scene graph: plain arrays.
struct Flat {
    // start is the base of the current move; prev is the position last written by the move branch.
    float x, y, startX, startY, prevX, prevY;
    float scale, scaleFrom;
    float elapsed;
    bool firstTick;
};

// The objects keep their state from one iteration to the next and run in step, so in a given frame
// they all take the same branch: roughly 36 of 60 frames move and 24 scale.
void BM_FlatLoop(benchmark::State& state) {
    std::vector<Flat> objs(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        Flat& o = objs[size_t(i)];
        o.x = o.startX = o.prevX = float(i % 40) * 18.f;
        o.y = o.startY = o.prevY = float(i / 40) * 25.f;
        o.scale = o.scaleFrom = 1.f;
        o.elapsed = 0;
        o.firstTick = true;
    }
    std::vector<eng::Quad> quads(kNodes);
    const float w = 8.f, h = 8.f;  // 16 pixels at content scale 2
    const eng::AffineTransform parent = eng::AffineTransform::identity();
    const float total = kMoveTime + kScaleTime, split = kMoveTime / total;
    for (auto _ : state) {
        for (size_t i = 0; i < objs.size(); ++i) {
            Flat& o = objs[i];
            // The first tick evaluates the start pose at time 0 and does not advance the clock.
            if (o.firstTick) o.firstTick = false;
            else o.elapsed += kDt;
            if (o.elapsed >= total) {
                // Carries the leftover time into the next cycle: 1.01 s becomes 0.01 s. The
                // current position and scale become the new bases, so the drift accumulates over
                // cycles.
                o.elapsed = std::fmod(o.elapsed - total, total);
                o.startX = o.x;
                o.startY = o.y;
                o.scaleFrom = o.scale;
            }
            float t = o.elapsed / total;
            if (t < split) {
                float e = eng::tween::ease(eng::tween::EaseType::InOut, t / split, 2.f);
                // Moves the base by any change made to the position since the last write. Nothing
                // else writes it in this loop, so the difference is 0, but the arithmetic belongs
                // to the per-object work.
                o.startX += o.x - o.prevX;
                o.startY += o.y - o.prevY;
                o.x = o.startX + 30.f * e;
                o.y = o.startY + 10.f * e;
                o.prevX = o.x;
                o.prevY = o.y;
            } else {
                // Maps the second part of the cycle to 0..1: t = 0.8 with split 0.6 gives 0.5.
                // Back-out easing passes 1 before settling, so from scale 1 an e of 1.1 gives
                // 1.55.
                float e = eng::tween::ease(eng::tween::EaseType::BackOut, (t - split) / (1.f - split));
                o.scale = o.scaleFrom + (1.5f - o.scaleFrom) * e;
            }
            // Node-to-parent (scale about the centre anchor), concatenated with the parent's.
            eng::AffineTransform m;
            m.a = o.scale;
            m.d = o.scale;
            // Keeps the quad's centre on (x, y): with x = 100, scale 1.5 and w = 8, tx is 94 and
            // the quad spans 94 to 106.
            m.tx = o.x - o.scale * w * 0.5f;
            m.ty = o.y - o.scale * h * 0.5f;
            eng::AffineTransform world = parent.concat(m);
            eng::Quad& q = quads[i];
            q.bl.pos = world.apply({0, 0});
            q.br.pos = world.apply({w, 0});
            q.tl.pos = world.apply({0, h});
            q.tr.pos = world.apply({w, h});
            q.bl.color = q.br.color = q.tl.color = q.tr.color = eng::Color4B{255, 255, 255, 255};
        }
        // Nothing reads the quads, so without these two calls the compiler could drop the writes
        // being timed.
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns/node"] = benchmark::Counter(double(state.iterations()) * kNodes,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Keeps each benchmark's best repetition (the one least disturbed by other load on the machine)
// so the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Repetitions also produce mean, median and deviation rows; those are skipped, as is a
            // run with no iterations, which would divide by zero.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            double ns = r.real_accumulated_time * 1e9 / double(r.iterations) / kNodes;
            // The function name leaves out the suffixes for minimum time and repetitions, so all
            // repetitions share one entry, and main can look it up by the plain name.
            auto [it, made] = gNsPerNode.try_emplace(r.run_name.function_name, ns);
            if (!made && ns < it->second) it->second = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// The repetition count is also written into main's "best of 5" text.
BENCHMARK(BM_SceneAnimated)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(BM_SceneStatic)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // operator[] yields 0 for a benchmark that did not run, for example when filtered out; the
    // check below then skips the ratio line.
    double scene = gNsPerNode["BM_SceneAnimated"], flat = gNsPerNode["BM_FlatLoop"];
    double still = gNsPerNode["BM_SceneStatic"];
    if (scene > 0 && flat > 0)
        std::printf("\nbest of 5: animated scene %.1f ns/node, static scene %.1f ns/node, flat loop %.1f ns/node;"
                    " ratio animated/flat %.2fx (aim <= 3x)\n",
                    scene, still, flat, scene / flat);
    for (auto& [name, a] : gAllocsPerFrame) std::printf("heap allocations per frame, %s scene: %.2f\n", name.c_str(), a);
    return 0;
}
