// The application object the engine drives: surface attributes, launch, background and foreground.
#pragma once
#include "eng/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    // Red, green, blue, alpha 8 bits; depth 24; stencil 8; no multisampling.
    void initGLContextAttrs() override;
    // The launch steps: view, frame interval, design size from the window's aspect ratio, the game
    // manager's first scene.
    bool applicationDidFinishLaunching() override;
    // Stops and restarts the frame loop; sound is left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Keeps the design size and fits it, centred and whole, into the new window.
    void applicationScreenSizeChanged(int width, int height) override;
};
