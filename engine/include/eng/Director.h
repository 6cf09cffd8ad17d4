// The frame loop: queued input -> scheduler (actions, callbacks) -> visit/draw -> autorelease drain.
// The clock is injected: the host passes each frame's delta (real time on the desktop, a fixed 1/60 s
// headless), so runs are deterministic. Scene changes take effect at the start of the next frame.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "eng/Types.h"

namespace eng {

class Scene;
class GLView;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Director {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);  // retained
    GLView* getOpenGLView() const { return view_; }
    // Not owned. Null: nothing is drawn (the frame still runs).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // What fills the window around the design area (bars when the window's shape differs).
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    const Color4F& getClearColor() const { return clearColor_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    // Bytes of texture pixels uploaded a frame for sheets made resident (0: each at once, the
    // default). With a budget a requested scene takes over once its sheets are up; the running one
    // goes on meanwhile, so no frame uploads a whole screen.
    void setUploadBudget(size_t bytes) { uploadBudget_ = bytes; }
    size_t getUploadBudget() const { return uploadBudget_; }
    double getAnimationInterval() const { return interval_; }
    // Pixels per design unit of textures (pictures are made at twice the design size).
    void setContentScaleFactor(float s) { contentScale_ = s; }
    float getContentScaleFactor() const { return contentScale_; }
    // Window pixels a design unit, at most the content scale (the content scale without a view):
    // what a picture the size of the window needs.
    float getWindowPixelScale() const;

    // Design resolution, visible part of it and its origin (from the view; the design size when none).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getFrameSize() const;

    // Both take effect at the next frame start; the new scene is retained, the old one released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }

    // One frame with the given delta in seconds. Does nothing but drain the pool while stopped.
    void mainLoop(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the host to end the program after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return time_; }
    float getDeltaTime() const { return dt_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return dispatcher_; }

    // Called after each frame's draw (screenshots, the trace's statistics).
    void setAfterDrawHook(std::function<void()> hook) { afterDraw_ = std::move(hook); }
    // Runs `fn` once at the start of the next frame, after a pending scene change has taken effect
    // and before anything is drawn (freeing what the leaving scene drew, for instance).
    void runAtNextFrameStart(std::function<void()> fn) { atFrameStart_.push_back(std::move(fn)); }

    // Releases the scenes, clears scheduler, actions, listeners and the pool, zeroes the counters.
    // Lets tests and the headless runner start from a clean engine in one process.
    void reset();

private:
    Director();
    void setNextScene();

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    double interval_ = 1.0 / 60.0;
    size_t uploadBudget_ = 0;
    float contentScale_ = 2.f;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
    double time_ = 0;
    float dt_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    std::function<void()> afterDraw_;
    std::vector<std::function<void()>> atFrameStart_;
};

}  // namespace eng
