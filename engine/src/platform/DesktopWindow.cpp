// The desktop window: SDL2 with a GL ES 2 context (through EGL, also under X11), mouse as the finger.
#include <SDL.h>

#include <cstdio>

#include "eng/GLES2Renderer.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "director/SurfaceView.h"

namespace eng::platform {

namespace {
// Opens an SDL window with a GL ES 2 context and turns SDL's input into host events, with the left
// mouse button standing in for one finger. createDesktopWindow builds the object and runs init,
// which must succeed before anything else is called. After that the host polls events, draws
// through the renderer and the view, and presents. A size change updates the renderer, the view
// and the mouse scale together, so that touches and drawing share the same drawable pixels.
class DesktopWindow : public Surface {
public:
    ~DesktopWindow() override {
        // Renderer and view go while the context still exists, so any GL calls in their
        // destructors have one to work on. Left to the members' own destruction, they would run
        // after the context was deleted.
        renderer_.reset();
        view_ = RefPtr<GLView>();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Any step may fail and return false without cleaning up: the destructor checks each handle
    // and undoes only what was reached.
    bool init(const std::string& title, int w, int h) {
        // GLX offers no GL ES config under X11 here; EGL does.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "%s: cannot open a window (%s); no display?\n", title.c_str(), SDL_GetError());
            return false;
        }
        // Set right after the subsystem starts, so the destructor also shuts it down on the early
        // returns below.
        videoUp_ = true;
        // Without a display SDL falls back to its invisible drivers; a window nobody sees is no use
        // unless the user asked for that driver.
        const char* driver = SDL_GetCurrentVideoDriver();
        // An empty variable counts as not set.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!asked || !*asked) &&
            (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            std::fprintf(stderr, "%s: no display to open a window on.\n", title.c_str());
            return false;
        }
        // If either side is missing, both are replaced by a 9:16 portrait window at 85% of the
        // desktop height. With a height of 1080, also the fallback when the display mode is
        // unknown, h is 918 and w is 918 * 9 / 16 = 516.
        if (w <= 0 || h <= 0) {
            SDL_DisplayMode dm;
            int dh = SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0 ? dm.h : 1080;
            h = int(dh * 0.85);
            w = h * 9 / 16;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "%s: cannot open a window (%s).\n", title.c_str(), SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
            std::fprintf(stderr, "%s: no GL ES 2 context for the window (%s).\n", title.c_str(), SDL_GetError());
            return false;
        }
        // The host paces frames itself (sleepFor), so swaps do not wait for the display.
        SDL_GL_SetSwapInterval(0);
        // Created only once the context is current, since GL calls need one.
        renderer_ = GLES2Renderer::create();
        if (!renderer_) return false;
        // The drawable can be larger than the w by h asked for on HiDPI screens, so its real size
        // is read back.
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        renderer_->setDefaultFramebuffer(0, dw, dh);
        view_ = RefPtr<GLView>(new SurfaceView(title, dw, dh));
        // Drops the reference that came with new; view_ holds its own.
        view_->release();
        updateScale();
        return true;
    }

    // The window keeps ownership: this pointer and the renderer's must not be used after it is
    // destroyed.
    GLView* view() override { return view_.get(); }
    Renderer* renderer() override { return renderer_.get(); }

    // Empties SDL's queue and appends to out without clearing it, so events already there stay in
    // front.
    void pollEvents(std::vector<HostEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            HostEvent h;
            switch (e.type) {
                case SDL_QUIT:
                    h.kind = HostEvent::Kind::Quit;
                    out.push_back(h);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        int dw = 0, dh = 0;
                        SDL_GL_GetDrawableSize(window_, &dw, &dh);
                        // An empty drawable is skipped: the renderer and view keep their last
                        // usable size and the host gets no event.
                        if (dw <= 0 || dh <= 0) break;
                        // All sizes are updated before the event is queued, so a touch later in
                        // the same poll is already scaled for the new size.
                        renderer_->setDefaultFramebuffer(0, dw, dh);
                        view_->setFrameSize(float(dw), float(dh));
                        updateScale();
                        h.kind = HostEvent::Kind::Resize;
                        h.width = dw;
                        h.height = dh;
                        out.push_back(h);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    down_ = true;
                    h.kind = HostEvent::Kind::TouchDown;
                    h.pixel = toPixels(e.button.x, e.button.y);
                    out.push_back(h);
                    break;
                case SDL_MOUSEMOTION:
                    // Motion with no button held is only hovering, which a finger cannot do.
                    if (!down_) break;
                    h.kind = HostEvent::Kind::TouchMove;
                    h.pixel = toPixels(e.motion.x, e.motion.y);
                    out.push_back(h);
                    break;
                case SDL_MOUSEBUTTONUP:
                    // A release counts only after a press seen here, so each TouchUp has its
                    // TouchDown.
                    if (e.button.button != SDL_BUTTON_LEFT || !down_) break;
                    down_ = false;
                    h.kind = HostEvent::Kind::TouchUp;
                    h.pixel = toPixels(e.button.x, e.button.y);
                    out.push_back(h);
                    break;
                case SDL_KEYDOWN:
                    // Holding a key down gives one Back or Shake, not a stream of them.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                        e.key.keysym.sym == SDLK_AC_BACK) {
                        h.kind = HostEvent::Kind::Back;
                        out.push_back(h);
                    } else if (e.key.keysym.sym == SDLK_s) {
                        h.kind = HostEvent::Kind::Shake;
                        out.push_back(h);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    void present() override {
        // Flushed before the swap, so that drawing the renderer still holds lands in this frame.
        renderer_->flush();
        SDL_GL_SwapWindow(window_);
    }
    // Reads the back buffer: call it after drawing a frame and before present().
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return renderer_->readCurrentTarget(rgba, width, height);
    }
    void sleepFor(double seconds) override {
        // SDL_Delay takes whole milliseconds and the fraction is cut: 0.0167 s waits 16 ms. The
        // test also keeps negative times out of the unsigned conversion.
        if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
    }
    // The counter's starting point is arbitrary, so only differences between two readings mean
    // anything.
    double nowSeconds() override {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }

private:
    // Mouse positions come in window points; the frame is in drawable pixels (they differ on HiDPI).
    void updateScale() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // An 800 point wide window with a 1600 pixel drawable gives 2, so a click at x = 100
        // becomes pixel 200. A zero window size falls back to 1 instead of dividing by zero.
        sx_ = ww > 0 ? float(dw) / float(ww) : 1.f;
        sy_ = wh > 0 ? float(dh) / float(wh) : 1.f;
    }
    Vec2 toPixels(int x, int y) const { return Vec2(float(x) * sx_, float(y) * sy_); }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
    // True from a left press to its release; it decides whether motion and release events are
    // passed on.
    bool down_ = false;
    float sx_ = 1, sy_ = 1;
    std::unique_ptr<GLES2Renderer> renderer_;
    RefPtr<GLView> view_;
};
}  // namespace

std::unique_ptr<Surface> createDesktopWindow(const std::string& title, int width, int height) {
    auto w = std::make_unique<DesktopWindow>();
    // On failure w is destroyed here, which releases whatever init had opened.
    if (!w->init(title, width, height)) return nullptr;
    return w;
}

}  // namespace eng::platform
