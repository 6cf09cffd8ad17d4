// Timers and updates on a Scheduler of their own; targets are plain addresses except for updates,
// which call Node::update. Steps of 1/8 s are exact in binary, so counts are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/Scheduler.h"

using namespace eng;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { s_ = new Scheduler(); }
    void TearDown() override {
        // Released before the pool is cleared, so the scheduler's entries are gone before the pool
        // drops what may be the last reference to a Recorder.
        s_->release();
        AutoreleasePool::getInstance().clear();
    }
    void run(int steps, float dt = 0.125f) {
        for (int i = 0; i < steps; ++i) s_->update(dt);
    }
    Scheduler* s_ = nullptr;
    // Only the addresses matter to the scheduler; one test also uses b_ as a counter.
    int a_ = 0, b_ = 0;  // addresses used as targets
};

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        // Runs after the first one: 2 means three calls and 0 means one.
        unsigned repeat;
        float delay;
        int steps;
        std::vector<float> callTimes;  // time of each call, by step
    };
    // With a delay the first call comes at the delay itself, not an interval later: delay 0.5 and
    // interval 0.25 give 0.5, 0.75, 1. Without one, the first call waits a full interval.
    const Case cases[] = {
        {"every step", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 4, {0.125f, 0.25f, 0.375f, 0.5f}},
        {"interval", 0.25f, Scheduler::REPEAT_FOREVER, 0.f, 8, {0.25f, 0.5f, 0.75f, 1.f}},
        {"once after delay", 0.f, 0, 0.5f, 8, {0.5f}},
        {"delay then 2 repeats", 0.25f, 2, 0.5f, 16, {0.5f, 0.75f, 1.f}},
        {"repeat 0 without delay", 0.25f, 0, 0.f, 8, {0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> times;
        float now = 0;
        s_->schedule([&](float) { times.push_back(now); }, &a_, c.interval, c.repeat, c.delay, false, "k");
        for (int i = 0; i < c.steps; ++i) {
            // Advanced before update(), so a callback records the time at the end of its step.
            now += 0.125f;
            s_->update(0.125f);
        }
        EXPECT_EQ(times, c.callTimes);
        bool finite = c.repeat != Scheduler::REPEAT_FOREVER;
        // A timer with a finite repeat count removes itself after its last run; an endless one
        // stays until it is unscheduled.
        EXPECT_EQ(s_->isScheduled("k", &a_), !finite);
        // The callback refers to `times` and `now`, which end with this iteration. A timer left
        // under "k" would also keep its old callback when the next case schedules the same key.
        s_->unschedule("k", &a_);
    }
}

TEST_F(SchedulerTest, ABigStepCatchesUpAndPassesTheElapsedTime) {
    std::vector<float> args;
    s_->schedule([&](float dt) { args.push_back(dt); }, &a_, 0.25f, 3, 0.f, false, "catch-up");
    float frameDt = -1;
    s_->schedule([&](float dt) { frameDt = dt; }, &b_, 0.f, false, "frame");
    // Eight intervals of 0.25 s fit into 2 s, but repeat 3 ends the first timer after four calls.
    // The timer with interval 0 is called once and gets the whole step.
    s_->update(2.f);
    EXPECT_EQ(args, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));  // first run + 3 repeats, no more
    EXPECT_EQ(frameDt, 2.f);
    s_->setTimeScale(0.5f);
    // The scale applies to the step before timers see it: 1 s becomes 0.5 s.
    s_->update(1.f);
    EXPECT_EQ(frameDt, 0.5f);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyOnlyChangesItsInterval) {
    int calls = 0;
    s_->schedule([&](float) { ++calls; }, &a_, 0.5f, false, "k");
    s_->schedule([&](float) { calls += 100; }, &a_, 0.25f, false, "k");  // same key: the first stays
    s_->schedule([&](float) { ++b_; }, &a_, 0.25f, false, "other");
    // Eight steps are 1 s. At the new interval of 0.25 s the first callback runs 4 times; at the
    // old 0.5 s it would run twice, and the second callback would have added hundreds.
    run(8);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(b_, 4);
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallback) {
    int self = 0, killer = 0, victim = 0, survivor = 0, later = 0;
    s_->schedule([&](float) {
        if (++self == 2) s_->unschedule("self", &a_);
    }, &a_, 0.f, false, "self");
    // Runs before the victim in the same step and removes it: the victim must not run that step.
    s_->schedule([&](float) {
        if (++killer == 3) s_->unschedule("victim", &b_);
    }, &a_, 0.f, false, "killer");
    s_->schedule([&](float) { ++victim; }, &b_, 0.f, false, "victim");
    s_->schedule([&](float) { ++survivor; }, &b_, 0.f, false, "survivor");
    // A callback that replaces itself under the same key; the new one starts at the next step.
    s_->schedule([&](float) {
        // The lambda goes on using its captures after dropping its own timer, so the scheduler has
        // to keep the running callback alive until it returns.
        s_->unschedule("swap", &b_);
        s_->schedule([&](float) { ++later; }, &b_, 0.f, false, "swap");
        EXPECT_TRUE(s_->isScheduled("swap", &b_));
    }, &b_, 0.f, false, "swap");
    run(1);
    EXPECT_EQ(later, 0);
    run(4);
    EXPECT_EQ(self, 2);
    EXPECT_EQ(victim, 2);  // steps 1 and 2 only
    // One call in each of the five steps: removing its neighbour must not cost it a turn.
    EXPECT_EQ(survivor, 5);
    // Scheduled during step 1, it runs in steps 2 to 5.
    EXPECT_EQ(later, 4);
}

