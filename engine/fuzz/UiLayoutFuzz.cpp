// The layout reader: any bytes must give a widget tree (with error lines) or null, never a crash, a
// hang or a bad read. Each tree is put on stage, its timelines played and a few frames drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/NullRenderer.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Timeline.h"
#include "eng/ui/Widget.h"

namespace {

eng::Scene* setUp() {
    eng::setLogLevel(eng::LogPriority(int(eng::LogPriority::Error) + 1));  // errors are expected: keep stderr quiet
    auto* d = eng::Director::getInstance();
    auto* view = eng::GLView::createPlain(720, 1280);
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    static eng::NullRenderer renderer;
    d->setRenderer(&renderer);
    // The pictures the seed layouts name, so their drawing paths run too.
    for (const char* n : {"ui_test_cell.png", "ui_test_frame.png", "ui_test_bar.png", "ui_test_fill.png",
                          "ui_test_ball.png", "ui_test_ball_on.png", "ui_test_button.png", "ui_test_button_on.png",
                          "ui_test_button_off.png", "ok.png"}) {
        std::vector<uint8_t> px(32 * 16 * 4, 200);
        auto* tex = new eng::Texture2D();
        if (tex->initWithData(px.data(), 32, 16, true))
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(tex, eng::Rect(0, 0, 32, 16)), n);
        tex->release();
    }
    eng::Scene* scene = eng::Scene::create();
    scene->retain();
    d->runWithScene(scene);
    d->mainLoop(1.f / 60.f);
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Scene* scene = setUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromJsonString(text, "UI_Fuzz.json");
    if (root) {
        scene->addChild(root);
        auto* tm = eng::ui::TimelineManager::getInstance();
        for (const std::string& name : tm->getTimelineNames("UI_Fuzz.json")) (void)tm->playActionByName("UI_Fuzz.json", name);
        for (int i = 0; i < 3; ++i) eng::Director::getInstance()->mainLoop(0.25f);
        root->removeFromParent();
    }
    eng::Director::getInstance()->mainLoop(1.f / 60.f);
    return 0;
}
