// Shared by the widget tests: a running 640x960 scene, solid-colour sheet frames registered by name,
// touches fed through the dispatcher a frame at a time, and a renderer that records what is drawn.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/GLView.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/ui/UI.h"
#include "support/EngineFixture.h"

namespace uitest {

// Keeps every quad with the texture it was drawn with.
class RecordingRenderer : public eng::Renderer {
public:
    struct Draw {
        eng::Quad quad;
        const eng::Texture2D* texture;
    };
    std::vector<Draw> draws;
    int clipDepth = 0, clipsBegun = 0;

    void beginFrame() override { draws.clear(); }
    void endFrame() override {}
    void setProjection(const eng::Rect&, const eng::Rect&) override {}
    void drawQuads(const eng::Quad* quads, size_t count, const eng::RenderState& state) override {
        for (size_t i = 0; i < count; ++i) draws.push_back({quads[i], state.texture});
    }
    void drawTriangles(const eng::V2F_C4B_T2F*, size_t, const uint16_t*, size_t, const eng::RenderState&) override {}
    void beginClipMask(bool, float) override { ++clipDepth, ++clipsBegun; }
    void beginClipContent() override {}
    void endClip() override { --clipDepth; }
};

// The worktree: MOLAROO_SOURCE_DIR, else found from this file's own path (engine/tests/ui/).
inline std::string sourceDir() {
    if (const char* env = std::getenv("MOLAROO_SOURCE_DIR"); env && *env) return env;
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/engine/tests/ui/"));
}

class UiFixture : public engtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Director* d = eng::Director::getInstance();
        d->getOpenGLView()->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::SHOW_ALL);
        scene = runScene();
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // A frame of w by h design units, one colour, registered as `name`.
    static eng::Texture2D* addFrame(const std::string& name, int w, int h, eng::Color4B c) {
        const float s = eng::Director::getInstance()->getContentScaleFactor();
        const int pw = int(w * s), ph = int(h * s);
        std::vector<uint8_t> px(size_t(pw) * ph * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
        auto* tex = new eng::Texture2D();
        EXPECT_TRUE(tex->initWithData(px.data(), pw, ph, true));
        auto* frame = eng::SpriteFrame::create(tex, eng::Rect(0, 0, float(pw), float(ph)));
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        tex->release();
        return tex;
    }

    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
    static void down(eng::Vec2 p) { queue(eng::EventTouch::EventCode::BEGAN, p); }
    static void move(eng::Vec2 p) { queue(eng::EventTouch::EventCode::MOVED, p); }
    static void up(eng::Vec2 p) { queue(eng::EventTouch::EventCode::ENDED, p); }
    static void tap(eng::Vec2 p) { down(p), up(p); }
    static void queue(eng::EventTouch::EventCode code, eng::Vec2 p) {
        dispatcher()->queueTouch(code, 0, p);
        frame();
    }
    // Down at a, a move every frame along the line to b over n frames, up at b.
    static void drag(eng::Vec2 a, eng::Vec2 b, int n) {
        down(a);
        for (int i = 1; i <= n; ++i) move(a + (b - a) * (float(i) / float(n)));
        up(b);
    }

    eng::Scene* scene = nullptr;
};

// Records each widget touch callback as "name:PHASE".
struct TouchLog {
    std::vector<std::string> events;
    void watch(eng::ui::Widget* w) {
        w->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType t) {
            static const char* kNames[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
            events.push_back(static_cast<eng::ui::Widget*>(sender)->getName() + ":" + kNames[int(t)]);
        });
    }
    std::string joined() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

}  // namespace uitest
