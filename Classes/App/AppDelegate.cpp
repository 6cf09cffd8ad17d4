#include "App/AppDelegate.h"

#include "App/Chomper.h"
#include "GUI/DesignSize.h"
#include "App/GameTrace.h"
#include "eng/Director.h"
#include "eng/GLView.h"

namespace {
constexpr size_t kUploadBudgetBytes = 4u << 20;
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    eng::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        // On the phone (and in our hosts) the view exists already; this is the bare fallback.
        view = eng::GLView::createWithRect("Molaroo", eng::Rect(0, 0, DEFAULT_W, DEFAULT_H), 1.0f);
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0 / 60.0);
    // A cheap phone uploads a few MB of pixels in a few milliseconds: a new screen's sheets go up
    // over the frames before it takes over.
    director->setUploadBudget(kUploadBudgetBytes);

    fitDesignToWindow(view, true);

    installGameTraceState();
    Chomper::getInstance()->onGameInit();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }

void AppDelegate::applicationScreenSizeChanged(int, int) {
    fitDesignToWindow(eng::Director::getInstance()->getOpenGLView(), false);
}
