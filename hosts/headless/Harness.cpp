/*
 * Drives the whole game inside the process, one frame at a time. boot sets up the engine's
 * singletons, the host bridge and the drawing surface, then launches the application; after that
 * the input methods queue events and run frames through step, which turns the director's main loop
 * once. Hooks on logging, notifications and saved settings become trace lines, which meet in
 * onTraceLine and go on to a callback, a file, the state output or memory. finish ends the trace
 * once, and the destructor takes the engine down. As all this state is process-wide, one harness
 * at a time may be booted.
 */
#include "Harness.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "GUI/GrownUpGate.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/EventDispatcher.h"
#include "eng/FileUtils.h"
#include "eng/JsonParse.h"
#include "eng/GLView.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/NotificationCenter.h"
#include "eng/Random.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Trace.h"
#include "eng/UserDefault.h"

namespace runner {
namespace {

// Set by boot and cleared by the destructor. A harness whose boot failed after setting it keeps
// the place until it is destroyed.
Harness* g_current = nullptr;

// The layouts are made for 640 by 960; `launch` reports the design size against it.
constexpr float kLayoutW = 640.f, kLayoutH = 960.f;

// Draws the game's outlines (trigger zones, hit rectangles) over the whole scene. It asks for them at
// draw time, after the frame's input and actions have moved everything.
class OutlineLayer : public eng::DrawNode {
public:
    // step searches the running scene for this name to tell whether the layer is already there.
    static constexpr const char* kName = "__outlines";
    static OutlineLayer* create() {
        auto* n = new OutlineLayer();
        if (!n->init()) {
            delete n;
            return nullptr;
        }
        n->setName(kName);
        n->setLineWidth(3);
        n->autorelease();
        return n;
    }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override {
        // Last frame's rectangles would otherwise pile up under the new ones.
        clear();
        for (const eng::trace::Outline& o : eng::trace::collectOutlines()) {
            const eng::Rect& r = o.rect;
            // drawRect takes two opposite corners: origin (10, 20) with size 30 by 40 becomes (10,
            // 20) and (40, 60).
            drawRect(r.origin, eng::Vec2(r.origin.x + r.size.width, r.origin.y + r.size.height), o.color);
        }
        DrawNode::draw(renderer, worldTransform);
    }
};

// Seven significant digits, about what a float holds: 720 prints as 720 and a third as 0.3333333.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// Gives JSON array text, such as [720,1280], which callers wrap in Raw so that it is not quoted as
// a string.
std::string pair(double a, double b) { return "[" + num(a) + "," + num(b) + "]"; }

// Where the design area lies in the window: [x, y, w, h] in pixels from the bottom-left corner.
std::string viewportText(const eng::GLView* view) {
    if (!view) return "[0,0,0,0]";
    const eng::Rect& v = view->getViewPortRect();
    // To a thousandth of a pixel: float noise of the centring (a -0.00006) is not a bar.
    auto px = [](float f) { return num(std::round(double(f) * 1000.0) / 1000.0 + 0.0); };
    // Adding 0.0 in px turns negative zero into zero: -0.00006 rounds to -0, which would otherwise
    // print with its sign.
    return "[" + px(v.origin.x) + "," + px(v.origin.y) + "," + px(v.size.width) + "," + px(v.size.height) + "]";
}

// Two names are enough because the log hook drops everything below Warn first.
const char* prioName(eng::LogPriority p) { return p == eng::LogPriority::Warn ? "warn" : "error"; }

}  // namespace

Harness* current() { return g_current; }

// Only stores the options. The engine is untouched until boot, so a harness that never booted has
// nothing to undo.
Harness::Harness(Options options) : options_(std::move(options)) {}

Harness::~Harness() {
    if (!booted_) return;
    // Does nothing when the run was already finished with its own code. Otherwise it removes the
    // hooks before the teardown, as the trace sink points to this object.
    finish(0);
    eng::Director* director = eng::Director::getInstance();
    // Reset while the application still exists, so what the director lets go of can still reach
    // it.
    director->reset();
    app_.reset();
    director->reset();  // what the application's teardown released
    // The director's renderer and view pointers came from the surface, so they are cleared before
    // it is destroyed.
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    surface_.reset();
    eng::UserDefault::destroyInstance();
    // Replaces this run's host with one that has default options, so its answers do not carry over
    // to a later run in the process.
    OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
    if (g_current == this) g_current = nullptr;
}

bool Harness::boot(const AppFactory& factory, std::string& error) {
    // Comes before anything is changed, so a refused second harness leaves the active run alone.
    if (g_current) {
        error = "another run is active in this process";
        return false;
    }
    // Zero passes, because a window run without a given size sends 0 by 0.
    if (options_.width < 0 || options_.height < 0 || options_.width > 16384 || options_.height > 16384) {
        error = "window size out of range";
        return false;
    }
    // A size limit on the trace file fails its writes (reported at the end) instead of ending the run.
    eng::FileUtils::ignoreFileSizeSignal();
    if (!options_.traceFile.empty()) {
        file_ = std::fopen(options_.traceFile.c_str(), "w");
        if (!file_) {
            error = "cannot write the trace file " + options_.traceFile + ": " + std::strerror(errno);
            return false;
        }
        // Line by line: a run that is killed or crashes leaves every line up to its end.
        std::setvbuf(file_, nullptr, _IOLBF, 0);
    }
    // From here on a failed boot just returns: booted_ makes the destructor undo whatever part was
    // set up, so it has to cope with a missing application or surface.
    g_current = this;
    booted_ = true;

    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->startAnimation();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!options_.assetDir.empty()) files->setAssetRoot(options_.assetDir);
    files->setSearchPaths({""});
    files->setDataFolderName("molaroo");
    // Has to come before the settings are first opened below, or they would be read from another
    // folder.
    if (!options_.dataDir.empty()) files->setWritablePath(options_.dataDir);
    eng::UserDefault::destroyInstance();  // read the settings of this run's data directory
    // Seeded before the application is created, so that random numbers drawn in its constructor
    // also follow from the seed.
    eng::random().seed(options_.seed);

