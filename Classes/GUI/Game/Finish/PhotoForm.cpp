#include "GUI/Game/Finish/PhotoForm.h"

#include "GUI/GrownUpGate.h"
#include "GUI/Navigator.h"
#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/MessageText.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

// The gallery is told about a new file a second after it is written.
constexpr float kRefreshDelay = 1.0f;
constexpr float kCloseSeconds = 0.5f;
constexpr float kCloseScale = 0.2f;

}  // namespace

PhotoForm::PhotoForm(Form* source) : Form(WINDOW_PHOTO), sourceForm_(source) {}

// A write still running is waited for (it uses this form's members).
PhotoForm::~PhotoForm() { writer_.collect(); }

bool PhotoForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Camera.json");
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    addChild(rootWidget, 1);
    // The dimmed backdrop covers the whole window, whatever its shape.
    rootWidget->setContentSize(eng::Director::getInstance()->getWinSize());

    frameImage_ = seek<eng::ui::ImageView>(rootWidget, "Image_camera_bg");
    if (frameImage_) {
        frameImage_->setScale(frameImage_->getScaleX() * SCALE_W, frameImage_->getScaleY() * SCALE_H);
        frameImage_->setPosition(frameImage_->getPositionX() * SCALE_W, frameImage_->getPositionY() * SCALE_H);
    }
    photoPanel_ = seek<eng::ui::Layout>(frameImage_, "Panel_photo");
    auto bind = [this](const char* name, void (PhotoForm::*handler)(eng::Ref*, TouchType)) {
        if (auto* b = seek<eng::ui::Button>(frameImage_, name))
            b->addTouchEventListener([this, handler](eng::Ref* s, TouchType t) { (this->*handler)(s, t); });
    };
    bind("Button_email", &PhotoForm::onEmailButtonClicked);
    bind("Button_photo", &PhotoForm::onSaveButtonClicked);
    bind("Button_close", &PhotoForm::onCloseButtonClicked);
    // The frame stretches with the screen; the buttons' holders undo the stretch so they stay round.
    for (const char* holder : {"Node_buttons", "Node_close"}) {
        if (eng::Node* h = seekWidget(frameImage_, holder); h && SCALE_H > 0)
            h->setScale(1.0f, SCALE_W / SCALE_H);
    }

    addPictureImg();
    // The source is not kept: it may go before this screen does.
    sourceForm_ = nullptr;
    return true;
}

void PhotoForm::addPictureImg() {
    if (!sourceForm_) return;
    eng::RenderTexture* picture = sourceForm_->getPictureRender();
    if (!picture || !picture->getTexture()) {
        ENG_ASSERT_LINE();
        return;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    photoSprite_ = eng::Sprite::createWithTexture(picture->getTexture());
    if (!photoSprite_) return;
    photoSprite_->setPosition(win.width / 2, win.height / 2);
    if (auto* logo = eng::ui::ImageView::create("picture/logo.png")) {
        logo->setPosition(win.width * 0.8f, win.height * 0.1f);
        photoSprite_->addChild(logo);
    }
    addChild(photoSprite_, -1);
    // Render-texture pictures are stored bottom row first.
    photoSprite_->setFlippedY(true);
    photoSprite_->setVisible(false);
    BulgeNode(this, 0.0f, 1.0f);
    // The photo with the logo is made in the next frame, while the screen is still too small to
    // show it: the frame this screen opens in has taken the picture of the screen below already.
    scheduleOnce([this](float) { addCapture(); }, 0, "addCapture");
}

void PhotoForm::addCapture() {
    if (!photoSprite_ || captureTexture_) return;
    captureTexture_ = gui::windowRenderTexture();
    if (captureTexture_) {
        photoSprite_->setVisible(true);
        captureTexture_->begin();
        captureTexture_->drawNode(photoSprite_);
        captureTexture_->end();
        if (photoPanel_) {
            auto* preview = eng::Sprite::createWithTexture(captureTexture_->getTexture());
            preview->setFlippedY(true);
            const eng::Size panel = photoPanel_->getContentSize();
            const eng::Size own = preview->getContentSize();
            preview->setPosition(panel.width / 2, panel.height / 2);
            if (own.width > 0 && own.height > 0) preview->setScale(panel.width / own.width, panel.height / own.height);
            photoPanel_->addChild(preview);
        }
    }
    photoSprite_->setVisible(false);
}

bool PhotoForm::saveCapturePicture(bool tellSaved) {
    if (isSaving()) {
        // The file is on its way: the message (if asked for now) follows it.
        tellSaved_ = tellSaved_ || tellSaved;
        return true;
    }
    if (!capturePath.empty()) {
        CapturePictureComplete();
        // A press that began before the message opened ends under it: one message is enough.
        if (tellSaved && !UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX)) showMessageBoxID("Item1");
        return true;
    }
    addCapture();  // in case the press came before it was made
    capturePath = OrbJni::getInstance()->getCaptureImgPath();
    // The photo is the picture with the logo the preview shows: read back from it, not drawn again
    // into a new target. No path, or no picture: nothing reaches the gallery or the mail, and the
    // next press asks the host again.
    eng::RenderTexture* photo = photoSprite_ ? captureTexture_.get() : nullptr;
    std::shared_ptr<eng::Image> image(photo && !capturePath.empty() ? photo->newImage() : nullptr);
    if (!image) {
        if (!capturePath.empty()) ENG_LOGE("PhotoForm", "the photo could not be saved (no picture for %s)", capturePath.c_str());
        capturePath.clear();
        emailRequested = false;
        return false;
    }
    // The picture is read back here; encoding and writing it take longer than a frame, so they run
    // on the worker, and the result is looked at a fixed game time later.
    const std::string path = capturePath[0] == '/' ? capturePath : eng::FileUtils::getInstance()->getWritablePath() + capturePath;
    tellSaved_ = tellSaved;
    writeOk_ = false;
    writeError_.clear();
    // A new file only, never over an earlier one.
    writer_.start([this, image, path] { writeOk_ = image->saveToNewFile(path, &writeError_); });
    eng::RefPtr<PhotoForm> self(this);
    runAction(eng::Sequence::create(eng::DelayTime::create(kSaveSeconds),
                                    eng::CallFunc::create([self] { self->onSaveFinished(); })));
    return true;
}

