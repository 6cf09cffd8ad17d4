/*
 * Drives a Button with touches and checks the picture it shows, the events it sends and the zoom
 * of its pressed look. The fixture gives every test a fresh 100x50 button with a differently
 * coloured frame for each state, so a test can tell the state by comparing texture pointers.
 * Touches go in through down, move, up and tap, and their effects are read back from the displayed
 * texture, the touch log and the click counter.
 */
#include "UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class ButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        normal = addFrame("b_n.png", 100, 50, {255, 0, 0, 255});
        pressed = addFrame("b_p.png", 100, 50, {0, 255, 0, 255});
        disabled = addFrame("b_d.png", 100, 50, {0, 0, 255, 255});
        button = Button::create("b_n.png", "b_p.png", "b_d.png", TextureResType::PLIST);
        button->setName("b");
        button->setPosition(320, 480);  // covers 270..370 x 455..505
        scene->addChild(button);
        log.watch(button);
        button->addClickEventListener([this](Ref*) { ++clicks; });
    }
    // Null when no picture is displayed, so a comparison with a frame's texture fails instead of
    // crashing.
    const Texture2D* shown() const {
        Sprite* s = button->getDisplayedPicture();
        return s ? s->getTexture() : nullptr;
    }

    Texture2D *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    Button* button = nullptr;
    uitest::TouchLog log;
    int clicks = 0;
};

TEST_F(ButtonTest, ShowsThePictureOfItsState) {
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    EXPECT_EQ(shown(), normal);
    down({320, 480});
    EXPECT_EQ(shown(), pressed);
    move({500, 700});  // finger slides off: normal again
    EXPECT_EQ(shown(), normal);
    up({500, 700});
    EXPECT_EQ(shown(), normal);
    EXPECT_EQ(clicks, 0);

    button->setEnabled(false);
    EXPECT_EQ(shown(), disabled);
    button->setEnabled(true);
    EXPECT_EQ(shown(), normal);
    button->setBright(false);  // the disabled look while still taking touches
    EXPECT_EQ(shown(), disabled);
    // The touch that slid off earlier added no click, so this tap brings the count to exactly 1.
    tap({320, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CallbacksFollowTheFinger) {
    struct Case {
        const char* name;
        bool enabled;
        Vec2 release;
        const char* events;
        int clicks;
    } cases[] = {
        {"tap", true, {330, 490}, "b:BEGAN b:MOVED b:ENDED", 1},
        {"released outside", true, {600, 900}, "b:BEGAN b:MOVED b:CANCELED", 0},
        {"disabled", false, {330, 490}, "", 0},
    };
    // The rows share one button, log and counter, so each starts by clearing both and setting the
    // enabled state. Otherwise the second row would still hold the first row's "b:BEGAN b:MOVED
    // b:ENDED".
    for (const Case& c : cases) {
        log.events.clear();
        clicks = 0;
        button->setEnabled(c.enabled);
        down({320, 480});
        move(c.release);
        up(c.release);
        EXPECT_EQ(log.joined(), c.events) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(ButtonTest, MissingPicturesFallBackToTheNormalOne) {
    // Only the normal picture is named, so both the pressed and the disabled state have to show
    // it.
    auto* b = Button::create("b_n.png", "", "", TextureResType::PLIST);
    scene->addChild(b);
    b->setPosition(100, 100);
    down({100, 100});
    EXPECT_EQ(b->getDisplayedPicture()->getTexture(), normal);
    up({100, 100});
    b->setEnabled(false);
    EXPECT_EQ(b->getDisplayedPicture()->getTexture(), normal);

    engtest::LogCapture logs;
    EXPECT_FALSE(b->loadTextures("nope.png", "", "", TextureResType::PLIST));
    EXPECT_EQ(logs.errors(), 1);
    EXPECT_EQ(b->getDisplayedPicture()->getTexture(), normal);  // the old picture stays
}

TEST_F(ButtonTest, PressedActionZoomsThePictureAboutItsCentre) {
    uitest::RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    button->setPressedActionEnabled(true);
    down({320, 480});
    EXPECT_FLOAT_EQ(button->getPictureZoom(), 1.1f);
    ASSERT_EQ(rec.draws.size(), 1u);
    const Quad& q = rec.draws[0].quad;
    // 100 units wide times 1.1 is 110, with the centre still at 320, so the edges are at 265 and
    // 375.
    EXPECT_NEAR(q.br.pos.x - q.bl.pos.x, 110, 1e-3);
    EXPECT_NEAR((q.br.pos.x + q.bl.pos.x) / 2, 320, 1e-3);
    EXPECT_EQ(button->getScale(), 1.f);  // the node's own scale is the game's to animate
    up({320, 480});
    EXPECT_FLOAT_EQ(button->getPictureZoom(), 1.f);
    // The recorder is a local of this test, so the Director has to let go of it before it is
    // destroyed.
    Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