    // In place before the folder lock, so that a warning logged there can appear in the trace.
    installHooks();
    // One copy of the game saves to a data folder at a time; a second one says so and plays without saving.
    eng::UserDefault::getInstance()->lockFolder();
    OrbJniDesktop::Options host;
    host.answers = options_.hostAnswers;
    host.confirmQuit = options_.confirmQuit;
    host.quitAskedInGame = options_.quitAskedInGame;
    host.interactive = options_.surface == SurfaceKind::Window;
    // The host is set before the application exists, so calls made while it is constructed or
    // launched already reach it. A makeHost backend replaces the desktop one entirely, and the
    // answers and quit settings above are then unused.
    if (options_.makeHost) OrbJni::getInstance()->setBackend(options_.makeHost());
    else OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(std::move(host)));

    app_ = factory ? factory() : nullptr;
    if (!app_) {
        error = "no application to run";
        return false;
    }
    // A GL context takes its attributes when it is created, so this must precede the surface.
    app_->initGLContextAttrs();
    switch (options_.surface) {
        case SurfaceKind::Null: surface_ = eng::platform::createNullSurface(options_.width, options_.height); break;
        case SurfaceKind::GL: surface_ = eng::platform::createHeadlessSurface(options_.width, options_.height); break;
        case SurfaceKind::Window:
            surface_ = options_.makeWindow
                           ? options_.makeWindow(options_.width, options_.height)
                           : eng::platform::createDesktopWindow("Molaroo", options_.width, options_.height);
            break;
    }
    if (!surface_) {
        error = options_.surface == SurfaceKind::Window ? "cannot open a window (try --headless)"
                                                        : "cannot make the drawing surface";
        return false;
    }
    // The application needs a view and a renderer during launch, so both are handed over before
    // it.
    director->setOpenGLView(surface_->view());
    director->setRenderer(surface_->renderer());
    director->setAnimationInterval(kFrameSeconds);
    if (!app_->applicationDidFinishLaunching()) {
        error = "the application failed to launch";
        return false;
    }
    // Read after the launch, in which the application can still change the design size. A design
    // of 640 by 1136 is reported with scale [1,1.183333].
    const eng::Size frame = director->getFrameSize();
    const eng::Size design = director->getWinSize();
    eng::trace::emit("launch", {{"window", eng::trace::Raw{pair(frame.width, frame.height)}},
                                {"design", eng::trace::Raw{pair(design.width, design.height)}},
                                {"scale", eng::trace::Raw{pair(design.width / kLayoutW, design.height / kLayoutH)}},
                                {"viewport", eng::trace::Raw{viewportText(surface_->view())}}});
    // The window clock starts here, so the time spent loading does not count towards the first
    // frame.
    lastWall_ = surface_->nowSeconds();
    return true;
}

