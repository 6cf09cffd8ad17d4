#include <cmath>

#include "GUI/DialogBase.h"
#include "eng/Director.h"
#include "eng/Image.h"
#include "eng/Renderer.h"
#include "support/Screens.h"

namespace {

using testsupport::PhotoTest;

// E-mail as the first action writes the photo on the worker, whole a fixed 0.2 s later, and mails it
// with the gallery refresh a second after the press; a second press inside that second adds no mail;
// a later save reuses the file.
TEST_F(PhotoTest, EmailFirstSavesAtOnceAndMailsOnceASecondLater) {
    ASSERT_NE(enterWith({}), nullptr);
    // Through the menu's camera: the flash, then the photo screen of the game screen.
    tapNamed("Button_open");
    h().seconds(1.0);
    tapNamed("Button_camera");
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), nullptr);  // the flash runs first
    h().seconds(1.0);
    auto* photo = dynamic_cast<PhotoForm*>(UIManager::getInstance()->findForm(WINDOW_PHOTO));
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(photo->getPhotoSprite(), nullptr);
    EXPECT_FALSE(photo->getPhotoSprite()->isVisible());

    emailAsGrownUp();
    EXPECT_TRUE(photo->isSaving());
    h().seconds(PhotoForm::kSaveSeconds);
    EXPECT_FALSE(photo->isSaving());
    ASSERT_EQ(photos().size(), 1u);
    const std::string path = photo->getCapturePath();
    EXPECT_EQ(std::filesystem::path(path), photos()[0]);
    h().seconds(0.5 - PhotoForm::kSaveSeconds);
    tapNamed("Button_email");  // within the first second: the gate opens, and is closed again
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_GATE), nullptr);
    h().backKey();
    h().seconds(0.3);
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 0u);
    EXPECT_EQ(hostCalls("sendEmail"), 0u);
    h().seconds(0.3);
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 1u);
    EXPECT_EQ(run_.count("host", {"\"call\":\"sendEmail\"", path}), 1u);
    h().seconds(2.0);
    EXPECT_EQ(hostCalls("sendEmail"), 1u);
    EXPECT_FALSE(photo->isEmailRequested());

    tapNamed("Button_photo");
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);  // "Item1"
    EXPECT_EQ(hostCalls("getCaptureImgPath"), 1u);
    EXPECT_EQ(photos().size(), 1u);
}

// Save first, then e-mail: the "saved" message comes when the file is whole, the mail takes the
// saved file at once and no second file is written.
TEST_F(PhotoTest, SaveThenEmailReusesTheFile) {
    ASSERT_NE(enterWith({}), nullptr);
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    tapNamed("Button_photo");
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);
    h().seconds(PhotoForm::kSaveSeconds);
    EXPECT_EQ(photos().size(), 1u);
    auto* box = UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX);
    ASSERT_NE(box, nullptr);
    eng::Director::getInstance()->getRunningScene()->removeChild(box, true);
    h().seconds(1.1 - PhotoForm::kSaveSeconds);
    EXPECT_TRUE(photo->isPictureSaved());
    EXPECT_EQ(hostCalls("sendEmail"), 0u);

    emailAsGrownUp();
    EXPECT_EQ(run_.count("host", {"\"call\":\"sendEmail\"", photo->getCapturePath()}), 1u);
    EXPECT_EQ(hostCalls("getCaptureImgPath"), 1u);
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 1u);
    EXPECT_EQ(photos().size(), 1u);
}

// A question opened while the photo is being written stays the one message on screen: the file is
// written and reaches the gallery, but no "saved" message opens over the question.
TEST_F(PhotoTest, AQuestionOpenedDuringTheWriteKeepsTheSavedMessageAway) {
    ASSERT_NE(enterWith({}), nullptr);
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    tapNamed("Button_photo");
    h().backKey();
    auto* question = UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX);
    ASSERT_NE(question, nullptr);
    h().seconds(1.0);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), question);
    EXPECT_EQ(photos().size(), 1u);
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 1u);
}

