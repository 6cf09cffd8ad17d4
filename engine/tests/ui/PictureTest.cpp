#include <stdlib.h>

#include <filesystem>

#include "UiFixture.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/TextureCache.h"

using namespace eng;
using namespace eng::ui;

namespace {

class PictureTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Director::getInstance()->setRenderer(&rec);
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        UiFixture::TearDown();
    }
    // Draws one frame and returns the quads of the widget (drawn alone). Callers hold the widget.
    std::vector<Quad> drawn(Widget* w) {
        w->setAnchorPoint({0, 0});
        w->setPosition(100, 100);
        scene->addChild(w);
        frame();
        std::vector<Quad> q;
        for (auto& d : rec.draws) q.push_back(d.quad);
        w->removeFromParent();
        return q;
    }
    uitest::RecordingRenderer rec;
};

// Picture names in layouts are data: one inside the asset tree draws, a path that leaves it (absolute
// or climbing with "..") is refused even when the file is there.
TEST_F(PictureTest, LayoutPicturesLoadFromInsideTheAssetTreeOnly) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "molaroo-picture-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    const fs::path dir = tmpl;
    fs::create_directories(dir / "tree");
    const uint8_t px[4 * 4 * 4] = {255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(px, 4, 4, false));
    ASSERT_TRUE(image.saveToPNG((dir / "tree/in.png").string()));
    ASSERT_TRUE(image.saveToPNG((dir / "out.png").string()));
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getAssetRoot();
    files->setAssetRoot((dir / "tree").string());
    struct Case {
        std::string name;
        size_t quads;
    };
    const Case cases[] = {{"in.png", 1}, {(dir / "out.png").string(), 0}, {"../out.png", 0}};
    for (const Case& c : cases) {
        RefPtr<ImageView> iv(ImageView::create(c.name, TextureResType::LOCAL));
        EXPECT_EQ(drawn(iv.get()).size(), c.quads) << c.name;
    }
    TextureCache::getInstance()->removeAllTextures();
    files->setAssetRoot(savedRoot);
    fs::remove_all(dir);
}

TEST_F(PictureTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    addFrame("panel.png", 30, 30, {255, 255, 255, 255});
    RefPtr<ImageView> iv(ImageView::create("panel.png", TextureResType::PLIST));
    iv->setScale9Enabled(true);
    iv->setCapInsets(Rect(10, 10, 10, 10));
    iv->setContentSize({300, 100});
    const auto q = drawn(iv.get());
    ASSERT_EQ(q.size(), 9u);
    // Bottom-left corner: 10x10 units, a third of the picture's UV range.
    EXPECT_FLOAT_EQ(q[0].bl.pos.x, 100);
    EXPECT_FLOAT_EQ(q[0].tr.pos.x, 110);
    EXPECT_FLOAT_EQ(q[0].tr.pos.y, 110);
    EXPECT_NEAR(q[0].br.u - q[0].bl.u, 1.f / 3, 1e-4);
    // Centre: stretched to 280x80 from the same third.
    EXPECT_FLOAT_EQ(q[4].br.pos.x - q[4].bl.pos.x, 280);
    EXPECT_FLOAT_EQ(q[4].tl.pos.y - q[4].bl.pos.y, 80);
    EXPECT_NEAR(q[4].br.u - q[4].bl.u, 1.f / 3, 1e-4);
    // Top-right corner ends at the far corner.
    EXPECT_FLOAT_EQ(q[8].tr.pos.x, 400);
    EXPECT_FLOAT_EQ(q[8].tr.pos.y, 200);

    iv->setContentSize({12, 12});  // smaller than the two borders: they shrink, nothing overlaps
    const auto small = drawn(iv.get());
    for (const Quad& c : small) {
        EXPECT_GE(c.bl.pos.x, 100 - 1e-3);
        EXPECT_LE(c.tr.pos.x, 112 + 1e-3);
        EXPECT_LE(c.bl.pos.x, c.br.pos.x);
    }
}

TEST_F(PictureTest, LoadingBarDrawsThePartUpToThePercentFromEitherEnd) {
    addFrame("bar.png", 200, 20, {0, 255, 0, 255});
    struct Case {
        LoadingBar::Direction dir;
        float percent;
        float x0, x1;  // drawn span, world
    } cases[] = {
        {LoadingBar::Direction::LEFT, 25, 100, 150},
        {LoadingBar::Direction::RIGHT, 25, 250, 300},
        {LoadingBar::Direction::LEFT, 100, 100, 300},
    };
    for (const Case& c : cases) {
        RefPtr<LoadingBar> bar(LoadingBar::create("bar.png", TextureResType::PLIST, c.percent));
        bar->setDirection(c.dir);
        const auto q = drawn(bar.get());
        ASSERT_EQ(q.size(), 1u);
        EXPECT_FLOAT_EQ(q[0].bl.pos.x, c.x0);
        EXPECT_FLOAT_EQ(q[0].br.pos.x, c.x1);
        EXPECT_NEAR((q[0].br.u - q[0].bl.u) * 200, c.x1 - c.x0, 1e-3);  // no stretching
    }
    RefPtr<LoadingBar> empty(LoadingBar::create("bar.png", TextureResType::PLIST, 0));
    EXPECT_TRUE(drawn(empty.get()).empty());
    empty->setPercent(-3);
    EXPECT_EQ(empty->getPercent(), 0);
}

TEST_F(PictureTest, RotatedSheetFramesKeepTheirTexCoordsWhenStretched) {
    // A 40x20 picture stored turned a quarter in its sheet (a 20x40 region).
    Texture2D* tex = addFrame("sheet.png", 20, 40, {255, 255, 255, 255});
    const float s = Director::getInstance()->getContentScaleFactor();
    // The rect gives the picture's own (unturned) size; the region it covers in the page is 20x40.
    SpriteFrame* rotated = SpriteFrame::create(tex, Rect(0, 0, 40 * s, 20 * s), true, Vec2(), Size(40 * s, 20 * s));
    SpriteFrameCache::getInstance()->addSpriteFrame(rotated, "turned.png");
    RefPtr<Sprite> reference(Sprite::createWithSpriteFrame(rotated));
    RefPtr<ImageView> iv(ImageView::create("turned.png", TextureResType::PLIST));
    EXPECT_EQ(iv->getContentSize(), Size(40, 20));
    iv->ignoreContentAdaptWithSize(false);
    iv->setContentSize({80, 40});
    const auto q = drawn(iv.get());
    ASSERT_EQ(q.size(), 1u);
    const Quad& r = reference->getQuad();
    for (auto [got, want] : {std::pair{q[0].bl, r.bl}, {q[0].br, r.br}, {q[0].tl, r.tl}, {q[0].tr, r.tr}}) {
        EXPECT_NEAR(got.u, want.u, 1e-5);
        EXPECT_NEAR(got.v, want.v, 1e-5);
    }
    EXPECT_FLOAT_EQ(q[0].tr.pos.x, 180);
    EXPECT_FLOAT_EQ(q[0].tr.pos.y, 140);
}

}  // namespace
