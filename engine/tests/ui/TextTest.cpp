/*
 * Checks when labels are rasterised, what their pictures contain and how large they become. The
 * tests work on three outputs of a label: its raster counter, the raw pixels of its texture and
 * its content size. Captured logs tell a tolerated problem, such as a missing font, from a refusal
 * that counts as an error.
 */
#include "UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class TextTest : public uitest::UiFixture {
protected:
    // Counts pixels of the label's picture matching a test.
    template <class Pred>
    static int countPixels(const Text* t, Pred pred) {
        // Needs a label that has a picture: getTexture() is null for a refused line, and nothing
        // here checks for that.
        const auto& px = t->getTexture()->getData();
        int n = 0;
        // Steps over four bytes a pixel, in the order r, g, b, a; a match adds 1.
        for (size_t i = 0; i + 3 < px.size(); i += 4) n += pred(px[i], px[i + 1], px[i + 2], px[i + 3]);
        return n;
    }
};

TEST_F(TextTest, IsRasterisedOncePerChangeAndNotPerFrame) {
    uitest::RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    Text* t = Text::create("Hello", "", 24);
    ASSERT_NE(t, nullptr);
    scene->addChild(t);
    const unsigned once = t->getRasterCount();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(t->getRasterCount(), once);
    EXPECT_EQ(rec.draws.size(), 1u);
    t->setString("Hello");  // no change
    EXPECT_EQ(t->getRasterCount(), once);
    t->setString("Hello!");
    t->setTextColor({255, 0, 0, 255});
    t->setColor({10, 20, 30});  // a tint is applied when drawing, not baked in
    t->setOpacity(100);
    // Only the new string and the new text colour count, and each one rasterises on its own: two
    // changes, two more.
    EXPECT_EQ(t->getRasterCount(), once + 2);
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(TextTest, DrawsUtf8InItsColourWithAnOutlineAroundIt) {
    Text* t = Text::create("Zähne ✓", "", 30);
    ASSERT_NE(t->getTexture(), nullptr);
    // Characters are counted, not bytes: the umlaut takes two bytes and the tick three, so the
    // string has 10 bytes.
    EXPECT_EQ(t->getStringLength(), 7u);
    const Size plain = t->getContentSize();
    EXPECT_GT(plain.width, 60);
    EXPECT_GT(plain.height, 20);
    EXPECT_LT(plain.height, 60);

    t->setTextColor({255, 0, 0, 255});
    auto red = [](int r, int g, int b, int a) { return a > 200 && r > 200 && g < 40 && b < 40; };
    auto dark = [](int r, int g, int b, int a) { return a > 200 && r < 40 && g < 40 && b < 40; };
    const int redPlain = countPixels(t, red);
    EXPECT_GT(redPlain, 50);
    EXPECT_EQ(countPixels(t, dark), 0);

    t->enableOutline({0, 0, 0, 255}, 3);
    // An outline of 3 widens the picture on both sides, so each dimension grows by 2 * 3 = 6, give
    // or take rounding.
    EXPECT_NEAR(t->getContentSize().width, plain.width + 6, 1.5);
    EXPECT_NEAR(t->getContentSize().height, plain.height + 6, 1.5);
    EXPECT_GT(countPixels(t, dark), 50);
    EXPECT_GT(countPixels(t, red), redPlain / 2);  // the glyphs stay on top of their outline
}

TEST_F(TextTest, WrapsInsideItsAreaAndFallsBackToTheDefaultFont) {
    Text* line = Text::create("one two three four five six", "", 24);
    Text* wrapped = Text::create("one two three four five six", "", 24);
    // Height 0 leaves the height open: it grows with the lines, while the width stays at exactly
    // 120.
    wrapped->setTextAreaSize({120, 0});
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    EXPECT_GT(wrapped->getContentSize().height, 2.5f * line->getContentSize().height);

    engtest::LogCapture logs;
    Text* fallback = Text::create("one two three four five six", "fonts/NoSuchFont.ttf", 24);
    EXPECT_TRUE(logs.contains("NoSuchFont.ttf"));
    EXPECT_EQ(logs.errors(), 0);
    EXPECT_EQ(fallback->getContentSize(), line->getContentSize());

    Text* empty = Text::create("", "", 24);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
}

}  // namespace

namespace {

TEST_F(TextTest, ALineTooWideForATextureIsRefusedButWrapsInsideAnArea) {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "WWWW ";
    engtest::LogCapture logs;
    Text* line = Text::create(words, "", 24);  // about 13,000 pixels wide
    EXPECT_EQ(line->getTexture(), nullptr);
    EXPECT_EQ(logs.errors(), 1) << logs.all();
    Text* wrapped = Text::create("", "", 24);
    // The area is set before the words. The other way round, they would first be laid out as one
    // line and log a second error.
    wrapped->setTextAreaSize({400, 0});
    wrapped->setString(words);
    ASSERT_NE(wrapped->getTexture(), nullptr);
    EXPECT_GT(wrapped->getContentSize().height, 10 * 24);
    EXPECT_EQ(logs.errors(), 1);
}

}  // namespace
