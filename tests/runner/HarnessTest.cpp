// The harness drives the stand-in application: each input command's effect, the trace's event shapes.
#include <gmock/gmock.h>

#include <fstream>

#include "RunnerFixture.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Trace.h"
#include "headless/Script.h"

namespace {

using testutil::json;
using ::testing::ElementsAre;

// Booting fills harness_. A test that needs a second run resets harness_ first, since one run at a
// time may be active in the process.
class HarnessTest : public testutil::RunnerTest {};

TEST_F(HarnessTest, EveryLineIsStampedJsonAndLaunchReportsSizes) {
    runner::Harness& h = boot();
    h.frames(3);
    h.finish(0);
    ASSERT_GE(h.trace().size(), 3u);
    for (const std::string& line : h.trace()) {
        rapidjson::Document d = json(line);
        ASSERT_FALSE(d.HasParseError()) << line;
        EXPECT_TRUE(d["f"].IsUint64() && d["t"].IsNumber() && d["ev"].IsString()) << line;
    }
    auto launch = h.traceOf("launch");
    ASSERT_EQ(launch.size(), 1u);
    // The design size keeps a width of 640 and takes the window's shape: 640 * 1280 / 720 =
    // 1137.778. The vertical scale is that height over 960, which gives 1.185185.
    EXPECT_EQ(launch[0], "{\"f\":0,\"t\":0.000,\"ev\":\"launch\",\"window\":[720,1280],\"design\":[640,1137.778],"
                         "\"scale\":[1,1.185185],\"viewport\":[0,0,720,1280]}");
    // The scene request comes from inside the launch steps, so before `launch`.
    EXPECT_LT(std::find(h.trace().begin(), h.trace().end(), h.traceOf("scene")[0]),
              std::find(h.trace().begin(), h.trace().end(), launch[0]));
    // Finishing adds the exit line, so it must be the last one. Its time is the frame count at 60
    // frames a second: 3 / 60 = 0.050.
    EXPECT_EQ(h.trace().back(), "{\"f\":3,\"t\":0.050,\"ev\":\"exit\",\"code\":0}");
}

TEST_F(HarnessTest, TapOnTheButtonLogsSoundsNotifiesAndSaves) {
    runner::Harness& h = boot();
    auto button = h.findNode("Button_play");
    ASSERT_TRUE(button);
    EXPECT_FLOAT_EQ(button->x, 320);
    EXPECT_NEAR(button->y, 1137.778f / 2, 0.01);
    // The trace already holds the launch events, so its length is noted here and just the lines
    // added by the tap are compared.
    const size_t before = h.trace().size();
    h.tap(*button);
    EXPECT_EQ(h.frameNumber(), 2u);  // down, a frame, up, a frame
    std::vector<std::string> evs;
    for (size_t i = before; i < h.trace().size(); ++i) evs.push_back(json(h.trace()[i])["ev"].GetString());
    EXPECT_THAT(evs, ElementsAre("log", "sound", "notify", "save"));
    EXPECT_THAT(h.traceOf("log").back(),
                ::testing::StartsWith("{\"f\":2,\"t\":0.033,\"ev\":\"log\",\"prio\":\"warn\",\"tag\":\"testapp\","
                                      "\"msg\":\"tapped Button_play 1 luck="));
    EXPECT_EQ(json(h.traceOf("notify").back())["name"], "ButtonTapped");
    rapidjson::Document save = json(h.traceOf("save").back());
    EXPECT_EQ(save["key"], "taps");
    EXPECT_EQ(save["value"].GetInt(), 1);

    h.tap({5, 5});  // the background: nothing
    EXPECT_EQ(h.traceOf("save").size(), 1u);
}

TEST_F(HarnessTest, NamedTargetIsTheTopMostVisibleNode) {
    runner::Harness& h = boot();
    // Three "Button_dup": z 2 at x 40, z 3 at x 440 (drawn later), z 4 hidden.
    auto p = h.findNode("Button_dup");
    ASSERT_TRUE(p);
    // The visible node with the higher z wins although another one of the same name comes before
    // it, and the hidden one does not count despite its z of 4. The returned x is 50 to the right
    // of the node's own 440.
    EXPECT_EQ(*p, eng::Vec2(490, 150));
    EXPECT_FALSE(h.findNode("Nope"));
    EXPECT_FALSE(h.findNode(""));

    runner::ScriptError err;
    // Parsing accepts an unknown name, because names are looked up when the command runs. The drag
    // needs both ends before it presses anything, so the good "@Pad" alone causes no touch and the
    // frame count stays at 1.
    auto cmds = runner::parseScript("frames 1\ndrag @Pad @Nope 1\n", err);
    ASSERT_TRUE(cmds);
    EXPECT_FALSE(runner::runScript(h, *cmds, err));
    EXPECT_EQ(err.text(), "script:2: no visible node named \"Nope\"");
    EXPECT_EQ(h.frameNumber(), 1u);  // nothing of the bad line ran
}

TEST_F(HarnessTest, DragMovesEveryFrameAlongTheLine) {
    runner::Harness& h = boot();
    h.drag({200, 150}, {400, 350}, 0.5);
    // Half a second at 60 frames a second makes 30 moves of one frame each; the press and the
    // release take one more frame each.
    EXPECT_EQ(h.frameNumber(), 32u);  // down, 30 moves, up
    EXPECT_THAT(logMessages(), ElementsAre("drag moves=30 from 200.0,150.0 to 400.0,350.0"));
    // A zero-length drag still moves once.
    h.drag({300, 200}, {300, 200}, 0);
    EXPECT_EQ(logMessages().back(), "drag moves=1 from 300.0,200.0 to 300.0,200.0");
}

TEST_F(HarnessTest, WaitFramesAndSingleTouchEventsCountFrames) {
    runner::Harness& h = boot();
    runner::ScriptError err;
    auto cmds = runner::parseScript("wait 1\nframes 5\nwait 0\ndown 300,200\nmove 350,250\nup 350,250\n", err);
    ASSERT_TRUE(cmds);
    ASSERT_TRUE(runner::runScript(h, *cmds, err));
    // The wait of 1 second is 60 frames, then come 5 more, none for the zero wait, and one each
    // for down, move and up: 60 + 5 + 0 + 3 = 68.
    EXPECT_EQ(h.frameNumber(), 68u);
    EXPECT_NEAR(eng::Director::getInstance()->getTotalTime(), 68 / 60.0, 1e-6);
    EXPECT_THAT(logMessages(), ElementsAre("drag moves=1 from 300.0,200.0 to 350.0,250.0"));
}

TEST_F(HarnessTest, ShakeSwingsWellOverOneGAndAccelSendsOneSample) {
    runner::Harness& h = boot();
    h.shake();
    std::vector<double> ys;
    for (const std::string& m : logMessages()) {
        double x, y, z;
        // A line that does not parse as three numbers fails here, so the shake may log nothing but
        // acceleration samples.
        ASSERT_EQ(std::sscanf(m.c_str(), "accel %lf %lf %lf", &x, &y, &z), 3) << m;
        ys.push_back(y);
    }
    ASSERT_GE(ys.size(), 3u);
    // The swing is measured from the first sample to the highest y, so it does not depend on the
    // exact value of either.
    EXPECT_GT(*std::max_element(ys.begin(), ys.end()) - ys.front(), 1.5);
    EXPECT_EQ(h.frameNumber(), ys.size());  // one sample a frame
    h.accel(0.1, -1, 0.25);
    EXPECT_EQ(logMessages().back(), "accel 0.10 -1.00 0.25");
}

TEST_F(HarnessTest, BackKeyHandsOverTheExitFlowAndTheRunEnds) {
    runner::Harness& h = boot();
    runner::ScriptError err;
    auto cmds = runner::parseScript("key back\nwait 10\n", err);
    // A wait of 10 seconds would take 600 frames. The back key ends the run before that, and the
    // script still counts as successful, since an ended run is not a script error.
    ASSERT_TRUE(runner::runScript(h, *cmds, err));
    EXPECT_EQ(h.traceOf("host"), std::vector<std::string>{"{\"f\":2,\"t\":0.033,\"ev\":\"host\",\"call\":\"ExitAD\",\"args\":[]}"});
    EXPECT_TRUE(h.ended());
    EXPECT_LE(h.frameNumber(), 3u);  // the wait did not run
}

TEST_F(HarnessTest, DumpWritesTheGameStateAndRenderStatistics) {
    runner::Harness& h = boot();
    // The tap gives the dumped player state a value other than zero, so the count below shows that
    // live data was written.
    h.tap(*h.findNode("Button_play"));
    h.dump();
    auto states = h.traceOf("state");
    ASSERT_EQ(states.size(), 1u);
    rapidjson::Document s = json(states[0]);
    ASSERT_FALSE(s.HasParseError()) << states[0];
    EXPECT_EQ(s["scene"].GetInt(), 1);
    ASSERT_TRUE(s["forms"].IsArray());
    EXPECT_EQ(s["forms"][0], "TestForm");
    EXPECT_EQ(s["player"]["taps"].GetInt(), 1);
    EXPECT_TRUE(s["targets"].IsObject());
    ASSERT_TRUE(s["render"].IsObject());
    EXPECT_GE(s["render"]["draws"].GetInt(), 1);
    EXPECT_EQ(s["render"]["quads"].GetInt(), 5);  // background, button, pad, the two visible dups
}

// With outlines on, the game's rectangles are drawn over the scene, fresh every frame, and a scene
// that comes later gets them too; without, nothing is added.
TEST_F(HarnessTest, OutlinesDrawTheGamesRectanglesOverEveryScene) {
    int asked = 0;
    // The provider is shared by the whole process and counts its calls in a local variable held by
    // reference, so it has to be taken out again before this test returns.
    eng::trace::setOutlineProvider([&] {
        ++asked;
        return std::vector<eng::trace::Outline>{{eng::Rect(10, 10, 100, 50), eng::Color4F{1, 0, 0, 1}}};
    });
    for (bool outlines : {false, true}) {
        SCOPED_TRACE(outlines);
        // The counter starts from zero in both passes, so calls from an earlier pass cannot hide a
        // wrong count in this one.
        asked = 0;
        runner::Options o;
        o.outlines = outlines;
        runner::Harness& h = boot(o);
        h.frames(2);
        eng::Node* scene = eng::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getChildByName("__outlines") != nullptr, outlines);
        const int before = asked;
        h.frames(1);
        // With outlines on, one more frame asks the provider exactly once more, so the rectangles
        // are not reused from the frame before. With outlines off, it is not asked at all.
        EXPECT_EQ(asked, outlines ? before + 1 : 0);
        h.dump();
        const int quads = json(h.traceOf("state").back())["render"]["quads"].GetInt();
        EXPECT_EQ(quads, 5);  // the outline is triangles, not quads: the scene's own drawing is unchanged
        // The run has to end here, because the boot of the next pass would be refused while this
        // one is active.
        harness_.reset();
    }
    // Clearing the provider drops the reference to the local counter, which is about to go out of
    // scope.
    eng::trace::setOutlineProvider(nullptr);
}

