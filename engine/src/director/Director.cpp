// The frame loop. Order within a frame: pending scene, queued input, actions, scheduled callbacks,
// drawing, the after-draw hook, then the autorelease drain.
#include "eng/Director.h"

#include <algorithm>
#include <cmath>

#include "eng/ActionManager.h"
#include "eng/EventDispatcher.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/Ref.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes freed during static destruction still reach the scheduler and dispatcher.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    dispatcher_ = new EventDispatcher();
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }
Size Director::getFrameSize() const { return view_ ? view_->getFrameSize() : Size(); }

float Director::getWindowPixelScale() const {
    const float window = view_ ? std::max(view_->getScaleX(), view_->getScaleY()) : 0.f;
    return window > 0 && window < contentScale_ ? window : contentScale_;
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_ASSERT_LINE();
        return;
    }
    scene->retain();
    // A later request in the same frame wins. The earlier scene never ran, but its nodes may have
    // started actions (held paused, each retaining its node) or scheduled callbacks: clean it up so
    // they let go and its tree is freed with it.
    if (next_ && next_ != scene) next_->cleanup();
    if (next_) next_->release();
    next_ = scene;
}

void Director::setNextScene() {
    Scene* incoming = next_;
    next_ = nullptr;
    if (incoming == running_) {
        incoming->release();
        return;
    }
    if (Scene* old = running_) {
        dispatcher_->cancelAllTouches();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        running_ = nullptr;
        old->release();
    }
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt_ = dt;
    ++frames_;
    time_ += dt;

    // Queued uploads go up a budget a frame; a requested scene waits for them, and so does what was
    // asked for at the frame it takes over (releasing the leaving scene's sheets).
    const bool uploaded = !renderer_ || uploadBudget_ == 0 || renderer_->pumpUploads(uploadBudget_);
    if (next_ && uploaded) setNextScene();
    if (!atFrameStart_.empty() && (uploaded || !next_)) {
        auto due = std::move(atFrameStart_);
        atFrameStart_.clear();
        for (auto& fn : due) fn();
    }
    // Input waits with the scene: a touch or key that comes while the next scene's pictures go up is
    // meant for that scene (the leaving one is only drawn meanwhile), so it is delivered once it runs.
    if (!next_) dispatcher_->dispatchQueued();
    actionManager_->update(dt * scheduler_->getTimeScale());
    scheduler_->update(dt);

    if (renderer_) {
        renderer_->setClearColor(clearColor_);
        renderer_->beginFrame();
        Size design = getWinSize();
        Rect viewport = view_ ? view_->getViewPortRect() : Rect(Vec2(), design);
        renderer_->setProjection(Rect(Vec2(), design), viewport);
        if (running_) running_->visit(*renderer_, AffineTransform::identity(), false);
        renderer_->endFrame();
    }
    if (afterDraw_) afterDraw_();
    AutoreleasePool::getInstance().clear();
}

void Director::reset() {
    if (next_) {
        if (next_ != running_) next_->cleanup();
        next_->release();
        next_ = nullptr;
    }
    dispatcher_->cancelAllTouches();
    if (Scene* old = running_) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        running_ = nullptr;
        old->release();
    }
    dispatcher_->removeAllEventListeners();
    dispatcher_->discardQueued();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.f);
    // Draining may free objects whose destructors autorelease others.
    for (int i = 0; i < 8 && AutoreleasePool::getInstance().size() > 0; ++i) AutoreleasePool::getInstance().clear();
    setOpenGLView(nullptr);
    renderer_ = nullptr;
    afterDraw_ = nullptr;
    atFrameStart_.clear();
    interval_ = 1.0 / 60.0;
    uploadBudget_ = 0;
    contentScale_ = 2.f;
    clearColor_ = Color4F{0, 0, 0, 1};
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    time_ = 0;
    dt_ = 0;
}

}  // namespace eng