void PhotoForm::onSaveFinished() {
    if (!isSaving()) return;
    writer_.collect();
    if (!writeOk_) {
        // One line a press, with the reason (a full or refusing disk, a folder that cannot be made).
        ENG_LOGE("PhotoForm", "the photo could not be saved (%s)", writeError_.c_str());
        capturePath.clear();
        emailRequested = false;
        tellSaved_ = false;
        return;
    }
    // The message says the photo is in the album: only now that it is, and only over this screen
    // alone (a question opened meanwhile, or the screen closing, keeps the screen as it is).
    if (tellSaved_ && !closing_ && !UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX)) showMessageBoxID("Item1");
    tellSaved_ = false;
    refreshPending_ = true;
    eng::RefPtr<PhotoForm> self(this);
    runAction(eng::Sequence::create(eng::DelayTime::create(kRefreshDelay - kSaveSeconds),
                                    eng::CallFunc::create([self] { self->FlushCapturePicture(); })));
}

void PhotoForm::FlushCapturePicture() {
    if (capturePath.empty()) return;
    refreshPending_ = false;
    OrbJni::getInstance()->FlushCapturePicture(capturePath.c_str());
    pictureSaved = true;
    CapturePictureComplete();
}

void PhotoForm::CapturePictureComplete() {
    if (pictureSaved && emailRequested) {
        OrbJni::getInstance()->shareToEmail(capturePath.c_str());
        emailRequested = false;
    }
}

void PhotoForm::onSaveButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type) || closing_) return;
    if (!OrbJni::getInstance()->isrequestEmail()) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    saveCapturePicture(true);
}

void PhotoForm::onEmailButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type) || closing_) return;
    if (!OrbJni::getInstance()->isrequestEmail()) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // A mail goes out of the game: a grown-up sends it.
    GrownUpGate::ask(
        [this] {
            if (closing_) return;
            emailRequested = true;
            saveCapturePicture();
        },
        this);
}

void PhotoForm::onCloseButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type) || closing_) return;
    closing_ = true;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    eng::RefPtr<PhotoForm> self(this);
    runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kCloseSeconds, kCloseScale)),
                                    eng::CallFunc::create([self] { self->onCloseButtonCallback(); })));
}

void PhotoForm::onCloseButtonCallback() {
    // A file still being written is finished first; one written in the last second still reaches
    // the gallery (the removal stops the wait).
    if (isSaving()) onSaveFinished();
    if (refreshPending_) {
        refreshPending_ = false;
        OrbJni::getInstance()->FlushCapturePicture(capturePath.c_str());
    }
    eng::RefPtr<PhotoForm> self(this);
    navigator().dismiss(this);
}

void PhotoForm::writeState(StateJson& w) const {
    w.Key("photo");
    w.StartObject();
    statejson::put(w, "path", capturePath);
    statejson::put(w, "saved", pictureSaved);
    statejson::put(w, "emailRequested", emailRequested);
    w.EndObject();
}