// A press that began before the "saved" message opened and ends under it adds no second message.
TEST_F(PhotoTest, APressEndingUnderTheSavedMessageOpensNoSecondOne) {
    ASSERT_NE(enterWith({}), nullptr);
    ASSERT_NE(openPhoto(), nullptr);
    const auto button = h().findNode("Button_photo");
    ASSERT_TRUE(button);
    tapNamed("Button_photo");
    h().down(*button);
    h().seconds(PhotoForm::kSaveSeconds);
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);
    h().up(*button);
    int boxes = 0;
    for (eng::Node* n : eng::Director::getInstance()->getRunningScene()->getChildren())
        boxes += dynamic_cast<DialogBase*>(n) != nullptr;
    EXPECT_EQ(boxes, 1);
}

// Nothing is written, refreshed or mailed when the host gives no usable path or refuses; the
// screen stays usable and closes as usual.
TEST_F(PhotoTest, NoUsablePathOrARefusingHostWritesNothing) {
    const struct {
        const char* why;
        OrbJniDesktop::Answers host;
        bool asksForPath;
    } cases[] = {
        {"empty path", {{"getCaptureImgPath", std::string()}}, true},
        {"path in a folder that cannot be made", {{"getCaptureImgPath", std::string("/proc/no/such/photo.png")}}, true},
        {"host says no", {{"isrequestEmail", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_NE(enterWith(c.host), nullptr);
        PhotoForm* photo = openPhoto();
        ASSERT_NE(photo, nullptr);
        tapNamed("Button_photo");
        emailAsGrownUp();
        h().seconds(1.5);
        EXPECT_EQ(hostCalls("getCaptureImgPath") > 0, c.asksForPath);
        EXPECT_TRUE(photos().empty());
        EXPECT_EQ(hostCalls("flushCameraEnviroment"), 0u);
        EXPECT_EQ(hostCalls("sendEmail"), 0u);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);  // no "saved" message
        EXPECT_TRUE(photo->getCapturePath().empty());
        // Still usable: the next press asks the host again.
        const size_t asked = hostCalls("getCaptureImgPath");
        tapNamed("Button_photo");
        EXPECT_EQ(hostCalls("getCaptureImgPath"), c.asksForPath ? asked + 1 : 0u);
        tapNamed("Button_close");
        h().seconds(0.6);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), nullptr);
    }
}

// Close shrinks the screen to 0.2 over 0.5 s and removes it only then; a save of the last second
// still reaches the gallery.
TEST_F(PhotoTest, CloseRemovesTheScreenOnlyAfterItsShrink) {
    ASSERT_NE(enterWith({}), nullptr);
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_FLOAT_EQ(photo->getScale(), 1.0f);
    emailAsGrownUp();
    tapNamed("Button_close");
    h().seconds(0.4);
    ASSERT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), photo);
    EXPECT_LT(photo->getScale(), 1.0f);
    EXPECT_GT(photo->getScale(), 0.2f);
    h().seconds(0.2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), nullptr);
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 1u);
    EXPECT_EQ(photos().size(), 1u);
    // The game screen is still there and its camera opens a new photo screen.
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_GAME), nullptr);
    EXPECT_NE(openPhoto(), nullptr);
}

// The photo screen's pictures (the screen it was taken of, the photo with the logo, its sheet) are
// resident while it is open, a save adds none, and all of them go when it closes.
TEST_F(PhotoTest, ClosingThePhotoScreenGivesBackItsPictures) {
    ASSERT_NE(enterWith({}), nullptr);
    h().seconds(1.0);
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    const size_t before = renderer->getTextureMemory().bytes;
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    const size_t open = renderer->getTextureMemory().bytes;
    // Two window-sized snapshots at least.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float scale = eng::Director::getInstance()->getWindowPixelScale();
    EXPECT_GE(open - before, size_t(2 * win.width * scale * win.height * scale * 4 * 0.99f));
    ASSERT_TRUE(photo->saveCapturePicture());
    h().seconds(PhotoForm::kSaveSeconds + 1.0f);
    ASSERT_EQ(photos().size(), 1u);
    EXPECT_EQ(renderer->getTextureMemory().bytes, open);
    eng::Image file;
    ASSERT_TRUE(file.initWithFile(photos()[0].string()));
    EXPECT_EQ(file.getWidth(), std::lround(int(win.width) * scale));

    tapNamed("Button_close");
    h().seconds(1.0);
    ASSERT_EQ(UIManager::getInstance()->findForm(WINDOW_PHOTO), nullptr);
    EXPECT_EQ(renderer->getTextureMemory().bytes, before);
}

}  // namespace
