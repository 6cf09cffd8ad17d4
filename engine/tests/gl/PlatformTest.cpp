#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLAROO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MOLAROO_ASAN 1
#endif
#ifdef MOLAROO_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Layer.h"
#include "eng/Platform.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"

namespace eng::test {
namespace {

// Sets environment variables for one scope.
class EnvOverride {
public:
    void unset(const char* name) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
        ::unsetenv(name);
    }
    ~EnvOverride() {
        for (auto& s : saved_)
            if (s.had) ::setenv(s.name, s.value.c_str(), 1);
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

// The host adds how to run without a window; the engine says why there is none.
TEST(DesktopWindow, WithoutDisplaySaysWhy) {
    std::string err;
    {
        EnvOverride env;
        env.unset("DISPLAY");
        env.unset("WAYLAND_DISPLAY");
        env.unset("SDL_VIDEODRIVER");
        ::testing::internal::CaptureStderr();
        auto w = platform::createDesktopWindow("test", 90, 160);
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(w, nullptr);
    }
    EXPECT_NE(err.find("test: "), std::string::npos) << err;  // SDL may print a line of its own first
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    EXPECT_EQ(err.find("--"), std::string::npos) << err;
}

// Needs a display (run the tests under xvfb-run to include it).
TEST(DesktopWindow, DrawsAndReadsTheFrameBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run to test the window";
#ifdef MOLAROO_ASAN
    // SDL unloads the X11 GL driver when the window goes; what the driver keeps then shows as leaks
    // of an unknown module that no suppression can name. Our objects here are plain engine nodes
    // whose leak checks run in the headless tests.
    __lsan_disable();
#endif
    auto w = platform::createDesktopWindow("test", 90, 160);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->view()->getFrameSize(), Size(90, 160));
    Director* d = Director::getInstance();
    d->reset();
    d->setOpenGLView(w->view());
    d->setRenderer(w->renderer());
    w->view()->setDesignResolutionSize(90, 160, ResolutionPolicy::SHOW_ALL);
    Scene* s = Scene::create();
    LayerColor* half = LayerColor::create(Color4B{0, 255, 0, 255}, 90, 80);
    s->addChild(half);
    d->runWithScene(s);
    d->mainLoop(1.f / 60.f);
    std::vector<uint8_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(w->readPixels(px, pw, ph));
    ASSERT_EQ(pw, 90);
    ASSERT_EQ(ph, 160);
    // Rows top to bottom: the green lower half is at the end.
    EXPECT_EQ(px[(size_t(150) * 90 + 45) * 4 + 1], 255);
    EXPECT_EQ(px[(size_t(10) * 90 + 45) * 4 + 1], 0);
    w->present();
    std::vector<platform::HostEvent> events;
    w->pollEvents(events);
    d->reset();
    d->setRenderer(nullptr);
    w.reset();
#ifdef MOLAROO_ASAN
    __lsan_enable();
#endif
}

TEST(NullSurface, CountsWithoutDrawing) {
    auto n = platform::createNullSurface(100, 100);
    ASSERT_NE(n, nullptr);
    Director* d = Director::getInstance();
    d->reset();
    d->setOpenGLView(n->view());
    d->setRenderer(n->renderer());
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B{0, 255, 0, 255}, 10, 10));
    d->runWithScene(s);
    d->mainLoop(1.f / 60.f);
    EXPECT_EQ(n->renderer()->getStats().drawCalls, 1u);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(n->readPixels(px, w, h));

    // Render textures still work without GL: passes count, clears and read-back use CPU pixels.
    d->setContentScaleFactor(2);
    RenderTexture* rt = RenderTexture::create(10, 5);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(1, 0, 0, 1);
    rt->drawNode(Sprite::create());
    rt->end();
    ASSERT_TRUE(rt->readPixels(px, w, h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[3], 255);
    std::string dir = ::testing::TempDir() + "molaroo-null-rt/";
    FileUtils::getInstance()->setWritablePath(dir);
    EXPECT_TRUE(rt->saveToFile("blank.png"));
    d->reset();
    d->setRenderer(nullptr);
}

}  // namespace
}  // namespace eng::test
