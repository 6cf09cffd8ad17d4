/*
 * Drives the in-game menu through simulated taps and checks where its buttons end up, which taps
 * it accepts and what each one leads to. Each test starts with open(), which enters the game
 * screen and records where the open button sits, so expected places are offsets from that button
 * and not fixed coordinates. Taps that need an open menu come after a wait, because the menu
 * ignores taps while it is moving. The last two tests go on into the message box and the photo
 * screen.
 */
#include "GUI/DialogBase.h"
#include "GUI/MessageText.h"
#include "support/Screens.h"

namespace {

using testsupport::centre;
using testsupport::GameScreenTest;

class MenuTest : public GameScreenTest {
protected:
    // Gives null when the game form or its menu is missing, and then x_ and size_ are not filled
    // in, so a test must assert the result before using any of them.
    MenuControl* open() {
        GameForm* f = enter();
        menu_ = f ? f->getMenu() : nullptr;
        if (menu_) {
            x_ = menu_->openButton()->getPosition();
            size_ = menu_->openButton()->getContentSize();
        }
        return menu_;
    }
    void tap(eng::ui::Widget* w) { h().tap(centre(w)); }
    MenuControl* menu_ = nullptr;
    // The open button's whole position, both coordinates, in its parent's space.
    eng::Vec2 x_;
    eng::Size size_;
};

TEST_F(MenuTest, OpensOnceWhileMovingAndComesBackWhenClosed) {
    ASSERT_NE(open(), nullptr);
    MenuControl* m = menu_;
    m->setNextBtnVisible(true);
    // Closed, the next button waits just below the open button.
    EXPECT_EQ(m->nextButton()->getPosition(), eng::Vec2(x_.x, x_.y - m->nextButton()->getContentSize().height));

    tap(m->openButton());
    // The open state flips as soon as the movement starts, while readiness returns only later, so
    // the two differ here.
    EXPECT_FALSE(m->isReady());
    EXPECT_TRUE(m->isOpen());
    // A second tap at once lands on the close button while the menu is still moving: ignored.
    tap(m->closeButton());
    EXPECT_TRUE(m->isOpen());
    EXPECT_EQ(sounds(SOUND_BUTTON), 1u);
    // The menu is ready by 0.6 s although the home and music buttons arrive at 0.8 s; the further
    // 0.3 s makes 0.9 s, past their arrival.
    h().seconds(0.6);
    EXPECT_TRUE(m->isReady());
    h().seconds(0.3);  // the home and music buttons wait 0.3 s, then slide for 0.5 s

    struct Place {
        eng::ui::Button* button;
        eng::Vec2 at;
    };
    const float w = size_.width, hgt = size_.height;
    // Rows step down by one button height: with the open button at y 900 and a height of 80, music
    // is at 820, camera at 740 and next at 660. Both music buttons share one place, as only one
    // shows at a time.
    for (const Place& p : {Place{m->homeButton(), {x_.x + w, x_.y}}, Place{m->musicOnButton(), {x_.x, x_.y - hgt}},
                           Place{m->musicOffButton(), {x_.x, x_.y - hgt}}, Place{m->cameraButton(), {x_.x, x_.y - 2 * hgt}},
                           Place{m->nextButton(), {x_.x, x_.y - 3 * hgt}}}) {
        EXPECT_NEAR(p.button->getPositionX(), p.at.x, 0.01) << p.button->getName();
        EXPECT_NEAR(p.button->getPositionY(), p.at.y, 0.01) << p.button->getName();
    }
    EXPECT_EQ(m->homeButton()->getOpacity(), 255);

    tap(m->closeButton());
    EXPECT_FALSE(m->isReady());
    h().seconds(0.7);
    EXPECT_TRUE(m->isReady());
    EXPECT_FALSE(m->isOpen());
    EXPECT_EQ(m->homeButton()->getPosition(), x_);
    EXPECT_EQ(m->cameraButton()->getPosition(), x_);
    EXPECT_EQ(m->homeButton()->getOpacity(), 0);
    // The next button stays shown just below the open button.
    EXPECT_NEAR(m->nextButton()->getPositionY(), x_.y - hgt, 0.01);
    EXPECT_TRUE(m->nextButton()->isVisible());

    // No store link hides in the menu: the layout's more button is never shown, and a tap where it
    // would sit (three rows below the open button, over the patient's face) opens nothing.
    EXPECT_FALSE(h().findNode("Button_more").has_value());
    // x_ must be converted because taps take world coordinates. The menu is closed by now, so the
    // next button, which fills this row when open, has moved back up and cannot take the tap.
    h().tap(m->openButton()->getParent()->convertToWorldSpace({x_.x, x_.y - 3 * hgt}));
    h().seconds(0.5);
    EXPECT_EQ(run_.count("host", {"\"call\":\"More\""}), 0u);
}

TEST_F(MenuTest, TheSoundSwitchShowsTheButtonOfTheCurrentState) {
    ASSERT_NE(open(), nullptr);
    MenuControl* m = menu_;
    auto* sound = SoundManage::getInstance();
    // Comparing both buttons with the sound state also proves that exactly one of them is visible.
    auto agrees = [&] {
        return m->musicOnButton()->isVisible() == sound->isSoundOn() && m->musicOffButton()->isVisible() == !sound->isSoundOn();
    };
    EXPECT_TRUE(sound->isSoundOn());
    EXPECT_TRUE(agrees());
    tap(m->openButton());
    h().seconds(0.7);
    tap(m->musicOnButton());
    EXPECT_FALSE(sound->isSoundOn());
    EXPECT_TRUE(agrees());
    tap(m->musicOffButton());
    EXPECT_TRUE(sound->isSoundOn());
    EXPECT_TRUE(agrees());
}

TEST_F(MenuTest, HomeAsksFirstAndOnlyYesLeavesTheGame) {
    ASSERT_NE(open(), nullptr);
    tap(menu_->openButton());
    h().seconds(0.7);
    tap(menu_->homeButton());
    auto* box = run_.form<DialogBase>(WINDOW_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), getMessageStringID("Item2"));
    h().seconds(1);
    h().tap(centre(eng::ui::Helper::seekWidgetByName(box->getMessageRoot(), "Button_no")));
    h().seconds(1);
    EXPECT_EQ(run_.form<DialogBase>(WINDOW_MESSAGE_BOX), nullptr);
    EXPECT_EQ(run_.scene(), SCENE_GAME);

