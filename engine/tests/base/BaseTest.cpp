// Logging, the random source, value types and the trace writer.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "eng/BackgroundJob.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Trace.h"
#include "eng/Types.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// The sink is handed string_views, and the tests look at a line after the logging call has
// returned, so tag and text are copied into strings here.
struct Line {
    LogPriority prio;
    std::string tag, msg;
};

// Routes the process's log into lines_ for the length of one test, so each test starts with an
// empty list and can check exact counts.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](LogPriority p, std::string_view tag, std::string_view msg) {
            lines_.push_back({p, std::string(tag), std::string(msg)});
        });
    }
    // The sink captures this, so it has to be replaced before the fixture is destroyed. The level
    // outlasts a test too: one test raises it to Error, and the filter test counts on starting at
    // Info.
    void TearDown() override {
        setLogSink({});
        setLogLevel(LogPriority::Info);
    }
    std::vector<Line> lines_;
};

TEST_F(LogTest, LinesReachTheSinkFormattedWithPriorityAndTag) {
    ENG_LOGE("Tex", "cannot load %s (%d)", "a.png", 7);
    std::string longText(3000, 'x');
    ENG_LOGW("Long", "%s|", longText.c_str());
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].prio, LogPriority::Error);
    EXPECT_EQ(lines_[0].tag, "Tex");
    EXPECT_EQ(lines_[0].msg, "cannot load a.png (7)");
    EXPECT_EQ(lines_[1].msg, longText + "|");  // longer than any fixed buffer
}

TEST_F(LogTest, AssertionLineNamesFileFunctionAndLine) {
    // __LINE__ + 1 is the line of the macro directly below. Anything inserted between the two
    // makes the expected number wrong.
    int line = __LINE__ + 1;
    ENG_ASSERT_LINE();
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].prio, LogPriority::Error);
    // The source is the path in the repository without its extension.
    EXPECT_EQ(lines_[0].msg, "engine/tests/base/BaseTest function:TestBody line:" + std::to_string(line));
}

TEST_F(LogTest, LevelFiltersQuietLinesButTheSinkKeepsWarnings) {
    ENG_LOGD("t", "debug");  // below the default Info
    ENG_LOGI("t", "info");
    setLogLevel(LogPriority::Error);
    ENG_LOGI("t", "hidden");
    ENG_LOGW("t", "warning");
    std::vector<std::string> msgs;
    for (auto& l : lines_) msgs.push_back(l.msg);
    EXPECT_EQ(msgs, (std::vector<std::string>{"info", "warning"}));
}

// Text from outside (names, answers) reaches stderr and the sink as one line without raw control
// characters: C0, DEL and C1 (as UTF-8) are written as escapes, everything else is kept.
TEST_F(LogTest, ControlCharactersInMessagesAreWrittenAsEscapes) {
    // The NUL case gives its length, 7, because a plain literal would end at the NUL. The literal
    // after \x9b is split so that the 2 is not read as another hex digit. U+00A0 is the first code
    // point past C1 and stays as it is, and so does a lone lead byte with nothing after it.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\nb.png", "a\\nb.png"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"tab\tcr\r del\x7f", "tab\\tcr\\r del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"csi \xc2\x9b" "2J", "csi \\xc2\\x9b2J"},
        {"Z\xc3\xa4hne \xf0\x9f\xa6\xb7 \xc2\xa0", "Z\xc3\xa4hne \xf0\x9f\xa6\xb7 \xc2\xa0"},  // UTF-8 text stays
        {"cut \xc2", "cut \xc2"},
    };
    for (const auto& c : cases) {
        lines_.clear();
        ENG_LOGE("t", "answer %s!", c.in.c_str());
        const std::string shown = c.in.find('\0') == std::string::npos ? c.out : "nul";  // %s stops at NUL
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0].msg, "answer " + shown + "!") << c.out;
        // Called directly, printable gets the whole string with its length, so only this check
        // sees the escaped NUL and the text behind it.
        EXPECT_EQ(printable(c.in), c.out);
    }
}

TEST_F(LogTest, ASinkThatLogsDoesNotRecurse) {
    int calls = 0;
    // The line logged from inside is not handed back to the sink, so the count stays at 1. This
    // sink refers to a local of the test body; TearDown replaces it before the next test.
    setLogSink([&](LogPriority, std::string_view, std::string_view) {
        ++calls;
        ENG_LOGE("sink", "from inside");
    });
    ENG_LOGE("t", "outer");
    EXPECT_EQ(calls, 1);
}

