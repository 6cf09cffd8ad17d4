// Timers and per-frame updates. Nothing is erased while update() runs: unscheduling marks an entry
// removed (it never runs again) and the entry is freed after the loop, so a callback may unschedule
// itself or others, or schedule new work, which starts at the next update.
#include "eng/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {
namespace {
// Sums of float frame steps drift; a timer due within this much of now fires now.
constexpr double kSlack = 1e-6;
}  // namespace

// Owns all the scheduled work: each Timer is freed through timers and each Update through updates
// or pendingUpdates. The Target entries only point at them, so an item must leave its Target
// before it is deleted.
struct Scheduler::Impl {
    struct Target;
    struct Timer {
        std::function<void(float)> callback;
        void* target = nullptr;
        // Stays valid while the timer exists: unordered_map does not move its elements when it
        // grows, and compact() erases a target only once its timer list is empty.
        Target* owner = nullptr;
        std::string key;
        double interval = 0, delay = 0, elapsed = 0;
        // A timer ends when executed passes repeat, so repeat 0 runs once and repeat 2 runs three
        // times. A delayed first run counts as one of them.
        unsigned repeat = 0, executed = 0;
        bool useDelay = false, forever = false, removed = false;
    };
    struct Update {
        Node* node = nullptr;
        int priority = 0;
        // Breaks ties, so targets with equal priority run in the order they were scheduled.
        uint64_t order = 0;
        bool paused = false, removed = false;
    };
    struct Target {
        bool paused = false;
        std::vector<Timer*> timers;  // may hold removed ones until the next compaction
        Update* update = nullptr;
    };

    // Keyed by the object's address, which is used only for lookup and not followed.
    std::unordered_map<const void*, Target> targets;
    std::vector<Timer*> timers;     // every timer, in the order it was scheduled
    std::vector<Update*> updates;   // sorted by (priority, order)
    // Updates scheduled while update() runs wait here, because putting them into the sorted list
    // would shift entries under the running loop.
    std::vector<Update*> pendingUpdates;
    uint64_t nextOrder = 0;
    bool updating = false;
    bool dirty = false;