    tap(menu_->homeButton());
    // Looked up again because the first box is gone and its pointer must not be reused.
    box = run_.form<DialogBase>(WINDOW_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    h().seconds(1);
    h().tap(centre(eng::ui::Helper::seekWidgetByName(box->getMessageRoot(), "Button_yes")));
    EXPECT_TRUE(run_.until(SCENE_HOME));
}

TEST_F(MenuTest, TheCameraFlashesWhiteThenOpensThePhotoScreenOnce) {
    ASSERT_NE(open(), nullptr);
    tap(menu_->openButton());
    h().seconds(0.7);
    tap(menu_->cameraButton());
    EXPECT_EQ(sounds(SOUND_CAMERA), 1u);
    auto* flash = dynamic_cast<eng::LayerColor*>(menu_->getChildByTag(MenuControl::kFlashTag));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(flash->getContentSize(), eng::Director::getInstance()->getWinSize());
    // Disabled during the flash, so a second tap cannot start another.
    EXPECT_FALSE(menu_->cameraButton()->isEnabled());
    h().seconds(0.5);
    EXPECT_EQ(menu_->getChildByTag(MenuControl::kFlashTag), nullptr);
    Form* photo = run_.form<Form>(WINDOW_PHOTO);
    EXPECT_NE(photo, nullptr);
    EXPECT_TRUE(menu_->cameraButton()->isEnabled());
    EXPECT_EQ(run_.scene(), SCENE_GAME);

    // While the photo screen is open the camera neither flashes nor opens a second one.
    menu_->cameraButton()->setOpacity(255);
    // Calls the handler directly, so the refusal has to come from the handler and not from the
    // photo screen covering the button.
    menu_->onCameraButtonClicked(menu_->cameraButton(), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(menu_->getChildByTag(MenuControl::kFlashTag), nullptr);
    EXPECT_EQ(sounds(SOUND_CAMERA), 1u);
    EXPECT_EQ(run_.form<Form>(WINDOW_PHOTO), photo);
}

}  // namespace