TEST(RandomTest, SeededStreamsRepeatAndStayInRange) {
    Random& r = eng::random();
    r.seed(1234);
    std::vector<uint32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(r.next());
    r.seed(1234);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.next(), first[size_t(i)]);
    // Still 1234 after 16 draws: the seed is reported, not the state that moves on with each
    // number.
    EXPECT_EQ(r.getSeed(), 1234u);
    r.seed(1235);
    EXPECT_NE(r.next(), first[0]);

    r.seed(7);
    int counts[6] = {};
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 60000; ++i) {
        int v = r.rangeInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        // The six values -2 to 3 land in slots 0 to 5, about 60000 / 6 = 10000 each. The range
        // assertions must come first, since they leave the test before a bad value could index
        // outside the array.
        ++counts[v + 2];
        float f = r.random01();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        float g = r.rangeFloat(5.f, 6.f);
        ASSERT_GE(g, 5.f);
        ASSERT_LE(g, 6.f);
        // The full range holds 2^32 values with a 32-bit int, a count that overflows 32-bit
        // arithmetic. Seeing both signs shows that the span did not collapse.
        int full = r.rangeInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sawLo |= full < 0;
        sawHi |= full > 0;
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);  // a fixed seed: no flakiness
    EXPECT_TRUE(sawLo && sawHi);
    // Equal bounds give that value, and reversed bounds give the first argument.
    EXPECT_EQ(r.rangeInt(5, 5), 5);
    EXPECT_EQ(r.rangeInt(9, 2), 9);
}

TEST(TypesTest, RectUnionAndTransforms) {
    // x runs from 0 to 5 + 20 = 25 and y from -5 to 10, hence width 25 and height 15.
    Rect u = Rect(0, 0, 10, 10).unionWithRect(Rect(5, -5, 20, 5));
    EXPECT_EQ(u, Rect(0, -5, 25, 15));
    EXPECT_EQ(Rect(3, 3, 1, 1).unionWithRect(Rect(3, 3, 1, 1)), Rect(3, 3, 1, 1));

    // Rotate 90 degrees, scale 2, translate: inverse undoes it, concat with the inverse is identity.
    AffineTransform m{0, 2, -2, 0, 30, 40};
    // x = 0*1 - 2*2 + 30 = 26 and y = 2*1 + 0*2 + 40 = 42.
    Vec2 p = m.apply({1, 2});
    EXPECT_EQ(p, Vec2(26, 42));
    Vec2 back = m.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 2, 1e-5);
    AffineTransform id = m.concat(m.inverse());
    EXPECT_NEAR(id.a, 1, 1e-6);
    EXPECT_NEAR(id.b, 0, 1e-6);
    EXPECT_NEAR(id.tx, 0, 1e-5);
    // The corners map to (30, 40), (30, 60), (20, 40) and (20, 60); the result is the upright box
    // around them, so width and height swap and double.
    EXPECT_EQ(m.applyToRect(Rect(0, 0, 10, 5)), Rect(20, 40, 10, 20));

    // A collapsed transform has no inverse: no point maps into any rectangle.
    AffineTransform flat{0, 0, 0, 0, 5, 5};
    // (5, 5) is the very spot onto which this transform puts every point, and even that must not
    // map back into a huge rectangle.
    Vec2 q = flat.inverse().apply({5, 5});
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(q));
}

TEST(TypesTest, BlendConstantsAreGlEnums) {
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc{1, 0x0303}));
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED, (BlendFunc{0x0302, 0x0303}));
    EXPECT_EQ(BlendFunc::ADDITIVE, (BlendFunc{0x0302, 1}));
    EXPECT_EQ(BlendFunc::DISABLE, (BlendFunc{1, 0}));
    EXPECT_EQ(BlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(Color3B::ORANGE, (Color3B{255, 127, 0}));
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset restarts the frame count and clock, so two frames of 0.25 s give exactly "f":2
        // and "t":0.500 in the event test.
        Director::getInstance()->reset();
        trace::setSink([this](std::string_view l) { lines_.emplace_back(l); });
    }
    void TearDown() override {
        trace::setSink({});
        trace::setStateProvider({});
    }
    std::vector<std::string> lines_;
};

