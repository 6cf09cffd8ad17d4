// The browser page's entry: the game on the page's canvas, one frame per animation frame of the
// browser. Saved settings live in IndexedDB (mounted at /data by pre.js and synced after each save);
// the asset tree is packed with the page at /assets. window.molaroo (pre.js) reads the game through
// the molaroo_* functions below.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BrowserHost.h"
#include "headless/Harness.h"

#include "App/AppDelegate.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/GLView.h"
#include "eng/Platform.h"

namespace {

runner::Harness* g_harness = nullptr;
std::string g_state;      // the last `state` line
std::string g_reply;      // what the last molaroo_* call returned as text
bool g_unsaved = false;   // a setting changed since the last sync to IndexedDB
double g_lastSave = 0;    // when (ms) it changed
double g_work = 0;        // ms spent in the last frame
std::vector<double> g_works;  // ms of each frame since molaroo_frame_stats last reset them
int g_scene = 0;          // the id of the last scene asked for
int g_pace = 0;           // 0: real time; N: N fixed steps of 1/60 s per repaint (molaroo_set_pace)

// The page's canvas, with a clock that can be switched from real time to fixed steps, so that a driver
// (the browser test's autoplayer) plays as the headless runner does, and faster than real time.
class PacedCanvas : public eng::platform::Surface {
public:
    explicit PacedCanvas(std::unique_ptr<eng::platform::Surface> inner) : inner_(std::move(inner)) {}
    eng::GLView* view() override { return inner_->view(); }
    eng::Renderer* renderer() override { return inner_->renderer(); }
    void pollEvents(std::vector<eng::platform::HostEvent>& out) override {
        // One poll a step: in fixed steps the clock moves on by exactly one frame here.
        if (g_pace > 0) {
            if (!paced_) virtual_ = inner_->nowSeconds();
            virtual_ += 1.0 / 60.0;
        }
        paced_ = g_pace > 0;
        inner_->pollEvents(out);
    }
    void present() override { inner_->present(); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return inner_->readPixels(rgba, w, h); }
    void sleepFor(double s) override { inner_->sleepFor(s); }
    double nowSeconds() override { return paced_ ? virtual_ : inner_->nowSeconds(); }

private:
    std::unique_ptr<eng::platform::Surface> inner_;
    bool paced_ = false;
    double virtual_ = 0;
};

// Copies the saved settings to IndexedDB; one sync at a time, a request during one runs after it.
EM_JS(void, syncSettings, (), {
    if (Module.molarooSync) Module.molarooSync();
});
EM_JS(void, noteScene, (int id), {
    if (Module.onScene) Module.onScene(id);
});
EM_JS(void, noteEnded, (), {
    if (Module.onEnded) Module.onEnded();
});
EM_JS(void, noteBootFailed, (const char* why), {
    if (Module.onBootFailed) Module.onBootFailed(UTF8ToString(why));
});

// A hidden page is a game in the background: its scenes stop and its sound pauses until it shows again.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_harness || g_harness->ended()) return EM_FALSE;
    eng::Application* app = g_harness->application();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (e->hidden) {
        app->applicationDidEnterBackground();
        audio->pauseBackgroundMusic();
        audio->pauseAllEffects();
    } else {
        audio->resumeBackgroundMusic();
        audio->resumeAllEffects();
        app->applicationWillEnterForeground();
    }
    return EM_FALSE;
}

// Trace lines are JSON; only their kind and, for scenes, the id are needed here.
bool isEvent(std::string_view line, std::string_view ev) {
    const std::string key = "\"ev\":\"" + std::string(ev) + "\"";
    return line.find(key) != std::string_view::npos;
}

void onTrace(std::string_view line) {
    if (isEvent(line, "save")) {
        g_unsaved = true;
        g_lastSave = emscripten_get_now();
    } else if (isEvent(line, "state")) {
        g_state.assign(line);
    } else if (isEvent(line, "scene")) {
        const size_t at = line.find("\"id\":");
        if (at != std::string_view::npos) {
            g_scene = std::atoi(std::string(line.substr(at + 5, 8)).c_str());
            noteScene(g_scene);
        }
    } else if (isEvent(line, "log")) {
        // Warnings and errors of the game show in the browser's console as such.
        const std::string text(line);
        if (line.find("\"prio\":\"error\"") != std::string_view::npos) emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "%s", text.c_str());
        else emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "%s", text.c_str());
    }
}

// A point in design units to CSS pixels from the canvas's top-left corner, as "[x,y]" (in g_reply).
const char* designToCss(eng::Vec2 p) {
    g_reply.clear();
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return "";
    const eng::Rect& vp = view->getViewPortRect();
    const eng::Size frame = view->getFrameSize();
    const double ratio = emscripten_get_device_pixel_ratio();
    const double x = (vp.origin.x + p.x * view->getScaleX()) / ratio;
    const double y = (frame.height - (vp.origin.y + p.y * view->getScaleY())) / ratio;
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", x, y);
    g_reply = buf;
    return g_reply.c_str();
}

