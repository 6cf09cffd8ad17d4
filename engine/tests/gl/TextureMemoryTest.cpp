// The GL renderer drops a texture's CPU pixels once GL holds them, unless the texture keeps them.
#include "GLFixture.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/Layer.h"
#include "eng/NullRenderer.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

Sprite* placed(Texture2D* t, float x, float y, Scene* into) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    into->addChild(s);
    return s;
}

// 8x4 pixels: the left half red, the right half green (4x2 units on screen).
Texture2D* halves() {
    std::vector<uint8_t> px(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[size_t(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[1] = x < 4 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    auto* t = new Texture2D();
    t->initWithData(px.data(), 8, 4, false);
    t->autorelease();
    return t;
}

TEST_F(GLTest, UploadFreesTheCpuCopyAndThePictureStaysRight) {
    Texture2D* t = halves();
    placed(t, 10, 10, scene_);
    ASSERT_TRUE(t->hasCpuData());
    for (int f = 0; f < 2; ++f) {  // the first frame uploads, the second draws from GL alone
        frame();
        EXPECT_FALSE(t->hasCpuData()) << "frame " << f;
        EXPECT_TRUE(near(at(11, 11), kRed)) << "frame " << f;
        EXPECT_TRUE(near(at(13, 11), kGreen)) << "frame " << f;
        EXPECT_TRUE(near(at(15, 11), kBlack)) << "frame " << f;
    }
    EXPECT_EQ(t->getPixelsWide(), 8);
    EXPECT_FLOAT_EQ(t->getContentSize().width, 4);

    // New pixels after the copy went are uploaded as before.
    std::vector<uint8_t> blue(8 * 4 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    ASSERT_TRUE(t->initWithData(blue.data(), 8, 4, true));
    frame();
    EXPECT_TRUE(near(at(11, 11), kBlue));
    EXPECT_TRUE(near(at(13, 11), kBlue));
    EXPECT_FALSE(t->hasCpuData());
}

TEST_F(GLTest, KeptTextureKeepsItsPixels) {
    Texture2D* t = halves();
    t->setKeepCpuData(true);
    const std::vector<uint8_t> before = t->getData();
    placed(t, 10, 10, scene_);
    frame();
    frame();
    EXPECT_TRUE(near(at(11, 11), kRed));
    EXPECT_EQ(t->getData(), before);
}

// A texture uploaded (and, unless kept, emptied) in one context and drawn in a new one: the kept
// texture draws again; the emptied one logs one line and draws nothing, frame after frame.
TEST_F(GLTest, NewContextRedrawsKeptTexturesAndSkipsEmptiedOnes) {
    RefPtr<Texture2D> lost(halves()), kept(halves());
    kept->setKeepCpuData(true);
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    placed(lost.get(), 10, 10, scene_);
    placed(kept.get(), 50, 50, scene_);
    frame();
    ASSERT_FALSE(lost->hasCpuData());

    Director* d = Director::getInstance();
    d->setRenderer(nullptr);
    surface_.reset();
    surface_ = platform::createHeadlessSurface(kPixels, kPixels);
    ASSERT_NE(surface_, nullptr);
    d->setOpenGLView(surface_->view());
    d->setRenderer(surface_->renderer());
    surface_->view()->setDesignResolutionSize(kDesign, kDesign, ResolutionPolicy::SHOW_ALL);

    captureLog();
    for (int f = 0; f < 3; ++f) {
        frame();
        EXPECT_TRUE(near(at(11, 11), kBlue)) << "frame " << f;
        EXPECT_TRUE(near(at(51, 51), kRed)) << "frame " << f;
        EXPECT_TRUE(near(at(53, 51), kGreen)) << "frame " << f;
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("no pixels"), std::string::npos) << errors_[0];
}

}  // namespace
// 16-bit pages sample like the 8-bit original within their quantisation: a horizontal ramp (and a
// half-clear row for RGBA4444) probed on screen. A swapped channel or byte order would fail by far.
TEST_F(GLTest, SixteenBitTexturesDrawLikeTheirEightBitOriginal) {
    constexpr int kW = 64, kH = 8;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &rgba[size_t(y * kW + x) * 4];
            const uint8_t a = y < 4 ? 255 : 128;
            p[0] = uint8_t(x * 4 * a / 255);
            p[1] = uint8_t((255 - x * 4) * a / 255);
            p[2] = uint8_t(90 * a / 255);
            p[3] = a;
        }
    struct Case {
        PixelFormat format;
        int tolerance;
    };
    const Case cases[] = {{PixelFormat::RGBA8888, 2}, {PixelFormat::RGB565, 5}, {PixelFormat::RGBA4444, 10}};
    RefPtr<Texture2D> reference;
    reference = RefPtr<Texture2D>(new Texture2D());
    reference->release();
    ASSERT_TRUE(reference->initWithData(rgba.data(), kW, kH, true));
    scene_->addChild(LayerColor::create(kBlack, 100, 100));
    placed(reference.get(), 0, 80, scene_);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        std::vector<uint8_t> packed(size_t(kW) * kH * Texture2D::bytesPerPixel(c.format));
        Texture2D::packPixels(rgba.data(), size_t(kW) * kH, c.format, packed.data());
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        ASSERT_TRUE(t->initWithPixels(std::move(packed), kW, kH, c.format));
        Sprite* s = placed(t.get(), 0, 40, scene_);
        frame();
        for (float x : {1.f, 9.f, 17.f, 25.f, 31.f})
            for (float dy : {1.f, 3.f}) {
                if (c.format == PixelFormat::RGB565 && dy == 1.f) continue;  // no alpha: the clear rows differ
                EXPECT_TRUE(near(at(x, 40 + dy), at(x, 80 + dy), c.tolerance)) << "at " << x << "," << dy;
            }
        s->removeFromParent();
    }
}

// A released texture (its sheet no longer resident) leaves the renderer's memory and draws nothing.
TEST_F(GLTest, ReleasedTextureDrawsNothingAndLeavesTheBookkeeping) {
    RefPtr<Texture2D> t(halves());
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    placed(t.get(), 10, 10, scene_);
    Renderer* r = surface_->renderer();
    r->prepareTexture(t.get());
    EXPECT_EQ(r->getTextureMemory().textures, 1u);
    EXPECT_EQ(r->getTextureMemory().bytes, 8u * 4u * 4u);
    frame();
    EXPECT_TRUE(near(at(11, 11), kRed));
    r->releaseTexture(t->getUniqueId());
    EXPECT_EQ(r->getTextureMemory().textures, 0u);
    EXPECT_EQ(r->getTextureMemory().bytes, 0u);
    frame();
    EXPECT_TRUE(near(at(11, 11), kBlue));
}

// A render target counts in the texture memory while it lives, on GL with its depth-stencil
// buffer; it leaves with its texture.
TEST_F(GLTest, RenderTargetsCountInTheTextureMemory) {
    NullRenderer null;
    const struct {
        const char* name;
        Renderer* renderer;
        size_t bytesPerPixel;
        bool stencil;
    } cases[] = {{"GL", surface_->renderer(), 8, true},
                 {"GL without a depth-stencil buffer", surface_->renderer(), 4, false},
                 {"null", &null, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->setRenderer(c.renderer);
        const TextureMemory before = c.renderer->getTextureMemory();
        {
            RefPtr<RenderTexture> target(RenderTexture::create(30, 20, PixelFormat::RGBA8888, 0, c.stencil));
            ASSERT_TRUE(target);
            const size_t pixels = size_t(target->getPixelsWide()) * size_t(target->getPixelsHigh());
            EXPECT_EQ(c.renderer->getTextureMemory().bytes, before.bytes + pixels * c.bytesPerPixel);
            EXPECT_EQ(c.renderer->getTextureMemory().textures, before.textures + 1);
        }
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(c.renderer->getTextureMemory().bytes, before.bytes);
        EXPECT_EQ(c.renderer->getTextureMemory().textures, before.textures);
    }
    Director::getInstance()->setRenderer(surface_->renderer());
}

}  // namespace eng::test

namespace eng::test {
namespace {

// 8x4 pixels, one colour a row from the bottom: red, green, blue, white (rows 2 units apart on screen).
Texture2D* rows() {
    const Color4B colours[4] = {kRed, kGreen, kBlue, Color4B{255, 255, 255, 255}};
    std::vector<uint8_t> px(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[size_t(y * 8 + x) * 4];
            const Color4B c = colours[3 - y];  // the first row in memory is the top one
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto* t = new Texture2D();
    t->initWithData(px.data(), 8, 4, true);
    t->autorelease();
    return t;
}

// A queued texture goes up a budget of rows at a time and counts once whole; drawn before it is
// whole, the rest goes up then; released while queued, it leaves the queue. With a budget a
// requested scene takes over only once the queue is empty, the running one drawing meanwhile.
TEST_F(GLTest, QueuedUploadsGoUpInPartsAndTheNextSceneWaitsForThem) {
    Renderer* r = surface_->renderer();
    const size_t row = 8 * 4;
    RefPtr<Texture2D> parts(rows());
    r->queueTexture(parts.get());
    EXPECT_FALSE(r->pumpUploads(row));
    EXPECT_FALSE(r->pumpUploads(row * 2));
    EXPECT_EQ(r->getTextureMemory().textures, 0u);
    EXPECT_TRUE(parts->hasCpuData());
    EXPECT_TRUE(r->pumpUploads(row * 10));
    EXPECT_EQ(r->getTextureMemory().bytes, 8u * 4u * 4u);
    EXPECT_FALSE(parts->hasCpuData());

    RefPtr<Texture2D> drawnEarly(rows());
    r->queueTexture(drawnEarly.get());
    EXPECT_FALSE(r->pumpUploads(row));
    placed(parts.get(), 10, 10, scene_);
    placed(drawnEarly.get(), 30, 10, scene_);
    frame();
    EXPECT_TRUE(r->pumpUploads(row)) << "finished when drawn";
    const Color4B want[4] = {kRed, kGreen, kBlue, Color4B{255, 255, 255, 255}};
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(near(at(11, 10.25f + 0.5f * float(y)), want[y])) << "row " << y;
        EXPECT_TRUE(near(at(31, 10.25f + 0.5f * float(y)), want[y])) << "row " << y;
    }

    RefPtr<Texture2D> gone(rows());
    r->queueTexture(gone.get());
    EXPECT_FALSE(r->pumpUploads(row));
    r->releaseTexture(gone->getUniqueId());
    EXPECT_TRUE(r->pumpUploads(row));

    Director* d = Director::getInstance();
    d->setUploadBudget(row);
    RefPtr<Texture2D> next(rows());
    r->queueTexture(next.get());
    Scene* incoming = Scene::create();
    // A key pressed during the handover is for the scene that comes, not for the one only drawn.
    std::vector<const Node*> heardBy;
    auto listen = [&](Node* owner) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [&heardBy, owner](EventKeyboard::KeyCode, Event*) { heardBy.push_back(owner); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, owner);
    };
    listen(scene_);
    listen(incoming);
    d->replaceScene(incoming);
    for (int f = 0; f < 3; ++f) {
        if (f == 1) {
            d->getEventDispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, true);
            d->getEventDispatcher()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
        }
        frame();
        EXPECT_EQ(d->getRunningScene(), scene_) << "frame " << f;
        EXPECT_TRUE(near(at(11, 10.25f), kRed)) << "the running scene still draws, frame " << f;
    }
    EXPECT_TRUE(heardBy.empty());
    frame();
    EXPECT_EQ(d->getRunningScene(), incoming);
    EXPECT_EQ(r->getTextureMemory().textures, 3u);
    ASSERT_EQ(heardBy.size(), 1u);
    EXPECT_EQ(heardBy[0], incoming);
}

}  // namespace
}  // namespace eng::test
