// The photo screen: the screen that opened it, as a picture with the logo stamped on, shown in a
// frame with buttons to save it to the picture gallery, send it by e-mail, or close.
#pragma once
#include <memory>
#include <string>

#include "GUI/Form.h"
#include "eng/BackgroundJob.h"
#include "eng/Ref.h"

namespace eng {
class RenderTexture;
class Sprite;
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace eng

class PhotoForm : public Form {
public:
    // source: the form whose picture is taken; used only while the screen is created.
    explicit PhotoForm(Form* source);
    ~PhotoForm() override;

    // Loads "UI_Camera.json", takes the picture and pops the screen in.
    bool init() override;

    // The source's picture, taken once; the photo (it with the logo, which the preview shows and the
    // save writes) follows in the next frame (addCapture).
    void addPictureImg();
    void addCapture();
    // Takes the photo and writes it through the host's path on a worker thread (once: later calls
    // reuse the file). False when the host gave no usable path or there is no picture. The file is
    // whole kSaveSeconds later at the earliest (a fixed game time, so a headless run stays the same
    // run to run): then the saved message follows when `tellSaved`, and the gallery is told; a file
    // that could not be written is reported then and nothing follows.
    bool saveCapturePicture(bool tellSaved = false);
    // The photo's file is being written.
    bool isSaving() const { return writer_.running(); }
    // Tells the host's gallery about the saved file, then sends a pending mail.
    void FlushCapturePicture();
    // Sends the pending mail once the saved file has reached the gallery.
    void CapturePictureComplete();

    void onSaveButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onEmailButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // End of the closing shrink: the form leaves the running scene.
    void onCloseButtonCallback();

    const std::string& getCapturePath() const { return capturePath; }
    bool isEmailRequested() const { return emailRequested; }
    bool isPictureSaved() const { return pictureSaved; }
    eng::Sprite* getPhotoSprite() const { return photoSprite_; }
    eng::ui::ImageView* frameImage() const { return frameImage_; }

    // Writes "photo": the capture path, whether the picture is saved and whether a mail is asked for.
    void writeState(StateJson& w) const override;

    // Game seconds from the press to the look at the written file.
    static constexpr float kSaveSeconds = 0.2f;

private:
    Form* sourceForm_ = nullptr;                // not owned
    eng::ui::ImageView* frameImage_ = nullptr;  // "Image_camera_bg"
    eng::ui::Layout* photoPanel_ = nullptr;     // "Panel_photo"
    eng::Sprite* photoSprite_ = nullptr;        // child of the form at z -1, hidden
    eng::RefPtr<eng::RenderTexture> captureTexture_;

    // The write has finished: the message, the gallery, or the failure.
    void onSaveFinished();

    eng::BackgroundJob writer_;
    std::string writeError_;  // set by the worker; read once it has finished
    bool writeOk_ = false;
    bool tellSaved_ = false;   // the saved message is owed when the write succeeds
    std::string capturePath;
    bool emailRequested = false;
    bool pictureSaved = false;
    bool closing_ = false;
    bool refreshPending_ = false;  // a file was written and the gallery has not been told yet
};