void frame() {
    if (g_harness->ended()) {
        emscripten_cancel_main_loop();
        g_harness->finish(0);
        if (g_unsaved) syncSettings();
        noteEnded();
        return;
    }
    const double start = emscripten_get_now();
    g_harness->frames(g_pace > 0 ? g_pace : 1);
    g_work = emscripten_get_now() - start;
    if (g_works.size() < 100000) g_works.push_back(g_work);
    // Settings are written in bursts; one sync shortly after the last write of a burst.
    if (g_unsaved && start - g_lastSave > 500) {
        g_unsaved = false;
        syncSettings();
    }
}

}  // namespace

extern "C" {

// The running scene's id (1 logo, 2 home, 3 patient selection, 4 wheel, 5 game, ...), 0 before any.
EMSCRIPTEN_KEEPALIVE int molaroo_scene() { return g_scene; }

// The game's state as the runner's `dump` writes it (one JSON object).
EMSCRIPTEN_KEEPALIVE const char* molaroo_state() {
    if (!g_harness) return "";
    g_harness->dump();
    return g_state.c_str();
}

// Where the centre of the top-most visible node of that name is on the canvas (see designToCss); ""
// when there is none.
EMSCRIPTEN_KEEPALIVE const char* molaroo_node(const char* name) {
    if (!g_harness || !name) return "";
    auto p = g_harness->findNode(name);
    return p ? designToCss(*p) : "";
}

// A point of the game's design space (as `state` gives them) on the canvas (see designToCss).
EMSCRIPTEN_KEEPALIVE const char* molaroo_to_css(double x, double y) {
    return g_harness ? designToCss(eng::Vec2(float(x), float(y))) : "";
}

// One motion sample from the browser, in g along the phone's axes (pre.js converts and flips them
// to the sign the game reads on phones); the game hears it on its next frame.
EMSCRIPTEN_KEEPALIVE void molaroo_motion(double x, double y, double z) {
    if (!g_harness) return;
    eng::Director* director = eng::Director::getInstance();
    director->getEventDispatcher()->queueAcceleration({x, y, z, director->getTotalTime()});
}

// Fixed steps for drivers: `steps` frames of 1/60 s per repaint (at most 8); 0 goes back to real time.
EMSCRIPTEN_KEEPALIVE void molaroo_set_pace(int steps) { g_pace = std::clamp(steps, 0, 8); }

// Milliseconds the last frame took in the game (input, update, drawing commands).
EMSCRIPTEN_KEEPALIVE double molaroo_frame_ms() { return g_work; }
EMSCRIPTEN_KEEPALIVE double molaroo_frames() { return g_harness ? double(g_harness->frameNumber()) : 0; }
// 1 while a changed setting waits for its sync to IndexedDB to start.
EMSCRIPTEN_KEEPALIVE int molaroo_unsaved() { return g_unsaved ? 1 : 0; }

// {"frames":N,"meanMs":M,"medianMs":D,"p95Ms":P} of the frames since the last call, which starts anew.
EMSCRIPTEN_KEEPALIVE const char* molaroo_frame_stats() {
    std::vector<double> w;
    w.swap(g_works);
    double sum = 0;
    for (double v : w) sum += v;
    std::sort(w.begin(), w.end());
    auto at = [&](double q) { return w.empty() ? 0.0 : w[std::min(w.size() - 1, size_t(q * double(w.size())))]; };
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"frames\":%zu,\"meanMs\":%.4f,\"medianMs\":%.4f,\"p95Ms\":%.4f}", w.size(),
                  w.empty() ? 0.0 : sum / double(w.size()), at(0.5), at(0.95));
    g_reply = buf;
    return g_reply.c_str();
}

}  // extern "C"

int main() {
    runner::Options options;
    options.surface = runner::SurfaceKind::Window;
    options.width = options.height = 0;
    options.assetDir = "/assets";
    options.dataDir = "/data";
    options.keepTrace = false;
    options.makeWindow = [](int, int) -> std::unique_ptr<eng::platform::Surface> {
        auto canvas = eng::platform::createBrowserCanvas("#canvas");
        if (!canvas) return nullptr;
        return std::make_unique<PacedCanvas>(std::move(canvas));
    };
    options.makeHost = [] { return std::make_unique<BrowserHost>(); };
    options.onTraceLine = onTrace;
    static runner::Harness harness(options);
    std::string error;
    if (!harness.boot([] { return std::unique_ptr<eng::Application>(new AppDelegate()); }, error)) {
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "molaroo: %s", error.c_str());
        noteBootFailed(error.c_str());
        return 1;
    }
    g_harness = &harness;
    // The browser calls frame() before each repaint; main returns and the page lives on.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