TEST_F(TraceTest, EventsAreValidJsonWithFrameTimeAndFields) {
    EXPECT_TRUE(trace::enabled());
    Director::getInstance()->mainLoop(0.25f);
    Director::getInstance()->mainLoop(0.25f);
    // After the escapes and a valid two-byte character come bytes that never occur in UTF-8, an
    // encoded surrogate and a three-byte sequence cut short.
    std::string nasty = std::string("q\"b\\s/\n\r\t\b\f\x01\x1f end ") + "\xc3\xa9 \xff\xfe \xed\xa0\x80 \xe2\x82";
    // Raw carries text that is already JSON, so args arrives as an array and not as a quoted
    // string. JSON has no NaN, so that field becomes null.
    trace::emit("sound", {{"id", 12}, {"loop", false}, {"vol", 0.5}, {"ratio", 1.5f}, {"big", int64_t(1) << 40},
                          {"name", nasty}, {"none", nullptr}, {"nan", std::nan("")},
                          {"args", trace::Raw{trace::array({"1", trace::quote("two")})}}});
    ASSERT_EQ(lines_.size(), 1u);
    const std::string& line = lines_[0];
    // rfind with position 0 tests for a prefix, which pins the order of the leading fields; the
    // others are looked up by name.
    EXPECT_EQ(line.rfind("{\"f\":2,\"t\":0.500,\"ev\":\"sound\",", 0), 0u) << line;
    rapidjson::Document doc;
    // Without this flag RapidJSON does not check the bytes inside strings, and broken UTF-8 would
    // go unnoticed.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str());
    ASSERT_FALSE(doc.HasParseError()) << line;
    EXPECT_EQ(doc["id"].GetInt(), 12);
    EXPECT_FALSE(doc["loop"].GetBool());
    EXPECT_EQ(doc["vol"].GetDouble(), 0.5);
    EXPECT_EQ(doc["big"].GetInt64(), int64_t(1) << 40);
    EXPECT_TRUE(doc["none"].IsNull());
    EXPECT_TRUE(doc["nan"].IsNull());
    EXPECT_EQ(doc["args"][1].GetString(), std::string("two"));
    // Valid text comes back as it was; bytes that are not UTF-8 become U+FFFD.
    std::string got = doc["name"].GetString();
    EXPECT_EQ(got.substr(0, 20), std::string("q\"b\\s/\n\r\t\b\f\x01\x1f end \xc3\xa9", 20));
    EXPECT_NE(got.find("\xef\xbf\xbd"), std::string::npos);
}

TEST_F(TraceTest, StateProviderAndSilentWithoutSink) {
    EXPECT_EQ(trace::collectState(), "");
    trace::setStateProvider([] { return std::string("\"scene\":2"); });
    EXPECT_EQ(trace::collectState(), "\"scene\":2");
    trace::setSink({});
    EXPECT_FALSE(trace::enabled());
    trace::emit("log", {{"msg", "x"}});
    EXPECT_TRUE(lines_.empty());
}

}  // namespace

// A background job's lines reach the log on the main thread when it is collected, in order, and a
// second job cannot start over a running one.
TEST(BackgroundJobTest, LinesWaitForTheCollectAndOneJobRunsAtATime) {
    engtest::LogCapture log;
    std::thread::id ranOn;
    // Holds the job open so that the checks of running() and of the refused second start do not
    // depend on timing. Use only EXPECT until it is set: an ASSERT that left the test earlier
    // would leave the job spinning.
    std::atomic<bool> release{false};
    eng::BackgroundJob job;
    ASSERT_TRUE(job.start([&] {
        ranOn = std::this_thread::get_id();
        ENG_LOGE("Job", "first");
        ENG_LOGW("Job", "second");
        while (!release.load()) std::this_thread::yield();
    }));
    EXPECT_TRUE(job.running());
    EXPECT_FALSE(job.start([] {}));
    release = true;
    while (!job.finished()) std::this_thread::yield();
    // Even a finished job has delivered nothing yet; its lines are held until collect().
    EXPECT_TRUE(log.lines.empty()) << log.all();
    job.collect();
    EXPECT_FALSE(job.running());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_EQ(log.lines.size(), 2u) << log.all();
    EXPECT_EQ(log.lines[0].second, "Job: first");
    EXPECT_EQ(log.lines[1].second, "Job: second");
    ENG_LOGE("Job", "main");  // the main thread's lines are written at once again
    EXPECT_EQ(log.lines.size(), 3u);
}