TEST_F(HarnessTest, ShotOnTheNullSurfaceSaysItNeedsGl) {
    runner::Harness& h = boot();
    h.frames(1);
    std::string error;
    // The refusal comes back as a false result with a message, and no empty image file is left
    // behind.
    EXPECT_FALSE(h.shot(dir_ + "/a.png", error));
    EXPECT_EQ(error, "shot needs the GL renderer (--renderer gl)");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/a.png"));
}

TEST_F(HarnessTest, TraceFileHoldsTheSameLines) {
    runner::Options o;
    o.traceFile = dir_ + "/trace.jsonl";
    runner::Harness& h = boot(o);
    h.tap(*h.findNode("Button_play"));
    // The run is finished before the file is read, so the exit line belongs to both sides of the
    // comparison.
    h.finish(0);
    std::ifstream in(o.traceFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, h.trace());
}

TEST_F(HarnessTest, OneRunAtATimeAndACleanEngineAfterwards) {
    runner::Harness& h = boot();
    h.tap(*h.findNode("Button_play"));
    // Creating a second harness is allowed; it is the boot that is refused while the first run is
    // active, and the reason comes back in the error text.
    runner::Harness second(runner::Options{});
    std::string error;
    EXPECT_FALSE(second.boot(testutil::makeTestApp, error));
    EXPECT_EQ(error, "another run is active in this process");
    harness_.reset();
    // The next run starts from frame 0 and reads its own data directory.
    runner::Harness& again = boot();
    EXPECT_EQ(again.frameNumber(), 0u);
    again.tap(*again.findNode("Button_play"));
    // The first run already saved a tap count of 1. A value of 2 here would mean that its data had
    // leaked into the new run.
    EXPECT_EQ(json(again.traceOf("save").back())["value"].GetInt(), 1);
}

}  // namespace
