// The desktop window's input as the harness maps it: mouse = finger (window pixels to design units),
// Back = the back key, Shake = the strong shake, closing the window ends the run. A scripted stand-in
// window feeds the host events.
#include <gmock/gmock.h>

#include <map>

#include "Orb/OrbJni.h"
#include "RunnerFixture.h"
#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/NullRenderer.h"

namespace {

using ::testing::ElementsAre;

using Kind = eng::platform::HostEvent::Kind;

class ScriptedWindow : public eng::platform::Surface {
public:
    ScriptedWindow(int w, int h, std::map<int, std::vector<eng::platform::HostEvent>> events)
        : view_(eng::GLView::createPlain(float(w), float(h))), events_(std::move(events)) {
        view_->retain();
    }
    ~ScriptedWindow() override { view_->release(); }
    eng::GLView* view() override { return view_; }
    eng::Renderer* renderer() override { return &renderer_; }
    void pollEvents(std::vector<eng::platform::HostEvent>& out) override {
        auto it = events_.find(polls_++);
        if (it == events_.end()) return;
        for (const auto& e : it->second) {
            // As the real surfaces do: the view has its new size before the event is seen.
            if (e.kind == Kind::Resize) view_->setFrameSize(float(e.width), float(e.height));
            out.push_back(e);
        }
    }
    void present() override { now_ += 1.0 / 60.0; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void sleepFor(double) override {}
    double nowSeconds() override { return now_; }

private:
    eng::GLView* view_;
    eng::NullRenderer renderer_;
    std::map<int, std::vector<eng::platform::HostEvent>> events_;  // by poll number
    int polls_ = 0;
    double now_ = 0;
};

eng::platform::HostEvent ev(Kind k, float x = 0, float y = 0) {
    eng::platform::HostEvent e;
    e.kind = k;
    e.pixel = eng::Vec2(x, y);
    return e;
}

class WindowInputTest : public testutil::RunnerTest {};

TEST_F(WindowInputTest, HostEventsBecomeTouchesKeysAndShakes) {
    // 720x1280 pixels show 640x1137.78 units: the button's centre (320, 568.9) is pixel (360, 640) from
    // the top-left; the pad's corner area (200, 150) is pixel (225, 1111.25).
    std::map<int, std::vector<eng::platform::HostEvent>> events = {
        {0, {ev(Kind::TouchDown, 360, 640)}},
        {1, {ev(Kind::TouchUp, 360, 640)}},
        {2, {ev(Kind::TouchMove, 10, 10), ev(Kind::TouchUp, 10, 10)}},  // no finger down: ignored
        {3, {ev(Kind::TouchDown, 225, 1111.25f)}},
        {4, {ev(Kind::TouchMove, 337.5, 998.75f)}},
        {5, {ev(Kind::TouchUp, 337.5, 998.75f)}},
        {6, {ev(Kind::Back)}},
        {7, {ev(Kind::Shake)}},
        {20, {ev(Kind::Quit)}},
    };
    int asked = 0;
    runner::Options o;
    o.surface = runner::SurfaceKind::Window;
    o.makeWindow = [&](int w, int h) { return std::make_unique<ScriptedWindow>(w, h, events); };
    o.confirmQuit = [&] {
        ++asked;
        return false;  // the player stays
    };
    runner::Harness& h = boot(o);
    h.frames(1000);
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(h.frameNumber(), 21u);  // closed on the 21st poll
    EXPECT_EQ(asked, 1);
    std::vector<std::string> msgs = logMessages();
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_THAT(msgs[0], ::testing::StartsWith("tapped Button_play 1"));
    EXPECT_EQ(msgs[1], "drag moves=1 from 200.0,150.0 to 300.0,250.0");
    EXPECT_EQ(msgs.size(), 2u + 7u);  // the shake's samples, one a frame
    EXPECT_STREQ(testutil::json(h.traceOf("host").at(0))["call"].GetString(), "ExitAD");
}

// A window made wide while the game runs shows it centred between bars: a touch that starts on a bar
// is not the game's, and a drag that leaves the game ends at its edge.
TEST_F(WindowInputTest, TouchesOnTheBarsBesideTheGameAreIgnoredOrHeldToItsEdge) {
    eng::platform::HostEvent wide = ev(Kind::Resize);
    wide.width = 1920;
    wide.height = 1080;
    // 640x1137.78 units shown 1080 pixels high: 0.949 pixels a unit, from x = 656.25. The pad's
    // point (200, 150) is pixel (846.09, 937.62).
    std::map<int, std::vector<eng::platform::HostEvent>> events = {
        {0, {wide}},
        {1, {ev(Kind::TouchDown, 100, 937.62f)}},  // on the left bar, level with the pad
        {2, {ev(Kind::TouchMove, 846.09f, 937.62f), ev(Kind::TouchUp, 846.09f, 937.62f)}},
        {3, {ev(Kind::TouchDown, 846.09f, 937.62f)}},
        {4, {ev(Kind::TouchMove, 1900, 937.62f)}},  // out over the right bar
        {5, {ev(Kind::TouchUp, 1900, 937.62f)}},
        {10, {ev(Kind::Quit)}},
    };
    runner::Options o;
    o.surface = runner::SurfaceKind::Window;
    o.makeWindow = [&](int w, int h) { return std::make_unique<ScriptedWindow>(w, h, events); };
    o.confirmQuit = [] { return true; };
    runner::Harness& h = boot(o);
    h.frames(1000);
    const eng::Rect vp = eng::Director::getInstance()->getOpenGLView()->getViewPortRect();
    EXPECT_NEAR(vp.origin.x, 656.25f, 0.5f);
    EXPECT_NEAR(vp.size.width, 607.5f, 0.5f);
    std::vector<std::string> msgs = logMessages();
    EXPECT_THAT(msgs, ElementsAre("drag moves=1 from 200.0,150.0 to 640.0,150.0")) << "the bar's touch went nowhere";
}

}  // namespace