    static bool live(const Target& t) {
        if (t.update && !t.update->removed) return true;
        return std::any_of(t.timers.begin(), t.timers.end(), [](const Timer* tm) { return !tm->removed; });
    }
    // A target's paused state is set by the first work scheduled for it (an entry left over from
    // unscheduled work, perhaps of an object since freed at the same address, does not count).
    Target& targetFor(const void* t, bool paused) {
        // The lookup creates the entry when there is none, unlike find(), so this is for
        // scheduling and not for queries.
        Target& entry = targets[t];
        if (!live(entry)) entry.paused = paused;
        return entry;
    }
    Target* find(const void* t) {
        auto it = targets.find(t);
        return it == targets.end() ? nullptr : &it->second;
    }
    const Target* find(const void* t) const {
        auto it = targets.find(t);
        return it == targets.end() ? nullptr : &it->second;
    }
    // Accepts null so callers can pass the result of find() directly. Removed timers are passed
    // over, so a callback can unschedule a key and schedule it again in the same step and get a
    // fresh timer.
    static Timer* findTimer(const Target* t, const std::string& key) {
        if (!t) return nullptr;
        for (Timer* tm : t->timers)
            if (!tm->removed && tm->key == key) return tm;
        return nullptr;
    }
    void removeTimer(Timer* tm) {
        if (tm->removed) return;
        tm->removed = true;
        dirty = true;
    }
    void removeUpdate(Update* u) {
        if (!u || u->removed) return;
        u->removed = true;
        dirty = true;
    }
    void insertUpdate(Update* u) {
        // Lower priorities come first, so -1 runs before 0 and 0 before 5.
        auto pos = std::upper_bound(updates.begin(), updates.end(), u, [](const Update* a, const Update* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updates.insert(pos, u);
    }

    // Frees what was unscheduled; runs after each update and when everything is unscheduled.
    void compact() {
        // While update() runs, its loops go by index and a callback may still be executing inside
        // its Timer, so deleting entries then would pull both away.
        if (!dirty || updating) return;
        dirty = false;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](Timer* t) {
                                        if (!t->removed) return false;
                                        t->owner->timers.erase(std::find(t->owner->timers.begin(),
                                                                         t->owner->timers.end(), t));
                                        delete t;
                                        return true;
                                    }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(),
                                     [this](Update* u) {
                                         if (!u->removed) return false;
                                         Target* t = find(u->node);
                                         // After a change of priority the target already points at
                                         // the new entry, so the pointer is cleared only if it
                                         // still means the one being freed.
                                         if (t && t->update == u) t->update = nullptr;
                                         delete u;
                                         return true;
                                     }),
                      updates.end());
        for (auto it = targets.begin(); it != targets.end();) {
            // Must come after both passes above, which empty the lists. The paused state goes away
            // with the entry.
            if (it->second.timers.empty() && !it->second.update) it = targets.erase(it);
            else ++it;
        }
    }

    // Runs a timer for this step; false once it is done.
    void runTimer(Timer* tm, double dt) {
        tm->elapsed += dt;
        if (tm->useDelay) {
            if (tm->elapsed + kSlack < tm->delay) return;
            // The time beyond the delay is kept and counts towards the interval. With delay 1,
            // interval 0.5 and a step of 1.6, the delayed run leaves 0.6, the loop below runs once
            // more and 0.1 is carried over.
            tm->elapsed -= tm->delay;
            tm->useDelay = false;
            tm->executed += 1;
            tm->callback(float(tm->delay));
            // The callback may have unscheduled its own timer. Reading the flag is still valid
            // because the timer is not freed until the step is over.
            if (tm->removed) return;
            if (!tm->forever && tm->executed > tm->repeat) {
                removeTimer(tm);
                return;
            }
            if (tm->interval <= 0) return;  // the every-step runs begin with the next step
        }
        // Interval 0: once every step, with the step's time.
        double interval = tm->interval > 0 ? tm->interval : tm->elapsed;
        // A long step is caught up with several runs: interval 0.1 and a step of 0.35 give three
        // runs of 0.1 and keep 0.05. For interval 0 the whole elapsed time is used at once, and
        // the break below ends the loop after one run.
        while (tm->elapsed + kSlack >= interval) {
            tm->elapsed -= interval;
            tm->executed += 1;
            tm->callback(float(interval));
            if (tm->removed) return;
            if (!tm->forever && tm->executed > tm->repeat) {
                removeTimer(tm);
                return;
            }
            if (tm->interval <= 0 || tm->elapsed <= 0) break;
            interval = tm->interval;  // the callback may have changed it
        }
        // The slack lets a timer fire slightly early, which leaves a tiny negative rest: 0.0999999
        // minus 0.1. Setting it to 0 starts the next interval cleanly.
        if (tm->elapsed < 0) tm->elapsed = 0;
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}

// A new update is in either updates or pendingUpdates, not both, so nothing is deleted twice. No
// callbacks run here.
Scheduler::~Scheduler() {
    for (auto* t : impl_->timers) delete t;
    for (auto* u : impl_->updates) delete u;
    for (auto* u : impl_->pendingUpdates) delete u;
    delete impl_;
}

// A timer is identified by its target and key together. If a live one exists, only its interval
// changes: the new callback, repeat count, delay and paused flag are ignored, and the time already
// elapsed is kept.
void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) {
        ENG_ASSERT_LINE();
        return;
    }
    Impl::Target& t = impl_->targetFor(target, paused);
    if (Impl::Timer* existing = Impl::findTimer(&t, key)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto* tm = new Impl::Timer;
    tm->callback = std::move(callback);
    tm->target = target;
    tm->owner = &t;
    tm->key = key;
    tm->interval = std::max(0.f, interval);
    tm->delay = std::max(0.f, delay);
    // Without a delay the first run comes after one full interval, or at the first step when the
    // interval is 0. Negative delays and intervals count as 0.
    tm->useDelay = delay > 0.f;
    tm->repeat = repeat;
    tm->forever = repeat == REPEAT_FOREVER || repeat == UINT_MAX;
    t.timers.push_back(tm);
    impl_->timers.push_back(tm);
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Impl::Timer* tm = Impl::findTimer(impl_->find(target), key)) impl_->removeTimer(tm);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return Impl::findTimer(impl_->find(target), key) != nullptr;
}

