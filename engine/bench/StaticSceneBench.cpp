// A static scene of 2,000 sprites (one sheet page) over a colour layer, run through the whole frame
// loop with the null renderer. Global operator new is counted so the report shows heap allocations
// per steady-state frame (expected: zero) next to the time per frame; the same frame with every
// sprite on its own texture is the unbatched baseline.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

// The replacements below pair malloc with free themselves; GCC cannot see that across inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSprites = 2000;

eng::Texture2D* makeTexture() {
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    auto* t = new eng::Texture2D();
    if (!t->initWithData(px.data(), 32, 32, false)) std::abort();
    t->autorelease();
    return t;
}

void staticScene(benchmark::State& state, bool oneTexturePerSprite) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    eng::GLView* view = eng::GLView::createPlain(720, 1280);
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    eng::NullRenderer renderer;
    d->setRenderer(&renderer);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{240, 250, 255, 255}));
    eng::Texture2D* shared = makeTexture();
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(oneTexturePerSprite ? makeTexture() : shared);
        s->setPosition(float(i % 40) * 18.f, float(i / 40) * 25.f);
        s->setRotation(float(i % 7) * 10.f);
        s->setOpacity(uint8_t(128 + i % 128));
        scene->addChild(s, i % 3);
    }
    d->runWithScene(scene);
    const uint64_t warmStart = g_allocations.load();
    for (int i = 0; i < 10; ++i) d->mainLoop(1.f / 60.f);  // warm up: scene entered, buffers grown
    // Shows the counter works: entering the scene and the first frames do allocate.
    state.counters["warmup_allocs"] = double(g_allocations.load() - warmStart);

    const uint64_t before = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        d->mainLoop(1.f / 60.f);
        ++frames;
    }
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["draw_calls"] = double(renderer.getStats().drawCalls);
    state.counters["quads"] = double(renderer.getStats().quads);
    state.counters["ns_per_sprite"] =
        benchmark::Counter(double(kSprites) * double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    d->reset();
}

void BM_StaticScene_Batched(benchmark::State& state) { staticScene(state, false); }
void BM_StaticScene_TexturePerSprite(benchmark::State& state) { staticScene(state, true); }

}  // namespace

BENCHMARK(BM_StaticScene_Batched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticScene_TexturePerSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
