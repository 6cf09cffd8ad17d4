// Headless GL scenes for pixel checks: a 200x200 pixel off-screen surface showing a 100x100 design
// area (2 pixels a unit, the content scale, so one texture pixel is one screen pixel).
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Ref.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Texture2D.h"

namespace eng::test {

// Compares all four channels, alpha included, each within tol. Returning an AssertionResult lets
// EXPECT_TRUE print both colours when they differ.
inline ::testing::AssertionResult near(const Color4B& got, const Color4B& want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

class GLTest : public ::testing::Test {
protected:
    static constexpr int kPixels = 200;
    static constexpr float kDesign = 100;

    void SetUp() override {
        surface_ = platform::createHeadlessSurface(kPixels, kPixels);
        // GTEST_SKIP returns from SetUp at once and the test body does not run, but TearDown still
        // does, with surface_ null and dir_ empty.
        if (!surface_) GTEST_SKIP() << "no GL context: EGL surfaceless (Mesa) is not available here";
        Director* d = Director::getInstance();
        // reset() drops the director's view, so it has to come before the setup below.
        d->reset();
        d->setContentScaleFactor(2);
        d->setOpenGLView(surface_->view());
        d->setRenderer(surface_->renderer());
        // Set before Scene::create(), because a scene takes its content size from the design size.
        surface_->view()->setDesignResolutionSize(kDesign, kDesign, ResolutionPolicy::SHOW_ALL);
        scene_ = Scene::create();
        d->runWithScene(scene_);
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, so the path can be nested, which create_directories handles.
        dir_ = std::filesystem::temp_directory_path() /
               ("molaroo-gl-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
    }

    // The order matters. The log sink captures this, so it goes first; the scene and pooled
    // objects are released next, while the renderer and surface still exist.
    void TearDown() override {
        setLogSink(nullptr);
        Director* d = Director::getInstance();
        d->reset();
        AutoreleasePool::getInstance().clear();
        d->setRenderer(nullptr);
        surface_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Runs one frame and reads what it drew.
    void frame() {
        Director::getInstance()->mainLoop(1.f / 60.f);
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(surface_->readPixels(pixels_, w_, h_));
        ASSERT_EQ(w_, kPixels);
        ASSERT_EQ(h_, kPixels);
    }
    // The pixel at a design point (y up).
    Color4B at(float x, float y) const {
        // Rows are stored from the top, so y is flipped: at(10, 10) gives px 20 and py (100 - 10)
        // * 2 = 180. Points on the far edges are clamped, as at(0, 0) gives row 200, which becomes
        // 199. Needs an earlier frame(), since pixels_ starts empty.
        int px = int(x * 2), py = int((kDesign - y) * 2);
        px = px < 0 ? 0 : px >= w_ ? w_ - 1 : px;
        py = py < 0 ? 0 : py >= h_ ? h_ - 1 : py;
        const uint8_t* p = &pixels_[(size_t(py) * size_t(w_) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    const RenderStats& stats() const { return surface_->renderer()->getStats(); }

    // A texture of one colour (straight alpha), autoreleased.
    static Texture2D* solid(int w, int h, Color4B c) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
        }
        // The pool gets the only reference, so a node must take the texture, or the caller retain
        // it, before the next frame drains the pool.
        auto* t = new Texture2D();
        t->initWithData(px.data(), w, h, false);
        t->autorelease();
        return t;
    }

    // Collects error lines logged while the test runs.
    void captureLog() {
        // The views are copied into strings because the text need not outlive the call.
        setLogSink([this](LogPriority p, std::string_view tag, std::string_view msg) {
            if (p >= LogPriority::Error) errors_.push_back(std::string(tag) + ": " + std::string(msg));
        });
    }

    std::unique_ptr<platform::Surface> surface_;
    // Not owned here: the director keeps the scene alive until TearDown resets it.
    Scene* scene_ = nullptr;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
    std::filesystem::path dir_;
    std::vector<std::string> errors_;
};

}  // namespace eng::test
