// The runner on the off-screen GL surface: a shot writes the frame as drawn.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "headless/Cli.h"
#include "runner/RunnerFixture.h"
#include "eng/Image.h"

// Mesa's llvmpipe leaves a few allocations behind once its driver is unloaded; they cannot be told
// apart from ours by module, so leak checks are off in this executable only (the null-surface runner
// tests keep them on).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class GlRunnerTest : public testutil::RunnerTest {};

TEST_F(GlRunnerTest, ShotOnTheGlSurfaceWritesTheFrame) {
    runner::Options o;
    o.surface = runner::SurfaceKind::GL;
    harness_ = std::make_unique<runner::Harness>(o);
    std::string error;
    if (!harness_->boot(testutil::makeTestApp, error)) GTEST_SKIP() << "no off-screen GL here: " << error;
    harness_->frames(2);
    const std::string path = dir_ + "/shot.png";
    ASSERT_TRUE(harness_->shot(path, error)) << error;
    eng::Image image;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), 720);
    ASSERT_EQ(image.getHeight(), 1280);
    // Design to pixels: 1.125 a unit, rows from the top.
    auto pixel = [&](float dx, float dy) {
        int x = int(dx * 1.125f), y = 1280 - 1 - int(dy * 1.125f);
        const uint8_t* p = &image.getData()[(size_t(y) * 720 + size_t(x)) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    auto near = [](std::array<int, 4> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 3) return false;
        return got[3] == 255;
    };
    EXPECT_TRUE(near(pixel(320, 568), {255, 140, 60}));  // the button, in the middle
    EXPECT_TRUE(near(pixel(490, 150), {90, 120, 200}));  // the dup drawn on top of the pad
    EXPECT_TRUE(near(pixel(300, 250), {200, 200, 200}));  // the pad
    EXPECT_TRUE(near(pixel(20, 1100), {230, 246, 255}));  // the background near the top
}

// A shot that writes nothing (its folder is missing) is logged, the run goes on, and it exits 1 with
// a line naming the shot, as a trace that cannot be written does.
TEST_F(GlRunnerTest, AShotThatWritesNothingFailsTheRun) {
    std::string error;
    {
        runner::Options o;
        o.surface = runner::SurfaceKind::GL;
        runner::Harness probe(o);
        if (!probe.boot(testutil::makeTestApp, error)) GTEST_SKIP() << "no off-screen GL here: " << error;
    }
    const std::string script = dir_ + "/s.txt";
    std::ofstream(script) << "frames 2\nshot " << dir_ << "/missing/a.png\nshot " << dir_ << "/b.png\n";
    runner::CliEnv env;
    env.makeApp = testutil::makeTestApp;
    ::testing::internal::CaptureStderr();
    const int code = runner::runCli({"--headless", "--data", dir_, "--script", script}, env);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("molaroo: a shot was not written (script:2: cannot create a temp file for " + dir_ +
                       "/missing/a.png: No such file or directory)\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/b.png"));  // the run went on
}

}  // namespace
