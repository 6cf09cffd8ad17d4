// Posting while observers come and go: nobody skipped, nobody called after removal, newcomers wait
// for the next post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/NotificationCenter.h"
#include "eng/Ref.h"

using namespace eng;

namespace {

// Carries no behaviour: tests tell observers apart by their addresses and by the ids their lambdas
// log.
class Obs : public Ref {
public:
    Obs() = default;
};

class NotificationTest : public ::testing::Test {
public:  // the case table's lambdas reach in
    void SetUp() override { nc_ = NotificationCenter::getInstance(); }
    void TearDown() override {
        // The centre comes from getInstance() rather than belonging to the fixture, while its
        // callbacks capture `this` and the hook may capture a test's locals. Both are dropped here
        // so that no later post can reach them.
        nc_->removeAll();
        nc_->setPostHook({});
    }
    // Registers `o` under "N", logging `id` when called and then running `then`.
    void watch(Obs& o, int id, std::function<void()> then = {}) {
        nc_->addObserver(&o, [this, id, then](Ref*) {
            // Logged before `then` runs, so an observer that removes itself or posts again still
            // shows up first: the nested case gives 1, 2, 1.
            calls_.push_back(id);
            if (then) then();
        }, "N");
    }
    NotificationCenter* nc_ = nullptr;
    Obs a_, b_, c_, d_;
    std::vector<int> calls_;
};

TEST_F(NotificationTest, DeliveredInRegistrationOrderByName) {
    watch(a_, 1);
    watch(b_, 2);
    nc_->addObserver(&c_, [this](Ref*) { calls_.push_back(3); }, "Other");
    watch(a_, 99);  // a second (target, name) pair is ignored
    nc_->postNotification("N");
    EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
    // Counts by name: c_ under "Other" is left out and the repeated a_ adds nothing.
    EXPECT_EQ(nc_->getObserverCount("N"), 2u);
}

TEST_F(NotificationTest, ReentrantChangesDuringAPost) {
    struct Case {
        const char* name;
        // Which observer does what while being called (observers 1..4 = a..d).
        std::function<void(NotificationTest&)> setup;
        std::vector<int> firstPost, secondPost;
    };
    std::vector<Case> cases = {
        {"remove self",
         [](NotificationTest& t) {
             t.watch(t.a_, 1);
             // b drops its own entry while it is being called; c, which comes after it, must still
             // get its turn.
             t.watch(t.b_, 2, [&t] { t.nc_->removeObserver(&t.b_, "N"); });
             t.watch(t.c_, 3);
         },
         {1, 2, 3}, {1, 3}},
        {"remove a later one",
         [](NotificationTest& t) {
             // c was registered when the post began but has not been reached yet, so its removal
             // must take effect within the same post.
             t.watch(t.a_, 1, [&t] { t.nc_->removeObserver(&t.c_, "N"); });
             t.watch(t.b_, 2);
             t.watch(t.c_, 3);
         },
         {1, 2}, {1, 2}},
        {"remove an earlier one",
         [](NotificationTest& t) {
             t.watch(t.a_, 1);
             // a has already been called. Taking out an entry before the current one must not
             // shift c out of the walk.
             t.watch(t.b_, 2, [&t] { t.nc_->removeAllObservers(&t.a_); });
             t.watch(t.c_, 3);
         },
         {1, 2, 3}, {2, 3}},
        {"add during post",
         [](NotificationTest& t) {
             // The second post runs this again, but by then (d_, "N") exists and the repeat is
             // ignored, so 4 appears once.
             t.watch(t.a_, 1, [&t] { t.watch(t.d_, 4); });
             t.watch(t.b_, 2);
         },
         {1, 2}, {1, 2, 4}},
        {"remove everybody",
         [](NotificationTest& t) {
             t.watch(t.a_, 1, [&t] { t.nc_->removeAll(); });
             t.watch(t.b_, 2);
         },
         {1}, {}},
        {"remove self and re-add",
         [](NotificationTest& t) {
             t.watch(t.a_, 1, [&t] {
                 // Adding again after removal puts a behind b, hence {2, 5} next time. The new
                 // entry must stay silent in the current post although its target and name match
                 // the old one.
                 t.nc_->removeObserver(&t.a_, "N");
                 t.watch(t.a_, 5);
             });
             t.watch(t.b_, 2);
         },
         {1, 2}, {2, 5}},
        {"nested post",
         [](NotificationTest& t) {
             t.watch(t.a_, 1);
             t.watch(t.b_, 2, [&t] {
                 // Removing itself before posting is what ends the recursion; otherwise the inner
                 // post would call b again without end.
                 t.nc_->removeObserver(&t.b_, "N");
                 t.nc_->removeObserver(&t.c_, "N");
                 t.nc_->postNotification("N");  // a sees it again; b and c are gone
             });
             t.watch(t.c_, 3);
         },
         {1, 2, 1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture and the same four observers, so entries left by the previous
        // case would make watch() ignore the new ones.
        nc_->removeAll();
        c.setup(*this);
        calls_.clear();
        nc_->postNotification("N");
        EXPECT_EQ(calls_, c.firstPost);
        calls_.clear();
        nc_->postNotification("N");
        EXPECT_EQ(calls_, c.secondPost);
    }
}

TEST_F(NotificationTest, SenderFilterAndPostHook) {
    Obs sender, stranger;
    Ref* got = nullptr;
    int filtered = 0;
    nc_->addObserver(&a_, [&](Ref* o) { got = o; }, "N");
    // With a sender given, only posts from that sender count: of the posts from stranger, from
    // sender and without a sender, just the second raises `filtered`.
    nc_->addObserver(&b_, [&](Ref*) { ++filtered; }, "N", &sender);
    std::vector<std::string> posted;
    nc_->setPostHook([&](const std::string& n) { posted.push_back(n); });
    nc_->postNotification("N", &stranger);
    EXPECT_EQ(got, &stranger);
    EXPECT_EQ(filtered, 0);
    nc_->postNotification("N", &sender);
    nc_->postNotification("N");
    EXPECT_EQ(filtered, 1);
    // The hook sees a post even when no observer is registered for its name.
    nc_->postNotification("Nobody");
    EXPECT_EQ(posted, (std::vector<std::string>{"N", "N", "N", "Nobody"}));
    // The result is the number of entries removed, so a repeat gives 0.
    EXPECT_EQ(nc_->removeAllObservers(&b_), 1);
    EXPECT_EQ(nc_->removeAllObservers(&b_), 0);
}

}  // namespace