// These hooks are process-wide and the sink captures this object, so removeHooks has to run before
// the harness goes away.
void Harness::installHooks() {
    eng::trace::setSink([this](std::string_view line) { onTraceLine(line); });
    eng::setLogSink([](eng::LogPriority prio, std::string_view tag, std::string_view msg) {
        if (prio < eng::LogPriority::Warn) return;
        eng::trace::emit("log", {{"prio", prioName(prio)}, {"tag", tag}, {"msg", msg}});
    });
    eng::NotificationCenter::getInstance()->setPostHook(
        [](const std::string& name) { eng::trace::emit("notify", {{"name", name}}); });
    eng::UserDefault::setWriteHook([](const std::string& key, const std::string& json) {
        // The value is JSON text already; Raw puts it in as it is instead of quoting it again.
        eng::trace::emit("save", {{"key", key}, {"value", eng::trace::Raw{json}}});
    });
}

// Undone in reverse order: the sources of trace lines go first, the sink they write to last.
void Harness::removeHooks() {
    eng::UserDefault::setWriteHook(nullptr);
    eng::NotificationCenter::getInstance()->setPostHook(nullptr);
    eng::setLogSink(nullptr);
    eng::trace::setSink(nullptr);
}

void Harness::onTraceLine(std::string_view line) {
    if (options_.onTraceLine) options_.onTraceLine(line);
    // The view is used only during this call; the copy can be moved into lines_ at the end.
    std::string text(line);
    // After a failed write the file is cut; later lines are not written after the gap.
    if (file_ && traceError_.empty()) {
        // Lines arrive without a newline, which is added here. A failure of either write counts as
        // a failed line.
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF)
            traceFailed("write");
    }
    // Only lines emitted during a dump go to this output. It is flushed each time because its
    // reader may be waiting for the answer before sending more.
    if (dumping_ && options_.stateOut) {
        std::fwrite(text.data(), 1, text.size(), options_.stateOut);
        std::fputc('\n', options_.stateOut);
        std::fflush(options_.stateOut);
    }
    if (options_.keepTrace) lines_.push_back(std::move(text));
}

void Harness::traceFailed(const char* what) {
    // Keeps the first failure. It reads errno, so it must be called straight after the failing
    // call.
    if (traceError_.empty())
        traceError_ = std::string("cannot ") + what + " the trace file " + options_.traceFile + ": " + std::strerror(errno);
}

bool Harness::ended() const {
    if (quit_ || eng::Director::getInstance()->isEnded()) return true;
    // A negative limit means none; a limit of 0 is reached before the first frame.
    return options_.maxFrames >= 0 && int64_t(frameNumber()) >= options_.maxFrames;
}

uint64_t Harness::frameNumber() const { return eng::Director::getInstance()->getTotalFrames(); }

