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

    // The painting tool that acts on the next stroke.
    enum class DrawTool { BRUSHES, ERASER, PICTURE };
    DrawTool tool() const { return tool_; }
    // The button of the acting tool, the one drawn large.
    eng::ui::Button* selectedTool() const { return toolButton(tool_); }

    // Writes "draw" (mode, tool, undo steps, sticker, the shown buttons) and "menu" while its menu is
    // on top.
    void writeState(StateJson& w) const override;

    // The screen's parts, for tests and drivers.
    eng::ui::Button* drawButton() const { return drawButton_; }
    eng::ui::Button* adornButton() const { return adornButton_; }
    eng::ui::Button* cameraButton() const { return cameraButton_; }
    eng::ui::Button* returnButton() const { return returnButton_; }
    eng::ui::Button* eraserButton() const { return eraserButton_; }
    eng::ui::Button* brushesButton() const { return brushesButton_; }
    eng::ui::Button* pictureButton() const { return pictureButton_; }
    eng::ui::Button* undoButton() const { return undoButton_; }
    eng::ui::Widget* brushPanel() const { return brushPanel_; }
    eng::ui::Widget* personPanel() const { return personPanel_; }
    eng::ui::ImageView* adornImage() const { return adornImage_; }
    MenuControl* menu() const { return menu_; }
    GraphicsBoard* board() const { return board_; }
    PlayerControl* playerControl() const { return playerControl_; }
    bool drawEnabled() const { return drawEnabled_; }
    bool lineMode() const { return lineMode_; }
    // Where the stroke under way last drew to.
    eng::Vec2 lastTouchPoint() const { return lastTouchPoint_; }

private:
    // Draw mode on: the tool panel and the return button, painting allowed, the sticker held still and
    // the particles gone. Off: the other way round.
    void setDrawMode(bool on);
    // Adds a picker the factory made (if any) to the running scene.
    static void openPicker(Form* picker);
    eng::ui::Button* toolButton(DrawTool t) const;
    // Makes t the acting tool: its button drawn at 1.4, the other two at 1.0.
    void selectTool(DrawTool t);

    eng::ui::Button* drawButton_ = nullptr;
    eng::ui::Button* adornButton_ = nullptr;
    eng::ui::Button* cameraButton_ = nullptr;
    eng::ui::Widget* brushPanel_ = nullptr;
    eng::ui::Button* returnButton_ = nullptr;
    eng::ui::Button* eraserButton_ = nullptr;
    eng::ui::Button* brushesButton_ = nullptr;
    eng::ui::Button* pictureButton_ = nullptr;
    eng::ui::Button* undoButton_ = nullptr;
    eng::ui::Widget* personPanel_ = nullptr;
    MenuControl* menu_ = nullptr;
    eng::ui::Widget* drawPanel_ = nullptr;
    GraphicsBoard* board_ = nullptr;
    eng::Vec2 lastTouchPoint_;
    bool drawEnabled_ = false;
    bool lineMode_ = true;
    eng::ui::ImageView* adornImage_ = nullptr;
    PlayerControl* playerControl_ = nullptr;
    DrawTool tool_ = DrawTool::BRUSHES;
};
