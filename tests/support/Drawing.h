// The drawing layer: on the whole-game layer, painting surfaces made on the headless GL renderer and
// probed pixel by pixel, and the game on an off-screen GL surface of a chosen window size.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Drawing/GraphicsBoard.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "support/GameRun.h"

namespace testsupport {

// An upright picture read back from a render texture, probed in design units with y up.
struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    float scale = 1;
    eng::Color4B at(float x, float y) const {
        const int px = int(x * scale), row = h - 1 - int(y * scale);
        if (px < 0 || px >= w || row < 0 || row >= h) return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(size_t(row) * size_t(w) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Picture read(eng::RenderTexture* rt) {
    Picture p;
    EXPECT_TRUE(rt->readPixels(p.rgba, p.w, p.h));
    p.scale = rt->getPixelScale();
    return p;
}

inline std::string str(eng::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

class GLBoardTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        if (!bootGL().harness) GTEST_SKIP() << "no headless GL on this machine";
        run_.h().frames(1);
        // The brush and eraser frames (the loading screen is not run).
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picture/draw.plist"));
    }
    // A board of w x h units with the game's brush frame and the first brush colour.
    GraphicsBoard* board(int w = 200, int h = 200) {
        GraphicsBoard* b = GraphicsBoard::Create(eng::Rect(0, 0, float(w), float(h)), "pen_brush_1.png", kBrush);
        EXPECT_NE(b, nullptr);
        if (b) b->setAnchorPoint(eng::Vec2(0, 0));
        return b;
    }
    // The board as it shows on screen over a backdrop of one colour.
    Picture screen(GraphicsBoard* b, eng::Color4B backdrop = kBackdrop) {
        const eng::Size s = b->native_sprite()->getContentSize();
        eng::RenderTexture* rt = eng::RenderTexture::create(int(s.width), int(s.height));
        rt->begin();
        rt->drawNode(eng::LayerColor::create(backdrop, s.width, s.height));
        rt->drawNode(b);
        rt->end();
        return read(rt);
    }
    // A sprite w x h units: the top half red, the bottom half blue (to tell up from down).
    static eng::Sprite* twoTone(int w, int h) {
        const float s = eng::Director::getInstance()->getContentScaleFactor();
        const int pw = int(float(w) * s), ph = int(float(h) * s);
        std::vector<uint8_t> px(size_t(pw) * size_t(ph) * 4);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(pw) + size_t(x)) * 4];
                const bool top = y < ph / 2;
                p[0] = top ? 255 : 0, p[1] = 0, p[2] = top ? 0 : 255, p[3] = 255;
            }
        auto* tex = new eng::Texture2D();
        EXPECT_TRUE(tex->initWithData(px.data(), pw, ph, true));
        tex->setContentScale(s);
        eng::Sprite* sprite = eng::Sprite::createWithTexture(tex);
        tex->release();
        return sprite;
    }

    static constexpr eng::Color4B kBrush{115, 106, 236, 255};
    static constexpr eng::Color4B kBackdrop{20, 200, 40, 255};
};

}  // namespace testsupport

namespace testsupport {

// The game on an off-screen GL surface of a chosen window size.
class GLScreenTest : public FrontTest {
protected:
    bool bootSized(int w, int h) {
        if (!bootGL(1, w, h).harness) return false;
        return run_.until(SCENE_HOME);
    }
    // The last frame's pixel under a design point.
    eng::Color4B pixel(eng::Vec2 p) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(run_.h().surface()->readPixels(rgba, w, h));
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const int x = int(p.x / win.width * float(w)), y = h - 1 - int(p.y / win.height * float(h));
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        if (x < 0 || y < 0 || i + 3 >= rgba.size()) return {};
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace testsupport
