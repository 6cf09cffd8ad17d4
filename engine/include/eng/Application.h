// The application object the platform drives: launch, background and foreground callbacks.
#pragma once

namespace eng {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class Application {
public:
    Application();  // becomes the instance
    virtual ~Application();
    static Application* getInstance();

    // Asked before the drawing surface is made.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The window's drawing size changed (pixels); the view already has the new frame size.
    virtual void applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace eng