TEST_F(SchedulerTest, UnscheduleEverythingOfTheTargetFromItsOwnCallback) {
    int calls = 0;
    s_->schedule([&](float) {
        ++calls;
        // "two" is due later in the same step and must already be gone, so `calls` stays at 1
        // through all three steps.
        s_->unscheduleAllForTarget(&a_);
    }, &a_, 0.f, false, "one");
    s_->schedule([&](float) { ++calls; }, &a_, 0.f, false, "two");
    run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s_->isScheduled("two", &a_));
}

TEST_F(SchedulerTest, PauseAndResumeByTarget) {
    int a = 0, b = 0;
    s_->schedule([&](float) { ++a; }, &a_, 0.f, false, "k");
    s_->schedule([&](float) { ++b; }, &b_, 0.f, true, "k");  // starts paused
    EXPECT_TRUE(s_->isTargetPaused(&b_));
    run(2);
    s_->pauseTarget(&a_);
    run(2);
    s_->resumeTarget(&a_);
    s_->resumeTarget(&b_);
    run(2);
    // a_ runs in the first and last pair of steps, 2 + 2; b_ runs only after its resume. Steps
    // spent paused are not made up later.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 2);
}

class Recorder : public Node {
public:
    // The caller has to keep the result in a RefPtr to hold it beyond the next clearing of the
    // pool, and `log` must outlive the updates.
    static Recorder* make(std::vector<int>* log, int id) {
        auto* r = new Recorder();
        r->log_ = log;
        r->id_ = id;
        r->init();
        r->autorelease();
        return r;
    }
    void update(float) override { log_->push_back(id_); }

private:
    std::vector<int>* log_ = nullptr;
    int id_ = 0;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<int> log;
    RefPtr<Recorder> r1 = Recorder::make(&log, 1), r2 = Recorder::make(&log, 2), r3 = Recorder::make(&log, 3),
                     r4 = Recorder::make(&log, 4);
    s_->scheduleUpdate(r1.get(), 5, false);
    s_->scheduleUpdate(r2.get(), -1, false);
    s_->scheduleUpdate(r3.get(), 5, false);
    s_->scheduleUpdate(r4.get(), 0, false);
    run(1);
    // Lower numbers run first: -1, 0, then the two at 5, where r1 was scheduled before r3.
    EXPECT_EQ(log, (std::vector<int>{2, 4, 1, 3}));
    log.clear();
    s_->unscheduleUpdate(r4.get());
    // Pausing a target holds back its per-frame update just as it does its timers, which leaves r2
    // and r3.
    s_->pauseTarget(r1.get());
    run(1);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

}  // namespace
