// Layout loading against parsing alone, and touch routing through a big widget tree.
//  - BM_ParseOnly / BM_LoadLayout: a generated 300-widget layout file (panels, pictures, buttons; the
//    labels variant adds 20 text labels) read and parsed by RapidJSON alone, and loaded by the layout
//    reader, which reads, parses, builds and registers the tree. The ratio is the reader's overhead.
//  - BM_TouchBeganOrderKept / BM_TouchBeganOrderRebuilt: one unclaimed touch-began asked of every
//    widget, with the listener order kept, and rebuilt before each touch as it was on every event.
//  - BM_TouchThroughTree: one tap (began + ended) dispatched into the same tree of 300 touch-enabled
//    widgets, against BM_HitTestLoop, a plain loop asking every widget's hitTest once.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/ui/UI.h"

namespace {

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogLevel(eng::LogPriority::Error);
    auto* d = eng::Director::getInstance();
    auto* view = eng::GLView::createPlain(720, 1280);
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    static eng::NullRenderer renderer;
    d->setRenderer(&renderer);
    for (const char* n : {"bench_cell.png", "bench_button.png", "bench_button_on.png"}) {
        std::vector<uint8_t> px(64 * 64 * 4, 180);
        auto* tex = new eng::Texture2D();
        (void)tex->initWithData(px.data(), 64, 64, true);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(0, 0, 64, 64)), n);
        tex->release();
    }
}

// 1 root + 19 panels of 15 widgets (image views and buttons; `labels` of them text labels).
std::string makeLayout(int labels) {
    std::string s = R"({"type":"Panel","name":"Panel_root","size":[640,960],"backgroundColor":[200,230,255],"children":[)";
    int n = 1, text = 0;
    for (int p = 0; p < 19; ++p) {
        s += std::string(p ? "," : "") + R"({"type":"Panel","name":"Panel_)" + std::to_string(p) +
             R"(","position":[)" + std::to_string(10 + (p % 4) * 155) + "," + std::to_string(20 + (p / 4) * 185) +
             R"(],"size":[150,180],"touchEnabled":true,"children":[)";
        ++n;
        for (int i = 0; i < 15; ++i, ++n) {
            char pos[32];
            std::snprintf(pos, sizeof pos, "[%d,%d]", 10 + (i % 5) * 30, 20 + (i / 5) * 55);
            const std::string name = "\"name\":\"W_" + std::to_string(n) + "\"";
            s += i ? "," : "";
            if (text < labels && i == 7) {
                s += R"({"type":"Text",)" + name + R"(,"text":"Label )" + std::to_string(text++) +
                     R"(","fontSize":20,"textColor":[40,40,40],"position":)" + std::string(pos) + "}";
            } else if (i % 3 == 0) {
                s += R"({"type":"Button",)" + name + R"(,"normal":"bench_button.png","pressed":"bench_button_on.png","pressedAction":true,"scale":0.4,"position":)" + std::string(pos) + "}";
            } else {
                s += R"({"type":"ImageView",)" + name + R"(,"image":"bench_cell.png","touchEnabled":true,"scale":0.4,"tag":)" +
                     std::to_string(n) + R"(,"position":)" + std::string(pos) + "}";
            }
        }
        s += "]}";
    }
    s += R"(],"timelines":[{"name":"t","tracks":[{"widget":"Panel_3","property":"position","relative":true,"keys":[{"time":0,"value":[0,0]},{"time":0.5,"value":[-640,0],"ease":"backIn"}]}]}]})";
    return s;
}