// A target has at most one live update. Asking again with the same priority changes nothing, not
// even the paused state. Another priority replaces the entry, and the new one takes its place
// behind those already holding that priority.
void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) {
        ENG_ASSERT_LINE();
        return;
    }
    Impl::Target& t = impl_->targetFor(target, paused);
    if (t.update && !t.update->removed) {
        if (t.update->priority == priority) return;
        impl_->removeUpdate(t.update);
    }
    auto* u = new Impl::Update;
    u->node = target;
    u->priority = priority;
    u->order = impl_->nextOrder++;
    // Taken from the target and not from the argument, because a target with live timers keeps the
    // paused state it already has.
    u->paused = t.paused;
    t.update = u;
    if (impl_->updating) impl_->pendingUpdates.push_back(u);
    else impl_->insertUpdate(u);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (Impl::Target* t = impl_->find(target)) impl_->removeUpdate(t->update);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (Impl::Target* t = impl_->find(target)) {
        // Removal only sets flags, so the list being walked does not change.
        for (Impl::Timer* tm : t->timers) impl_->removeTimer(tm);
        impl_->removeUpdate(t->update);
    }
}

void Scheduler::unscheduleAll() {
    for (Impl::Timer* tm : impl_->timers) impl_->removeTimer(tm);
    for (Impl::Update* u : impl_->updates) impl_->removeUpdate(u);
    for (Impl::Update* u : impl_->pendingUpdates) impl_->removeUpdate(u);
    // Does nothing when called from a callback during update(); the compaction at the end of that
    // step frees the entries instead.
    impl_->compact();
}

void Scheduler::pauseTarget(void* target) {
    if (Impl::Target* t = impl_->find(target)) {
        // The flag is kept twice: timers look at their target, while the per-frame loop looks at
        // the Update alone, so both must change together. A target with nothing scheduled is
        // unknown here and the call has no effect.
        t->paused = true;
        if (t->update) t->update->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    if (Impl::Target* t = impl_->find(target)) {
        t->paused = false;
        if (t->update) t->update->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Impl::Target* t = impl_->find(target);
    return t && t->paused;
}

void Scheduler::update(float dt) {
    if (impl_->updating) return;  // a callback calling update() would run everything twice
    // The scaled step drives both updates and timers. At scale 0 timed intervals stand still, but
    // updates and interval 0 timers still run, with a step of 0.
    dt *= timeScale_;
    impl_->updating = true;

    const size_t nu = impl_->updates.size();
    for (size_t i = 0; i < nu; ++i) {
        Impl::Update* u = impl_->updates[i];
        if (!u->removed && !u->paused) u->node->update(dt);
    }

    // Timers added while this loop runs land past nt and wait. The loop goes by index because
    // adding one may move the vector's storage.
    const size_t nt = impl_->timers.size();
    for (size_t i = 0; i < nt; ++i) {
        Impl::Timer* tm = impl_->timers[i];
        // Skipping a paused target also skips adding the step, so its timers continue after
        // resuming with the time they had.
        if (tm->removed || tm->owner->paused) continue;
        impl_->runTimer(tm, double(dt));
    }

    // The order of these steps matters. compact() returns at once while updating is set, and
    // pending entries must join updates first so that those already unscheduled are freed too.
    impl_->updating = false;
    for (Impl::Update* u : impl_->pendingUpdates) impl_->insertUpdate(u);
    impl_->pendingUpdates.clear();
    impl_->compact();
}

}  // namespace eng
