// The browser surface: a WebGL 1 context on the page's canvas through emscripten's html5 API, with
// mouse and touch as the finger and keys for back and shake. The page lays the canvas out; its drawing
// buffer follows the canvas's CSS size times the device pixel ratio.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <cmath>

#include "eng/GLES2Renderer.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "director/SurfaceView.h"

namespace eng::platform {

namespace {
// Creates the canvas context, renderer and view, and turns browser events into a queue of host
// events. Browser callbacks run between frames and append to that queue, which pollEvents hands
// over and empties. A single active pointer, held in touch_, decides which mouse or touch events
// count, so the rest of the engine sees one finger. Positions and sizes are converted from CSS
// pixels to drawing-buffer pixels before they are queued.
constexpr const char* kTag = "Browser";

// The browser callbacks hold a raw pointer to this object, so it must stay at one address until
// its destructor has removed them.
class BrowserCanvas : public Surface {
public:
    explicit BrowserCanvas(std::string selector) : selector_(std::move(selector)) {}

    // Listeners go first so that no event can reach a half-destroyed object. The renderer and the
    // view are let go while the GL context still exists. The call removes every listener set
    // through emscripten's html5 API, not just those of this canvas.
    ~BrowserCanvas() override {
        emscripten_html5_remove_all_event_listeners();
        renderer_.reset();
        view_ = RefPtr<GLView>();
        if (context_ > 0) emscripten_webgl_destroy_context(context_);
    }

    // Returns false without undoing anything; the destructor copes with a partly built object.
    // Callbacks are registered last, so they always find a renderer and a view.
    bool init() {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        // Without an alpha channel the canvas is opaque and the page behind it does not show
        // through.
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_TRUE;
        attrs.antialias = EM_FALSE;
        attrs.premultipliedAlpha = EM_TRUE;
        attrs.majorVersion = 1;
        attrs.minorVersion = 0;
        attrs.enableExtensionsByDefault = EM_TRUE;
        int w = 0, h = 0;
        measure(w, h);
        // The buffer is sized before the context is created, so the first frame already has the
        // right dimensions.
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
        if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
            ENG_LOGE(kTag, "no WebGL context on %s", selector_.c_str());
            return false;
        }
        renderer_ = GLES2Renderer::create();
        if (!renderer_) return false;
        renderer_->setDefaultFramebuffer(0, w, h);
        view_ = RefPtr<GLView>(new SurfaceView("Molaroo", w, h));
        view_->release();
        width_ = w, height_ = h;

        const char* canvas = selector_.c_str();
        emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &BrowserCanvas::onMouse);
        // Moves and the release are followed on the whole window, so a drag that leaves the canvas
        // still ends.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserCanvas::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserCanvas::onMouse);
        emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &BrowserCanvas::onTouch);
        emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &BrowserCanvas::onTouch);
        emscripten_set_touchend_callback(canvas, this, EM_TRUE, &BrowserCanvas::onTouch);
        emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &BrowserCanvas::onTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserCanvas::onKey);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &BrowserCanvas::onResize);
        return true;
    }

    GLView* view() override { return view_.get(); }
    Renderer* renderer() override { return renderer_.get(); }

    // Events are added behind whatever the caller already has in out, in the order in which they
    // arrived.
    void pollEvents(std::vector<HostEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    // The browser shows the drawing buffer when the frame's callback returns.
    void present() override { renderer_->flush(); }
    // The context keeps preserveDrawingBuffer at its default of false, so canvas pixels must be
    // read in the same frame callback that drew them.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return renderer_->readCurrentTarget(rgba, width, height);
    }
    // The browser paces frames (requestAnimationFrame); a wait would block the page.
    void sleepFor(double) override {}
    double nowSeconds() override { return emscripten_get_now() / 1000.0; }

