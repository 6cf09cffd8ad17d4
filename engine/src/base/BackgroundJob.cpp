/*
 * Runs one piece of work on its own thread, or inline on Emscripten without pthreads, until
 * collect() makes the object ready for another start(). Lines logged by the thread are held
 * meanwhile, and collect() writes them on the thread that calls it.
 */
#include "eng/BackgroundJob.h"

#include "base/HeldLog.h"

namespace eng {

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() { collect(); }

bool BackgroundJob::start(std::function<void()> work) {
    if (started_) return false;
    started_ = true;
    done_.store(false, std::memory_order_relaxed);
    held_ = std::make_unique<std::vector<detail::HeldLogLine>>();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    work();
    done_.store(true, std::memory_order_release);
#else
    thread_ = std::thread([this, work = std::move(work)] {
        detail::holdLogLines(held_.get());
        work();
        detail::holdLogLines(nullptr);
        done_.store(true, std::memory_order_release);
    });
#endif
    return true;
}

void BackgroundJob::collect() {
    if (!started_) return;
    // The join has to come first: until the thread ends it may still append to the vector that
    // held_ owns.
    if (thread_.joinable()) thread_.join();
    started_ = false;
    if (held_) {
        auto lines = std::move(held_);
        detail::writeHeldLogLines(*lines);
    }
}

}  // namespace eng