// Only queues input; the main loop delivers it later in the same step. touching_ follows the
// single touch, id 0, that the window can produce.
void Harness::pumpWindowEvents() {
    std::vector<eng::platform::HostEvent> events;
    surface_->pollEvents(events);
    eng::GLView* view = surface_->view();
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    using Code = eng::EventTouch::EventCode;
    for (const auto& e : events) {
        switch (e.kind) {
            // A touch that starts on a bar beside the game is not the game's; one that starts on the
            // game and wanders off is held to the game's edge, so a drag still ends where it left.
            case eng::platform::HostEvent::Kind::TouchDown:
                // A second press during a touch is ignored as well, so the game gets one BEGAN for
                // each ENDED.
                if (touching_ || !view->isOnDesignArea(e.pixel)) break;
                input->queueTouch(Code::BEGAN, 0, view->screenToDesign(e.pixel));
                touching_ = true;
                break;
            case eng::platform::HostEvent::Kind::TouchMove:
                if (touching_) input->queueTouch(Code::MOVED, 0, view->screenToDesignClamped(e.pixel));
                break;
            case eng::platform::HostEvent::Kind::TouchUp:
                if (touching_) input->queueTouch(Code::ENDED, 0, view->screenToDesignClamped(e.pixel));
                touching_ = false;
                break;
            case eng::platform::HostEvent::Kind::Back:
                input->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, true);
                input->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, false);
                break;
            case eng::platform::HostEvent::Kind::Shake: queueShake(); break;
            // The frame under way is still completed; ended() reports the quit before the next
            // one.
            case eng::platform::HostEvent::Kind::Quit: quit_ = true; break;
            case eng::platform::HostEvent::Kind::Resize:  // the surface has resized its view
                if (app_) app_->applicationScreenSizeChanged(e.width, e.height);
                break;
        }
    }
}

// Runs one frame: input is queued, the director updates and draws, and the surface shows the
// result. Without a window each frame lasts the same fixed time, so a script plays alike on slow
// and fast machines.
void Harness::step() {
    eng::Director* director = eng::Director::getInstance();
    float dt = float(kFrameSeconds);
    const bool window = options_.surface == SurfaceKind::Window;
    if (window) {
        pumpWindowEvents();
        // Real time on the desktop; a long stall (a dragged window) counts as a few frames at most.
        double now = surface_->nowSeconds();
        // The lower bound keeps a clock that steps back from giving negative time.
        dt = float(std::clamp(now - lastWall_, 0.0, 4 * kFrameSeconds));
        lastWall_ = now;
    }
    if (!pendingAccel_.empty()) {
        // One reading goes out per frame, so the game sees a shake as changes over time. The
        // timestamp is set on delivery, as it is not known when the reading is queued.
        eng::Acceleration a = pendingAccel_.front();
        pendingAccel_.pop_front();
        a.timestamp = director->getTotalTime();
        director->getEventDispatcher()->queueAcceleration(a);
    }
    if (options_.outlines) {
        // A new scene (or a screen that clears the scene) gets the layer again on its next frame.
        eng::Node* scene = director->getRunningScene();
        // The highest possible z-order puts the layer above its siblings in the scene.
        if (scene && !scene->getChildByName(OutlineLayer::kName)) {
            if (OutlineLayer* layer = OutlineLayer::create()) scene->addChild(layer, INT_MAX);
        }
    }
    director->mainLoop(dt);
    surface_->present();
    if (window) {
        // lastWall_ still holds the time this step began, so only the rest of the frame is slept.
        // Runs without a window never sleep.
        double spent = surface_->nowSeconds() - lastWall_;
        if (spent < kFrameSeconds) surface_->sleepFor(kFrameSeconds - spent);
    }
    // Called after the frame is shown, so the callback sees its finished result.
    if (options_.onFrame) options_.onFrame();
}

void Harness::frames(int64_t n) {
    for (int64_t i = 0; i < n && !ended(); ++i) step();
}

void Harness::seconds(double s) {
    // Written this way round so that NaN is refused along with zero and negative times.
    if (!(s > 0)) return;
    // Rounds to the nearest whole frame; less than half a frame runs none.
    frames(int64_t(std::llround(s / kFrameSeconds)));
}

// Takes design coordinates, not window pixels. Like move and up, it runs a frame at once, so the
// game handles each touch event in a frame of its own.
void Harness::down(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(eng::EventTouch::EventCode::BEGAN, 0, p);
    frames(1);
}

void Harness::move(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(eng::EventTouch::EventCode::MOVED, 0, p);
    frames(1);
}

