// The decoration screen after a treatment: the patient with the mouth picture handed over from the
// game screen, a sticker to drag onto the patient, and a painting surface over the whole screen
// (brush strokes, picture stamps, eraser, undo) used in draw mode. The camera leads to the photo
// screen and the menu's next button on.
#pragma once
#include "GUI/Form.h"
#include "eng/Types.h"
#include "eng/ui/Widget.h"

namespace eng {
class Touch;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class GraphicsBoard;
class MenuControl;
class PlayerControl;

class DrawForm : public Form {
public:
    static constexpr int kFlashTag = 100;
    static constexpr int kParticleTag1 = 100001;
    static constexpr int kParticleTag2 = 100002;
    // Brush colours by the player's brush colour index.
    static const eng::Color3B kBrushColors[9];
    // Finger moves shorter than this or longer than kMaxSegment draw nothing.
    static constexpr int kMinSegment = 11;
    static constexpr int kMaxSegment = 300;

    DrawForm();
    ~DrawForm() override;
    bool init() override;
    eng::RenderTexture* getPictureRender() override;
    eng::ui::Widget* getRootWidget() const { return rootWidget; }

    // Takes over the mouth picture of the game screen and shows it on the patient.
    void setKouqiangImgFromGame(eng::ui::ImageView* image);
    // Shows or hides the draw, sticker and camera buttons and the tool shelf (for photos).
    void photoSetting(bool show);

    // Notification handlers.
    void setAdornImg();
    void setPictureImg();
    void setBrushColor();

    void onDrawButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onReturnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onEraserButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onBrushesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onPictureButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onUndoButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onAdornButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCameraButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void cameraCallback();
    void onDrawSthListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onAdronImgListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void selectBtnEraser();
    void addParticle();

    eng::ui::Button* drawButton = nullptr;
    eng::ui::Button* adornButton = nullptr;
    eng::ui::Button* cameraButton = nullptr;
    eng::ui::Widget* brushPanel = nullptr;
    eng::ui::Button* returnButton = nullptr;
    eng::ui::Button* eraserButton = nullptr;
    eng::ui::Button* brushesButton = nullptr;
    eng::ui::Button* pictureButton = nullptr;
    eng::ui::Button* undoButton = nullptr;
    eng::ui::Widget* personPanel = nullptr;
    MenuControl* menu = nullptr;
    eng::ui::Widget* drawPanel = nullptr;
    GraphicsBoard* board = nullptr;
    eng::Vec2 lastTouchPoint;
    bool drawEnabled = false;
    bool lineMode = true;
    eng::ui::ImageView* adornImage = nullptr;
    PlayerControl* playerControl = nullptr;
    eng::ui::Button* selectedTool = nullptr;  // eraser, brushes or picture: the one that acts now

private:
    // Draw mode on: the tool panel and the return button, painting allowed, the sticker held still and
    // the particles gone. Off: the other way round.
    void setDrawMode(bool on);
    // Adds a picker the factory made (if any) to the running scene.
    static void openPicker(Form* picker);
    // Draws the selected tool button at 1.4 and the other two at 1.0, and remembers it.
    void selectTool(eng::ui::Button* selected);
};
