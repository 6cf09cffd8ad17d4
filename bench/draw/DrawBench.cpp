// Painting-surface benchmarks on headless GL (EGL surfaceless, Mesa llvmpipe), all in one run:
//  - one finger-stroke segment (40 units long, the game's brush) into a full-screen board, undo
//    history recording included, against the same segment drawn by a bare draw node into a bare render
//    texture of the same size: the ratio is what the board adds;
//  - nodes in the scene before and after 10,000 segments;
//  - bytes held by the undo history at its step limit and at its mark limit.
// Each timed batch ends with one read-back of the target, so the GPU's work is inside the figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "GUI/Game/Drawing/GraphicsBoard.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/RenderTexture.h"
#include "eng/Scene.h"
#include "eng/TextureCache.h"
#include "headless/Harness.h"
#include "support/GameReset.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kBatch = 500;  // segments between read-backs

std::string assets() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    return MOLAROO_BENCH_ASSETS;
}

std::unique_ptr<runner::Harness> g_harness;
GraphicsBoard* g_board = nullptr;
eng::RenderTexture* g_bare = nullptr;

void boot() {
    testsupport::freshProcess();
    runner::Options o;
    o.surface = runner::SurfaceKind::GL;
    o.width = kWidth;
    o.height = kHeight;
    o.assetDir = assets();
    const auto dir = std::filesystem::temp_directory_path() / ("molaroo_bench_draw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    o.dataDir = dir.string() + "/";
    o.keepTrace = false;
    g_harness = std::make_unique<runner::Harness>(o);
    std::string error;
    if (!g_harness->boot([] { return std::make_unique<AppDelegate>(); }, error)) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        std::exit(1);
    }
    // The loading screen loads the brush's sheet.
    while (Chomper::getInstance()->curSceneId != SCENE_HOME) g_harness->frames(1);
    g_harness->frames(2);
    auto* director = eng::Director::getInstance();
    const eng::Size size = director->getVisibleSize();
    g_board = GraphicsBoard::Create(eng::Rect(eng::Vec2(), size), "pen_brush_1.png", eng::Color4B{115, 106, 236, 255});
    g_bare = eng::RenderTexture::create(int(size.width), int(size.height));
    if (!g_board || !g_bare) {
        std::fprintf(stderr, "no board\n");
        std::exit(1);
    }
    g_board->retain();
    g_bare->retain();
    g_board->setAnchorPoint(eng::Vec2(0, 0));
    director->getRunningScene()->addChild(g_board, 1000);
}

// The i-th segment of a zig-zag over the screen, 40 units long.
void segment(long i, eng::Vec2& a, eng::Vec2& b) {
    const float x = 40.0f + float((i * 40) % 560), y = 200.0f + float((i / 14) % 20) * 35.0f;
    a = eng::Vec2(x, y);
    b = eng::Vec2(x + 40, y + ((i & 1) ? 6.0f : -6.0f));
}

void flush(eng::RenderTexture* rt) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!rt->readPixels(px, w, h)) std::exit(1);
    benchmark::DoNotOptimize(px.data());
}

void BM_BareSegment(benchmark::State& state) {
    const float radius = 0.3f * 40;  // the game's brush is 40 units wide
    long i = 0;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k, ++i) {
            eng::Vec2 a, b;
            segment(i, a, b);
            g_bare->begin();
            eng::DrawNode* node = eng::DrawNode::create();
            node->setLineWidth(2);
            node->drawSegment(a, b, radius, eng::Color4F{0.45f, 0.41f, 0.92f, 1});
            g_bare->drawNode(node);
            g_bare->end();
        }
        flush(g_bare);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareSegment)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BoardSegment(benchmark::State& state) {
    long i = 0;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k, ++i) {
            if (k % 50 == 0) g_board->beginStroke();  // a stroke every 50 segments
            eng::Vec2 a, b;
            segment(i, a, b);
            g_board->BrushMoveByDrawnode(a, b);
        }
        flush(g_board->render_texture());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BoardSegment)->Iterations(20)->Unit(benchmark::kMillisecond);

size_t countNodes(const eng::Node* n) {
    size_t c = 1;
    for (const eng::Node* child : n->getChildren()) c += countNodes(child);
    return c;
}

void report() {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    g_harness->frames(1);
    const size_t before = countNodes(scene);
    g_board->beginStroke();
    for (long i = 0; i < 10000; ++i) {
        eng::Vec2 a, b;
        segment(i, a, b);
        g_board->BrushMoveByDrawnode(a, b);
    }
    g_harness->frames(2);  // the autorelease pool drains the temporary draw nodes
    const size_t after = countNodes(scene);
    std::printf("nodes in the scene: %zu before 10,000 segments, %zu after (board children: %zu)\n", before, after,
                g_board->getChildrenCount());
    // The same stroke goes on to 20,000 segments, past the mark limit: the history holds at most the
    // limit's marks and the snapshot.
    for (long i = 10000; i < 20000; ++i) {
        eng::Vec2 a, b;
        segment(i, a, b);
        g_board->BrushMoveByDrawnode(a, b);
    }
    std::printf("undo history after one 20,000-segment stroke (mark limit %zu): %zu steps, %.2f MB\n",
                GraphicsBoard::kUndoMarks, g_board->undoSteps(), double(g_board->undoMemoryBytes()) / 1e6);
    for (size_t s = 0; s < GraphicsBoard::kUndoSteps + 2; ++s) {
        g_board->beginStroke();
        for (long i = 0; i < 100; ++i) {
            eng::Vec2 a, b;
            segment(i + long(s) * 7, a, b);
            g_board->BrushMoveByDrawnode(a, b);
        }
    }
    const eng::RenderTexture* layer = g_board->render_texture();
    const double layerMb = double(layer->getPixelsWide()) * layer->getPixelsHigh() * 4 / 1e6;
    std::printf("undo history with %zu strokes kept (the last of 100 segments each): %.2f MB; the layer itself: %.2f MB "
                "(%dx%d pixels)\n",
                g_board->undoSteps(), double(g_board->undoMemoryBytes()) / 1e6, layerMb, layer->getPixelsWide(),
                layer->getPixelsHigh());
}

}  // namespace

int main(int argc, char** argv) {
    boot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    report();
    benchmark::Shutdown();
    g_board->release();
    g_bare->release();
    g_harness.reset();
    return 0;
}
