// Timed callbacks and per-frame updates, keyed by (target, key). Safe to (un)schedule from inside a callback.
#pragma once
#include <climits>
#include <functional>
#include <string>

#include "eng/Ref.h"

namespace eng {

class Node;

class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    Scheduler();
    ~Scheduler() override;

    // Runs `callback(elapsed)` after `delay`, then every `interval` (0 = every frame), `repeat` more
    // times (REPEAT_FOREVER for ever). Scheduling an existing key again only updates its interval.
    void schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Calls node->update(dt) every frame; lower priority values run first.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // Advances every timer and update by dt (times the time scale).
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
    float timeScale_ = 1.f;
};

}  // namespace eng
