// A small stand-in application for the runner tests: one scene with a named button that logs taps, plays a
// sound, posts a notification and saves a counter; a drag pad; a back key that hands over the exit flow;
// accelerometer samples logged. Scripts and tests drive it end to end.
#pragma once
#include "eng/Application.h"

namespace runner {

class TestApp : public eng::Application {
public:
    TestApp();
    ~TestApp() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace runner
