// Counts the live instances of a class, for leak checks: a member of this type adds one when its
// owner is made and takes one away when it goes. One relaxed atomic add each way, so it is cheap and
// safe on any thread.
#pragma once
#include <atomic>

namespace eng {

template <class Owner>
class LiveCount {
public:
    LiveCount() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) noexcept : LiveCount() {}
    LiveCount& operator=(const LiveCount&) noexcept { return *this; }
    ~LiveCount() { count_.fetch_sub(1, std::memory_order_relaxed); }

    // Instances of Owner alive now.
    static int live() noexcept { return count_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int> count_{0};
};

}  // namespace eng
