// One piece of work off the main thread (encoding and writing a file, say), collected on the main
// thread. Its log lines are held and written when it is collected, so they reach the trace in order
// on the main thread. A platform without threads (a browser page built without them) runs the work
// at once, inside start.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace eng {

namespace detail {
struct HeldLogLine;
}

class BackgroundJob {
public:
    BackgroundJob();
    // Waits for unfinished work (the destructor never leaves a thread running over freed state).
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts `work`; false when a job is still running (it is not started then).
    bool start(std::function<void()> work);
    // Started and not collected yet.
    bool running() const { return started_; }
    // The work has finished (collect will not wait).
    bool finished() const { return !started_ || done_.load(std::memory_order_acquire); }
    // Waits for the work to finish and writes its log lines; nothing when no job is running.
    void collect();

private:
    std::thread thread_;
    std::atomic<bool> done_{false};
    bool started_ = false;
    std::unique_ptr<std::vector<detail::HeldLogLine>> held_;
};

}  // namespace eng
