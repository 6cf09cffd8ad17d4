// Runs the game in-process the way the molaroo binary does: boots an Application on a chosen surface
// (null, off-screen GL or a desktop window), feeds it input, steps frames at a fixed 1/60 s and collects
// the trace (in memory and/or as JSON Lines in a file). Tests and the CLI share it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Orb/OrbJniDesktop.h"
#include "eng/Application.h"
#include "eng/Event.h"
#include "eng/Platform.h"
#include "eng/Types.h"

namespace runner {

enum class SurfaceKind { Null, GL, Window };

struct Options {
    int width = 720, height = 1280;  // window pixels (0x0 with Window: fit the display)
    uint64_t seed = 1;
    std::string dataDir;   // writable directory; empty keeps the engine's default
    std::string assetDir;  // runtime asset tree; empty keeps the engine's current root
    SurfaceKind surface = SurfaceKind::Null;
    OrbJniDesktop::Answers hostAnswers;
    // Asked on the host's exit flow; unset quits at once.
    std::function<bool()> confirmQuit;
    // The game asks in its own dialog before it hands over the exit flow (the desktop window).
    bool quitAskedInGame = false;
    std::string traceFile;      // JSON Lines; empty: no file
    bool keepTrace = true;      // keep every event line in memory
    int64_t maxFrames = -1;     // the run ends after this many frames (negative: no limit)
    bool outlines = false;      // draw the game's trigger zones and hit rectangles over the screen
    std::FILE* stateOut = nullptr;  // each `state` line is also written here, flushed (live drivers)
    // With SurfaceKind::Window: makes the window instead of the platform (tests feed it host events).
    std::function<std::unique_ptr<eng::platform::Surface>(int width, int height)> makeWindow;
    // Makes the host bridge's backend instead of the desktop one (the browser page has its own).
    std::function<std::unique_ptr<OrbJniBackend>()> makeHost;
    // Sees every trace line as it is emitted.
    std::function<void(std::string_view line)> onTraceLine;
    // Called after every frame (and its present); a benchmark measures or paces frames here.
    std::function<void()> onFrame;
};

using AppFactory = std::function<std::unique_ptr<eng::Application>()>;

class Harness {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Harness(Options options);
    // Emits `exit` (code 0) unless finish() did, and leaves the engine clean for the next run.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Makes the surface and the application, runs its launch steps and emits `launch`.
    // False with a message when the surface, the trace file or the launch fails.
    bool boot(const AppFactory& factory, std::string& error);

    // Runs frames at the fixed step (a window is paced in real time and polled for input).
    void frames(int64_t n);
    void seconds(double s);  // rounded to whole frames

    // Input in design units; each is delivered and followed by one frame.
    void down(eng::Vec2 p);
    void move(eng::Vec2 p);
    void up(eng::Vec2 p);
    void tap(eng::Vec2 p);  // down, a frame, up, a frame
    // Down at a, a move every frame along the line to b for `s` seconds, up at b.
    void drag(eng::Vec2 a, eng::Vec2 b, double s);
    void backKey();
    // A strong shake: accelerometer samples over a few frames with y swinging well over 1 g.
    void shake();
    void accel(double x, double y, double z);

    // Writes the frame last drawn as PNG. False (with a message) when the surface cannot be read.
    bool shot(const std::string& path, std::string& error);
    // The surface draws frames that a shot can read (not the null renderer).
    bool canTakeShots() const { return surface_ && options_.surface != SurfaceKind::Null; }
    // A shot was not written: logs the message; the first one is kept for the end of the run.
    void shotFailed(const std::string& message);
    // Empty while every shot was written; otherwise why the first failed one was not.
    const std::string& shotError() const { return shotError_; }
    // Plays the grown-up at the open grown-up gate: taps its answer's digits a short pause apart and
    // holds the tick, as a person would. False (with why) when no gate is open or a key is not shown.
    bool answerGrownUpGate(std::string& error);
    // Emits a `state` event: the game's state plus this frame's render statistics.
    void dump();

    // Centre (world coordinates) of the top-most, i.e. last drawn, visible node of that name in the
    // running scene.
    std::optional<eng::Vec2> findNode(const std::string& name) const;

    // The game asked to end (or the window was closed).
    bool ended() const;
    // Emits `exit` with the code and stops the trace; later calls do nothing.
    void finish(int code);

    // Empty while every trace write (and the close) succeeded; otherwise why the first one failed.
    const std::string& traceError() const { return traceError_; }

    const std::vector<std::string>& trace() const { return lines_; }
    // Lines of one event kind ("ev" value), in order.
    std::vector<std::string> traceOf(std::string_view ev) const;
    uint64_t frameNumber() const;
    eng::platform::Surface* surface() const { return surface_.get(); }
    eng::Application* application() const { return app_.get(); }

private:
    void installHooks();
    void removeHooks();
    void onTraceLine(std::string_view line);
    void traceFailed(const char* what);
    void step();  // one frame
    void pumpWindowEvents();
    void queueShake();

    Options options_;
    std::unique_ptr<eng::platform::Surface> surface_;
    std::unique_ptr<eng::Application> app_;
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    std::deque<eng::Acceleration> pendingAccel_;  // one sample a frame
    std::string traceError_;
    std::string shotError_;
    bool dumping_ = false;
    bool booted_ = false;
    bool finished_ = false;
    bool quit_ = false;
    bool touching_ = false;
    double lastWall_ = 0;
};

// The process-wide part of a run: hooks are global, so one harness is live at a time.
Harness* current();

}  // namespace runner
