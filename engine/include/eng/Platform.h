// Platform backends a host picks from: a desktop window (SDL2 + GLES2), a headless off-screen GL surface
// (EGL surfaceless + FBO on Mesa), or a null surface (no GL; NullRenderer). The host drives the loop:
// poll events, feed them to the engine, Director::mainLoop, present.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Types.h"

namespace eng {
class GLView;
class Renderer;
}

namespace eng::platform {

// Neutral host events; pixel positions have a top-left origin (GLView::screenToDesign converts them).
struct HostEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, Back, Shake, Quit, Resize };
    Kind kind = Kind::Quit;
    Vec2 pixel;            // touches
    int width = 0, height = 0;  // Resize: new frame size in pixels
};

class Surface {
public:
    virtual ~Surface() = default;
    // Frame size = the surface's pixels; the game sets the design resolution on it.
    virtual GLView* view() = 0;
    virtual Renderer* renderer() = 0;
    // Desktop: translates window events (mouse = finger, Escape/Backspace = Back, S = Shake, close = Quit).
    virtual void pollEvents(std::vector<HostEvent>& out) = 0;
    virtual void present() = 0;
    // The frame just drawn: RGBA8, rows top to bottom. False when nothing can be read (null surface).
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Desktop: wait for about `seconds` (frame pacing); headless: no wait.
    virtual void sleepFor(double seconds) = 0;
    virtual double nowSeconds() = 0;
};

// width/height 0: a portrait 9:16 window about 85% of the display's height. Null, with a message on
// stderr saying why (prefixed with the title), when no window can be made.
std::unique_ptr<Surface> createDesktopWindow(const std::string& title, int width, int height);
// Null, with one error line, when no GL context can be made.
std::unique_ptr<Surface> createHeadlessSurface(int width, int height);
std::unique_ptr<Surface> createNullSurface(int width, int height);
// Browser builds only: the page's canvas (a CSS selector such as "#canvas") with a WebGL 1 context. Its
// pixels follow the canvas's CSS size times the device pixel ratio; mouse and touch are the finger,
// Escape/Backspace the back key, S a shake. Null, with one error line, when WebGL is not available.
std::unique_ptr<Surface> createBrowserCanvas(const std::string& selector);

}  // namespace eng::platform
