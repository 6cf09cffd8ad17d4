// The desktop window's input as the harness maps it: mouse = finger (window pixels to design units),
// Back = the back key, Shake = the strong shake, closing the window ends the run. A scripted stand-in
// window feeds the host events.
#include <gmock/gmock.h>

#include <map>

#include "Orb/OrbJni.h"
#include "RunnerFixture.h"
#include "eng/GLView.h"
#include "eng/NullRenderer.h"

namespace {

using Kind = eng::platform::HostEvent::Kind;
using ::testing::ElementsAre;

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
        if (it != events_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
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

}  // namespace