private:
    // The canvas's CSS size in drawing-buffer pixels.
    void measure(int& w, int& h) const {
        double cw = 0, ch = 0;
        emscripten_get_element_css_size(selector_.c_str(), &cw, &ch);
        const double ratio = emscripten_get_device_pixel_ratio();
        // A canvas of 400 CSS pixels at ratio 1.5 gets a buffer 600 wide. The minimum of 1 keeps
        // the size valid while the canvas has no layout size.
        w = std::max(1, int(std::lround(cw * ratio)));
        h = std::max(1, int(std::lround(ch * ratio)));
    }

    // CSS pixels within the canvas to drawing-buffer pixels.
    Vec2 toPixels(double cssX, double cssY) const {
        double cw = 0, ch = 0;
        emscripten_get_element_css_size(selector_.c_str(), &cw, &ch);
        // The scale uses the current buffer size, not the pixel ratio, so positions fit the buffer
        // even before a resize is handled. With a 600-pixel buffer on 400 CSS pixels, x = 100
        // becomes 150. A canvas of zero size falls back to a scale of 1.
        const double sx = cw > 0 ? width_ / cw : 1, sy = ch > 0 ? height_ / ch : 1;
        return Vec2(float(cssX * sx), float(cssY * sy));
    }

    void push(HostEvent::Kind kind, Vec2 pixel) {
        HostEvent e;
        e.kind = kind;
        e.pixel = pixel;
        pending_.push_back(e);
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* s = static_cast<BrowserCanvas*>(self);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            // Only the left button starts a press, and only while no finger or mouse press is
            // active.
            if (e->button != 0 || s->touch_ != kNoTouch) return EM_FALSE;
            s->touch_ = kMouse;
            s->push(HostEvent::Kind::TouchDown, s->toPixels(e->targetX, e->targetY));
            return EM_TRUE;
        }
        // Moves without a press, and all window mouse events during a touch, stop here.
        if (s->touch_ != kMouse) return EM_FALSE;
        // Window events: the position relative to the canvas comes from the page coordinates.
        double left = 0, top = 0;
        s->canvasOrigin(left, top);
        // For window events the target coordinates are relative to the window. A clientX of 250
        // with the canvas at 50 is 200 CSS pixels into the canvas.
        const Vec2 p = s->toPixels(e->clientX - left, e->clientY - top);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            s->push(HostEvent::Kind::TouchMove, p);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
            // Releasing another button leaves the press active; only the left one ends it.
            s->touch_ = kNoTouch;
            s->push(HostEvent::Kind::TouchUp, p);
        }
        return EM_FALSE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* s = static_cast<BrowserCanvas*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are resting, so only those changed by this event
            // are looked at.
            if (!t.isChanged) continue;
            const Vec2 p = s->toPixels(t.targetX, t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (s->touch_ != kNoTouch) continue;  // one finger plays
                // The identifier is kept so that further fingers can come and go without moving or
                // ending this touch.
                s->touch_ = t.identifier;
                s->push(HostEvent::Kind::TouchDown, p);
            } else if (t.identifier == s->touch_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    s->push(HostEvent::Kind::TouchMove, p);
                } else {
                    // A cancelled touch ends like a lifted one, so each TouchDown gets its TouchUp
                    // and a new touch can start.
                    s->touch_ = kNoTouch;
                    s->push(HostEvent::Kind::TouchUp, p);
                }
            }
        }
        return EM_TRUE;  // no page scrolling, no emulated mouse events
    }

    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
        auto* s = static_cast<BrowserCanvas*>(self);
        // Holding a key down sends repeats; they are dropped so that one press makes one event.
        if (e->repeat) return EM_FALSE;
        const std::string key = e->key;
        if (key == "Escape" || key == "Backspace" || key == "GoBack" || key == "BrowserBack") {
            s->push(HostEvent::Kind::Back, Vec2());
            // Returning true suppresses the browser's own action for the key, such as going back a
            // page.
            return EM_TRUE;
        }
        if (key == "s" || key == "S") {
            s->push(HostEvent::Kind::Shake, Vec2());
            return EM_TRUE;
        }
        return EM_FALSE;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<BrowserCanvas*>(self)->resize();
        return EM_FALSE;
    }

    void resize() {
        int w = 0, h = 0;
        measure(w, h);
        // A window resize need not change the canvas. Stopping here avoids setting the canvas size
        // again, which would clear its contents.
        if (w == width_ && h == height_) return;
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        width_ = w, height_ = h;
        // The renderer and the view take the new size at once, while the engine learns of it from
        // the queued event at its next poll.
        renderer_->setDefaultFramebuffer(0, w, h);
        view_->setFrameSize(float(w), float(h));
        HostEvent e;
        e.kind = HostEvent::Kind::Resize;
        e.width = w;
        e.height = h;
        pending_.push_back(e);
    }

    // Defined below the class, because it calls a JavaScript function that EM_JS has to define at
    // namespace scope first.
    void canvasOrigin(double& left, double& top) const;

    static constexpr int kNoTouch = -2, kMouse = -1;
    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GLES2Renderer> renderer_;
    RefPtr<GLView> view_;
    std::vector<HostEvent> pending_;
    int width_ = 0, height_ = 0;
    // Holds kNoTouch, kMouse or the browser's identifier of the finger being followed.
    int touch_ = kNoTouch;
};

// The results are written straight into the wasm heap; shifting by 3 turns a byte address into an
// index of 8-byte doubles. A selector that matches nothing gives the origin 0, 0.
EM_JS(void, canvasClientOrigin, (const char* selector, double* left, double* top), {
    var el = document.querySelector(UTF8ToString(selector));
    var r = el ? el.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

void BrowserCanvas::canvasOrigin(double& left, double& top) const { canvasClientOrigin(selector_.c_str(), &left, &top); }

}  // namespace

std::unique_ptr<Surface> createBrowserCanvas(const std::string& selector) {
    auto c = std::make_unique<BrowserCanvas>(selector);
    // On failure the unique_ptr destroys the canvas, which also frees a context that was already
    // created.
    if (!c->init()) return nullptr;
    return c;
}

// A browser has neither a desktop window nor an EGL display.
std::unique_ptr<Surface> createDesktopWindow(const std::string& title, int, int) {
    ENG_LOGE(kTag, "%s: no desktop window in a browser", title.c_str());
    return nullptr;
}

std::unique_ptr<Surface> createHeadlessSurface(int, int) {
    ENG_LOGE(kTag, "no off-screen EGL surface in a browser");
    return nullptr;
}

}  // namespace eng::platform
