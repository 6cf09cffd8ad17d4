/*
 * Sets up one scene whose layer answers touches, the back key and accelerometer samples, and
 * reports what happened as log lines and trace events. applicationDidFinishLaunching makes sure
 * there is a view, fixes the design size and then creates the layer, whose init lays out the boxes
 * and registers the touch listeners. The tap count is a file-level variable shared by the button's
 * listener, which raises it, and the trace state provider, which reports it.
 */
#include "runner/TestApp.h"

#include <string>

#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/GLView.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/Trace.h"
#include "eng/UserDefault.h"

namespace runner {
namespace {

constexpr const char* kTag = "testapp";

// Lives outside the layer, so the state provider can read it without capturing a pointer.
int g_taps = 0;

// A coloured box that takes the touches landing on it.
eng::LayerColor* makeBox(const char* name, eng::Color4B color, eng::Rect rect) {
    eng::LayerColor* box = eng::LayerColor::create(color, rect.size.width, rect.size.height);
    box->setName(name);
    box->setPosition(rect.origin);
    return box;
}

// Converting to the node's own space puts its corner at 0,0, so the test holds wherever the box is
// placed.
bool inside(eng::Node* node, eng::Touch* touch) {
    eng::Vec2 p = node->convertToNodeSpace(touch->getLocation());
    const eng::Size s = node->getContentSize();
    return eng::Rect(0, 0, s.width, s.height).containsPoint(p);
}

class TestLayer : public eng::Layer {
public:
    ENG_CREATE_FUNC(TestLayer)

    bool init() override {
        if (!eng::Layer::init()) return false;
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        addChild(makeBox("Background", {230, 246, 255, 255}, eng::Rect(0, 0, win.width, win.height)), -1);

        eng::LayerColor* button = makeBox("Button_play", {255, 140, 60, 255},
                                          eng::Rect(win.width / 2 - 100, win.height / 2 - 50, 200, 100));
        addChild(button, 1);
        auto* tapListener = eng::EventListenerTouchOneByOne::create();
        tapListener->setSwallowTouches(true);
        tapListener->onTouchBegan = [button](eng::Touch* t, eng::Event*) { return inside(button, t); };
        tapListener->onTouchEnded = [button](eng::Touch* t, eng::Event*) {
            // A finger that lifts off the button is no tap, even if it came down there. With a
            // design width of 640 the button spans x 220 to 420.
            if (!inside(button, t)) return;
            ++g_taps;
            // A draw from the seeded random source: runs with the same seed trace the same.
            ENG_LOGW(kTag, "tapped %s %d luck=%d", button->getName().c_str(), g_taps, eng::random().rangeInt(0, 999));
            eng::trace::emit("sound", {{"id", 2}, {"loop", false}});
            eng::NotificationCenter::getInstance()->postNotification("ButtonTapped");
            eng::UserDefault::getInstance()->setIntegerForKey("taps", g_taps);
            eng::UserDefault::getInstance()->flush();
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(tapListener, button);

        // Same name three times: the one drawn last among the visible ones is the target of "@Button_dup".
        addChild(makeBox("Button_dup", {90, 200, 120, 255}, eng::Rect(40, 100, 100, 100)), 2);
        // Order 4 below is higher but hidden, so this box is the target. It also overlaps the pad
        // at x 440 to 470 and is drawn over it, because the pad has order 0.
        addChild(makeBox("Button_dup", {90, 120, 200, 255}, eng::Rect(440, 100, 100, 100)), 3);
        eng::LayerColor* hidden = makeBox("Button_dup", {0, 0, 0, 255}, eng::Rect(240, 300, 100, 100));
        hidden->setVisible(false);
        addChild(hidden, 4);

        eng::LayerColor* pad = makeBox("Pad", {200, 200, 200, 255}, eng::Rect(170, 100, 300, 300));
        addChild(pad, 0);
        auto* padListener = eng::EventListenerTouchOneByOne::create();
        padListener->setSwallowTouches(true);
        padListener->onTouchBegan = [this, pad](eng::Touch* t, eng::Event*) {
            // Reset before the hit test, so a touch that misses the pad clears the count too.
            moves_ = 0;
            return inside(pad, t);
        };
        padListener->onTouchMoved = [this](eng::Touch*, eng::Event*) { ++moves_; };
        padListener->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            ENG_LOGW(kTag, "drag moves=%d from %.1f,%.1f to %.1f,%.1f", moves_, t->getStartLocation().x,
                     t->getStartLocation().y, t->getLocation().x, t->getLocation().y);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(padListener, pad);

        setKeyboardEnabled(true);
        setAccelerometerEnabled(true);
        return true;
    }

    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) override {
        if (code == eng::EventKeyboard::KeyCode::KEY_BACK) OrbJni::getInstance()->ExitAD();
    }

    void onAcceleration(eng::Acceleration* a, eng::Event*) override {
        ENG_LOGW(kTag, "accel %.2f %.2f %.2f", a->x, a->y, a->z);
    }

private:
    int moves_ = 0;
};

}  // namespace

// The count outlives an app object, so a second one in the same process would otherwise start from
// the first one's taps.
TestApp::TestApp() { g_taps = 0; }

// Takes away the callback that applicationDidFinishLaunching installs, so no state is reported for
// an app that is gone.
TestApp::~TestApp() { eng::trace::setStateProvider(nullptr); }

bool TestApp::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        view = eng::GLView::createWithRect("Molaroo", eng::Rect(0, 0, 380, 500), 1.f);
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0 / 60.0);
    // A 720x1280 frame gives h = 1280 / 720 * 640 = 1137.78, so one unit is 1.125 pixels both
    // ways. A zero width falls back to 960 instead of dividing by zero.
    const eng::Size frame = view->getFrameSize();
    // Width 640 and the window's aspect ratio, so the design area fills the window.
    const float h = frame.width > 0 ? frame.height / frame.width * 640.f : 960.f;
    view->setDesignResolutionSize(640.f, h, eng::ResolutionPolicy::SHOW_ALL);

    // The text is built anew at each call, so it carries the current count.
    eng::trace::setStateProvider([] {
        return std::string("{\"scene\":1,\"forms\":[\"TestForm\"],\"player\":{\"taps\":") + std::to_string(g_taps) +
               "},\"targets\":{}}";
    });
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(TestLayer::create());
    director->runWithScene(scene);
    eng::trace::emit("scene", {{"id", 1}, {"prev", 0}});
    return true;
}

void TestApp::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }
void TestApp::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }

}  // namespace runner