void Harness::up(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(eng::EventTouch::EventCode::ENDED, 0, p);
    frames(1);
}

void Harness::tap(eng::Vec2 p) {
    down(p);
    up(p);
}

// Takes n + 2 frames in all: the press, n moves and the release.
void Harness::drag(eng::Vec2 a, eng::Vec2 b, double s) {
    down(a);
    // At least one move is made, so a drag of zero seconds still travels from a to b.
    int64_t n = std::max<int64_t>(1, std::llround(std::max(0.0, s) / kFrameSeconds));
    for (int64_t i = 1; i <= n && !ended(); ++i) {
        // With n = 4 the moves lie at 0.25, 0.5, 0.75 and 1 of the way; the last is at b, where
        // the touch is then released.
        float k = float(double(i) / double(n));
        move(a + (b - a) * k);
    }
    up(b);
}

// Holds the key for a frame, whereas a window's back event queues press and release together.
void Harness::backKey() {
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    input->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, true);
    frames(1);
    input->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, false);
    frames(1);
}

void Harness::queueShake() {
    // Resting, then y swinging between +2.5 g and -1.5 g: a jump of several g from any rest reading.
    static constexpr double kY[] = {-1.0, 1.5, -1.5, 2.5, -1.5, 1.5, -1.0};
    // Only y moves. The zero timestamp is a placeholder that step overwrites, and the seven
    // readings take seven frames.
    for (double y : kY) pendingAccel_.push_back({0.2, y, -0.3, 0});
}

void Harness::shake() {
    queueShake();
    while (!pendingAccel_.empty() && !ended()) step();
    // If the run ended midway, the readings left over are dropped.
    pendingAccel_.clear();
}

// Goes straight to the dispatcher, past the readings that a shake has waiting, and so stamps the
// time itself.
void Harness::accel(double x, double y, double z) {
    eng::Director::getInstance()->getEventDispatcher()->queueAcceleration(
        {x, y, z, eng::Director::getInstance()->getTotalTime()});
    frames(1);
}

bool Harness::shot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Fails before boot has made a surface, and when the surface has no pixels to read. The size
    // test keeps a short buffer from being read past its end as w by h pixels of four bytes.
    if (!surface_ || !surface_->readPixels(rgba, w, h) || w <= 0 || h <= 0 ||
        rgba.size() < size_t(w) * size_t(h) * 4) {
        error = "shot needs the GL renderer (--renderer gl)";
        return false;
    }
    // The screen is opaque whatever alpha the frame buffer kept.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    eng::Image image;
    std::string why;
    if (!image.initWithRawData(rgba.data(), w, h, false) || !image.saveToPNG(path, &why)) {
        // The image writer's own reason is preferred; the general message covers a failure that
        // gave none.
        error = why.empty() ? "cannot write " + path : why;
        return false;
    }
    return true;
}

// Each failure is logged, but only the first is kept; runCli turns it into exit code 1 when the
// run otherwise succeeded.
void Harness::shotFailed(const std::string& message) {
    ENG_LOGE("runner", "%s", message.c_str());
    if (shotError_.empty()) shotError_ = message;
}

void Harness::dump() {
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    // Without a renderer the counts are default values, so the state line keeps the same members.
    eng::RenderStats stats = renderer ? renderer->getStats() : eng::RenderStats{};
    rapidjson::StringBuffer render;
    rapidjson::Writer<rapidjson::StringBuffer> w(render);
    w.StartObject();
    w.Key("draws");
    w.Uint64(stats.drawCalls);
    w.Key("quads");
    w.Uint64(stats.quads);
    // Resident texture memory, by the renderer's own bookkeeping.
    const eng::TextureMemory memory = renderer ? renderer->getTextureMemory() : eng::TextureMemory{};
    w.Key("textureBytes");
    w.Uint64(memory.bytes);
    w.Key("textures");
    w.Uint64(memory.textures);
    w.EndObject();
    // Marks the lines that onTraceLine also copies to the state output. It is cleared right after
    // the emit, so later events stay out of it.
    dumping_ = true;
    // The game's state members go right after "ev", before the render statistics.
    eng::trace::emit("state", eng::trace::collectState(), {{"render", eng::trace::Raw{render.GetString()}}});
    dumping_ = false;
    // Flushed explicitly so that a failing write is noticed here and not only when the run ends.
    if (file_ && traceError_.empty() && std::fflush(file_) != 0) traceFailed("write");
}

