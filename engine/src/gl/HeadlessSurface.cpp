// Off-screen GL without any display: EGL on Mesa's surfaceless platform, drawing into an FBO with a
// depth-stencil attachment that stands in for the window.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "eng/GLES2Renderer.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "director/SurfaceView.h"
#include "gl/Framebuffer.h"

namespace eng::platform {

namespace {
constexpr const char* kTag = "Headless";

// Matches whole words in a space-separated extension list, so a name that is only part of a longer
// one does not count. A null list holds nothing. The name must not be empty, since the search
// moves on by its length.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Owns the context, the framebuffer and the renderer that draws into it. init() may stop at any
// step and leaves its partial work to the destructor, which checks the handles before freeing
// them.
class HeadlessSurface : public Surface {
public:
    ~HeadlessSurface() override {
        if (context_ != EGL_NO_CONTEXT) {
            // GL objects can be deleted only while their context is current, so the renderer and
            // the buffers go before eglMakeCurrent lets go of the context.
            renderer_.reset();
            if (fbo_) glDeleteFramebuffers(1, &fbo_);
            if (color_) glDeleteRenderbuffers(1, &color_);
            if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        // The display is not terminated: that would unload the driver, and a later surface in the same
        // process initialises the same display again (EGL counts it as one).
        eglReleaseThread();
    }

    bool init(int w, int h) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // Client extensions are queried without a display, because the platform has to be known
        // before one can be opened.
        const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!getPlatformDisplay || !hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
            ENG_LOGE(kTag, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
            return false;
        }
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            ENG_LOGE(kTag, "cannot initialise the surfaceless EGL display (0x%04x)", unsigned(eglGetError()));
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        const char* ext = eglQueryString(display_, EGL_EXTENSIONS);
        if (!hasExtension(ext, "EGL_KHR_surfaceless_context")) {
            ENG_LOGE(kTag, "EGL lacks EGL_KHR_surfaceless_context");
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            ENG_LOGE(kTag, "EGL cannot bind the GL ES API");
            return false;
        }
        // No depth or stencil is asked for, as the framebuffer brings its own. EGL_SURFACE_TYPE is
        // left out, so EGL looks for its default, window-capable configs, and a display without
        // windows may have none.
        const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                      EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttrs, &config, 1, &count) || count < 1) {
            // Surfaceless displays may offer no config at all; a config-less context is fine for FBOs.
            if (!hasExtension(ext, "EGL_KHR_no_config_context")) {
                ENG_LOGE(kTag, "EGL offers no GL ES 2 config and no config-less contexts");
                return false;
            }
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, ctxAttrs);
        if (context_ == EGL_NO_CONTEXT) {
            ENG_LOGE(kTag, "cannot create a GL ES 2 context (0x%04x)", unsigned(eglGetError()));
            return false;
        }
        // Current without any surface, which EGL_KHR_surfaceless_context permits. There is no
        // usable default framebuffer then, so drawing must go to a framebuffer object.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            ENG_LOGE(kTag, "cannot make the context current (0x%04x)", unsigned(eglGetError()));
            return false;
        }
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        // Core ES 2 has no renderbuffer format with 8 bits per channel; this one comes from an
        // extension. A driver that refuses it leaves the attachment without storage, which the
        // completeness check below reports.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        depthStencil_ = gl::attachDepthStencil(w, h);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            ENG_LOGE(kTag, "off-screen framebuffer %dx%d incomplete (0x%04x)", w, h, unsigned(status));
            return false;
        }
        glViewport(0, 0, w, h);
        // The renderer needs the context to be current. It is then told that its default target is
        // fbo_, not the window framebuffer 0.
        renderer_ = GLES2Renderer::create();
        if (!renderer_) return false;
        renderer_->setDefaultFramebuffer(fbo_, w, h);
        view_ = RefPtr<GLView>(new SurfaceView("headless", w, h));
        view_->release();
        ENG_LOGI(kTag, "EGL %d.%d, %s, %s", int(major), int(minor), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }

    GLView* view() override { return view_.get(); }
    Renderer* renderer() override { return renderer_.get(); }
    void pollEvents(std::vector<HostEvent>&) override {}
    // Hands the frame to the driver as a window's buffer swap would. Without it a software driver
    // keeps queueing every frame's commands (and the memory they hold) until something reads back.
    void present() override {
        // The renderer's pending quads have to become GL commands first, or glFlush would leave
        // them out of this frame.
        renderer_->flush();
        glFlush();
    }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        // Reads whichever target is current, so within a render texture's pass it gives that
        // texture's pixels and not the surface's.
        return renderer_->readCurrentTarget(rgba, width, height);
    }
    // Returns at once, so a loop that relies on it for pacing runs unthrottled.
    void sleepFor(double) override {}
    double nowSeconds() override { return monotonicSeconds(); }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint fbo_ = 0, color_ = 0, depthStencil_ = 0;
    std::unique_ptr<GLES2Renderer> renderer_;
    // Freed after the destructor's body, when the context is already gone, unlike renderer_, which
    // is reset there by hand.
    RefPtr<GLView> view_;
};
}  // namespace

// Returns null for a side outside 1 to 8192, before EGL is touched, or when init() fails; the
// half-built surface then cleans up in its destructor.
std::unique_ptr<Surface> createHeadlessSurface(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        ENG_LOGE(kTag, "refused surface size %dx%d", width, height);
        return nullptr;
    }
    auto s = std::make_unique<HeadlessSurface>();
    if (!s->init(width, height)) return nullptr;
    return s;
}

}  // namespace eng::platform