// The layout as a file in a temporary directory on the search path; its name for the reader.
std::string layoutFile(int labels) {
    static const std::string dir = [] {
        std::string d = std::filesystem::temp_directory_path() / ("molaroo-uibench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        eng::FileUtils::getInstance()->addSearchPath(d);
        static struct Cleanup {
            std::string dir;
            ~Cleanup() { std::filesystem::remove_all(dir); }
        } cleanup{d};
        return d;
    }();
    const std::string name = "UI_Bench" + std::to_string(labels) + ".json";
    std::ofstream(dir + "/" + name) << makeLayout(labels);
    return name;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string file = layoutFile(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto data = eng::FileUtils::getInstance()->getDataFromFile(file);
        rapidjson::Document doc;
        doc.Parse(reinterpret_cast<const char*>(data->data()), data->size());
        benchmark::DoNotOptimize(doc.IsObject());
        bytes = data->size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ParseOnly)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_LoadLayout(benchmark::State& state) {
    setUpEngine();
    const std::string file = layoutFile(int(state.range(0)));
    unsigned widgets = 0;
    for (auto _ : state) {
        eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(file);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        if (!widgets) {
            std::function<unsigned(eng::Node*)> count = [&](eng::Node* n) {
                unsigned c = 1;
                for (eng::Node* k : n->getChildren()) c += count(k);
                return c;
            };
            widgets = count(root);
        }
        eng::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_LoadLayout)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

struct Stage {
    eng::Scene* scene = nullptr;
    eng::ui::Widget* root = nullptr;
    std::vector<eng::ui::Widget*> widgets;
};

Stage& stage() {
    static Stage s = [] {
        setUpEngine();
        Stage st;
        st.scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(st.scene);
        st.root = eng::ui::LayoutReader::getInstance()->widgetFromJsonString(makeLayout(0), "UI_Bench.json");
        st.scene->addChild(st.root);
        eng::Director::getInstance()->mainLoop(1.f / 60.f);
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (auto* w = dynamic_cast<eng::ui::Widget*>(n)) st.widgets.push_back(w);
            for (eng::Node* k : n->getChildren()) walk(k);
        };
        walk(st.root);
        return st;
    }();
    return s;
}

void BM_TouchThroughTree(benchmark::State& state) {
    Stage& st = stage();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Bottom-left panel's first widget: drawn early, so most listeners are asked before it.
    const eng::Vec2 p{25, 45};
    for (auto _ : state) {
        dispatcher->queueTouch(eng::EventTouch::EventCode::BEGAN, 0, p);
        dispatcher->queueTouch(eng::EventTouch::EventCode::ENDED, 0, p);
        dispatcher->dispatchQueued();
    }
    state.counters["widgets"] = double(st.widgets.size());
}
BENCHMARK(BM_TouchThroughTree)->Unit(benchmark::kMicrosecond);

// One touch-began that no widget claims, so all of them are asked. The "Rebuilt" variant changes the
// scene graph before every touch (a hidden empty node flips visibility), so the dispatcher orders
// its listeners afresh each time, as it did on every event before the order was kept: the ratio of
// the two is what keeping the order saves.
void touchBegan(benchmark::State& state, bool rebuild) {
    Stage& st = stage();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    static eng::Node* flip = [&] {
        eng::Node* n = eng::Node::create();
        st.scene->addChild(n);
        return n;
    }();
    const eng::Vec2 miss{700, 1250};
    for (auto _ : state) {
        if (rebuild) flip->setVisible(!flip->isVisible());
        dispatcher->queueTouch(eng::EventTouch::EventCode::BEGAN, 0, miss);
        dispatcher->dispatchQueued();
    }
    state.counters["widgets"] = double(st.widgets.size());
}
void BM_TouchBeganOrderKept(benchmark::State& state) { touchBegan(state, false); }
void BM_TouchBeganOrderRebuilt(benchmark::State& state) { touchBegan(state, true); }
BENCHMARK(BM_TouchBeganOrderKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchBeganOrderRebuilt)->Unit(benchmark::kMicrosecond);

void BM_HitTestLoop(benchmark::State& state) {
    Stage& st = stage();
    const eng::Vec2 p{25, 45};
    for (auto _ : state) {
        int hits = 0;
        for (eng::ui::Widget* w : st.widgets) hits += w->hitTest(p);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["widgets"] = double(st.widgets.size());
}
BENCHMARK(BM_HitTestLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