bool Harness::answerGrownUpGate(std::string& error) {
    // Looked up anew for each use, since running a frame may close the gate and leave an old
    // pointer dangling.
    auto openGate = [] { return dynamic_cast<GrownUpGate*>(UIManager::getInstance()->findForm(WINDOW_GATE)); };
    // A person answers once the card has popped in.
    for (int i = 0; i < 120 && openGate() && !openGate()->ready(); ++i) frames(1);
    GrownUpGate* gate = openGate();
    if (!gate) {
        error = "no grown-up gate is open";
        return false;
    }
    // Still not ready after the wait of up to 120 frames, so key presses would be lost.
    if (!gate->ready()) {
        error = "the grown-up gate takes no answer (it is shut or closing)";
        return false;
    }
    const std::vector<std::string> keys = gate->answerKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Found just before its press, because the earlier taps have run frames that may have
        // changed the screen.
        std::optional<eng::Vec2> p = findNode(keys[i]);
        if (!p) {
            error = "the gate's key " + keys[i] + " is not on screen";
            return false;
        }
        if (i + 1 < keys.size()) {
            tap(*p);
            // Leaves a pause between keys, so that each tap stands apart from the next.
            seconds(0.3);
        } else {
            // The tick is held until it gives the answer.
            down(*p);
            // The extra 0.2 seconds keeps frame rounding from ending the hold too early.
            seconds(GrownUpGate::kHoldSeconds + 0.2);
            up(*p);
        }
    }
    return true;
}

std::optional<eng::Vec2> Harness::findNode(const std::string& name) const {
    eng::Director* director = eng::Director::getInstance();
    eng::Node* root = director->getRunningScene();
    // Before the first frame a scene may be set but not yet running; the search then uses the one
    // waiting.
    if (!root) root = director->getNextScene();
    if (!root || name.empty()) return std::nullopt;
    // In draw order the last match is the one drawn on top.
    const eng::Node* found = nullptr;
    root->walkDrawOrder([&](const eng::Node* node) {
        if (node->getName() == name) found = node;
    });
    if (!found) return std::nullopt;
    const eng::Size size = found->getContentSize();
    // The centre in world coordinates, ready to be passed to tap or down. An unscaled node of 100
    // by 40 gives its local point (50, 20).
    return found->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

void Harness::finish(int code) {
    // The first call decides the exit code; later ones, including the destructor's, change
    // nothing.
    if (finished_ || !booted_) return;
    finished_ = true;
    // Must come before the hooks are removed, or the exit line would not reach the trace.
    eng::trace::emit("exit", {{"code", code}});
    removeHooks();
    if (file_) {
        // Buffered data may fail to be written only at the flush or the close, so both results are
        // checked.
        if (std::fflush(file_) != 0 && traceError_.empty()) traceFailed("write");
        if (std::fclose(file_) != 0 && traceError_.empty()) traceFailed("close");
        file_ = nullptr;
    }
}

// Returns whole lines in the order they were traced. It searches the lines in memory, so without
// keepTrace the result is empty.
std::vector<std::string> Harness::traceOf(std::string_view ev) const {
    std::vector<std::string> out;
    for (const std::string& l : lines_) {
        rapidjson::Document d;
        std::string error;
        // A line that does not parse as an object, or has no string "ev", is passed over.
        if (!eng::json::parse(d, l, error) || !d.IsObject()) continue;
        if (!d.HasMember("ev") || !d["ev"].IsString()) continue;
        if (std::string_view(d["ev"].GetString(), d["ev"].GetStringLength()) == ev) out.push_back(l);
    }
    return out;
}

}  // namespace runner
