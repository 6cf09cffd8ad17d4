/*
 * Builds the decoration screen from a JSON layout and runs it in two modes that setDrawMode
 * switches between. Outside draw mode the sticker can be dragged and the camera and menu are
 * shown; in draw mode touches on the full-window panel become strokes or stamps on the
 * GraphicsBoard. Colour, picture and sticker choices arrive as notifications whose handlers read
 * the chosen value from the shared Player, so that value has to be set before the notification is
 * posted. Widgets are looked up by name in init and may be null, which is why handlers check them.
 */
#include "GUI/Game/Drawing/DrawForm.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "GUI/Navigator.h"
#include "Entity/AniIds.h"
#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/Game/Drawing/GraphicsBoard.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"
#include "Orb/Utils.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ParticleSystem.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr const char* kLayoutFile = "UI_Draw.json";
constexpr const char* kBrushFrame = "pen_brush_1.png";
constexpr const char* kEraserFrame = "clean_brush.png";
constexpr float kSelectedScale = 1.4f;
const eng::Vec2 kMouthOffset{0, -55};

// The destructor unregisters by this list, so a notification added to the constructor has to be
// added here too.
const char* const kNotifications[] = {notify::kSetAdornImg, notify::kSetPictureImg, notify::kSetBrushColor};

Player* player() { return EntityMgr::getInstance()->player; }
void show(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
void scaleTo(eng::Node* node, float s) {
    if (node) node->setScale(s);
}
void buttonSound() { SoundManage::getInstance()->playSound(SOUND_BUTTON); }
}  // namespace

// setBrushColor checks its index against a literal 9, so a change in the number of colours has to
// be made there as well.
const eng::Color3B DrawForm::kBrushColors[9] = {
    {115, 106, 236}, {232, 111, 237}, {236, 116, 108}, {108, 236, 188}, {255, 169, 86},
    {255, 88, 138},  {104, 241, 116}, {104, 186, 240}, {242, 255, 83},
};

// The observers are registered before init has built any widget, so their handlers must cope with
// null pointers.
DrawForm::DrawForm() : Form(WINDOW_DRAW) {
    auto* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(this, [this](eng::Ref*) { setAdornImg(); }, notify::kSetAdornImg);
    centre->addObserver(this, [this](eng::Ref*) { setPictureImg(); }, notify::kSetPictureImg);
    centre->addObserver(this, [this](eng::Ref*) { setBrushColor(); }, notify::kSetBrushColor);
}

DrawForm::~DrawForm() {
    // A stroke cut short by the screen closing leaves no brush sound behind.
    if (SoundManage::hasInstance()) SoundManage::getInstance()->stopSound(SOUND_PAINT);
    // The observers' lambdas hold a raw this, so they have to be gone before the object is.
    auto* centre = eng::NotificationCenter::getInstance();
    for (const char* name : kNotifications) centre->removeObserver(this, name);
}

// Fails only when the base class or the layout does. A named widget that is missing leaves its
// pointer null and the screen works without that part.
bool DrawForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    // The root covers the window and takes every touch its widgets leave, so none reaches the game
    // screen that stays below.
    rootWidget->setContentSize(win);
    addChild(rootWidget);

    // The strip that keeps the banner's area white.
    addBannerStrip(100);

    auto* bg = eng::ui::ImageView::create("room_out_bg.jpg", eng::ui::TextureResType::PLIST);
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setScale(SCALE_W, SCALE_H);
    rootWidget->addChild(bg, -1);

    drawButton_ = seek<eng::ui::Button>(rootWidget, "Button_draw");
    if (drawButton_) {
        rescaleToScreen(drawButton_);
        drawButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDrawButtonClicked(s, t); });
        // The turning ring sits a little above the button's centre.
        if (eng::Armature* ring = playArmatureAt(drawButton_, ani::kDrawButtonSpin, -1))
            ring->setPositionY(ring->getPositionY() + 4);
    }
    adornButton_ = seek<eng::ui::Button>(rootWidget, "Button_adron");
    if (adornButton_) {
        // Scaled once, as its neighbours are: a second factor on x would push it into the camera
        // button on any window wider than 2:3.
        rescaleToScreen(adornButton_);
        adornButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onAdornButtonClicked(s, t); });
    }
    cameraButton_ = seek<eng::ui::Button>(rootWidget, "Button_camera");
    if (cameraButton_) {
        rescaleToScreen(cameraButton_);
        cameraButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onCameraButtonClicked(s, t); });
        // One cycle lasts 4.3 seconds: 1.0 growing to 1.1, 0.3 shrinking back, then 3.0 at rest.
        cameraButton_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(1.0f, 1.1f), eng::ScaleTo::create(0.3f, 1.0f), eng::DelayTime::create(3.0f))));
    }
    returnButton_ = seek<eng::ui::Button>(rootWidget, "Button_return");
    if (returnButton_) {
        rescaleToScreen(returnButton_);
        returnButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onReturnButtonClicked(s, t); });
        // Matches drawEnabled_, which starts false; setDrawMode(true) brings the button up.
        returnButton_->setVisible(false);
    }
    if (auto* propBg = seek<eng::ui::Widget>(rootWidget, "Image_prop_bg")) {
        // Only the x position and the width follow the screen here; height and y stay as the
        // layout has them.
        propBg->setPositionX(propBg->getPositionX() * SCALE_W);
        propBg->setScaleX(SCALE_W);
    }

    brushPanel_ = seek<eng::ui::Widget>(rootWidget, "Panel_brush_bg");
    if (brushPanel_) {
        rescaleToScreen(brushPanel_);
        // Comes after rescaleToScreen, so the panel's x scale ends up as SCALE_W whatever that
        // call set.
        brushPanel_->setScaleX(SCALE_W);
        eraserButton_ = seek<eng::ui::Button>(brushPanel_, "Button_eraser");
        brushesButton_ = seek<eng::ui::Button>(brushPanel_, "Button_brushes");
        pictureButton_ = seek<eng::ui::Button>(brushPanel_, "Button_picture");
        undoButton_ = seek<eng::ui::Button>(brushPanel_, "Button_undo");
        // The buttons sit in the panel's own space, which its scale already widens with the screen;
        // scaling their positions again would carry the last one past the right edge.
        if (eraserButton_)
            eraserButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onEraserButtonClicked(s, t); });
        if (brushesButton_) {
            brushesButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onBrushesButtonClicked(s, t); });
            brushesButton_->setScale(kSelectedScale);
        }
        if (pictureButton_)
            pictureButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onPictureButtonClicked(s, t); });
        if (undoButton_)
            undoButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onUndoButtonClicked(s, t); });
    }

    drawPanel_ = seek<eng::ui::Widget>(rootWidget, "Panel_draw_sth");
    if (drawPanel_) {
        // The painting's touch area covers the whole window, whatever its height.
        drawPanel_->setContentSize(win);
        // The panel spans the window, so it may take touches only in draw mode. setDrawMode
        // switches this flag together with drawEnabled_.
        drawPanel_->setTouchEnabled(false);
        // Create gives back an autoreleased board, kept alive by the addChild below, or null when
        // its black base could not be made. Only the rectangle's size is used, not its origin.
        board_ = GraphicsBoard::Create(eng::Rect(director->getVisibleOrigin(), director->getVisibleSize()), kBrushFrame,
                                      eng::Color4B{255, 255, 255, 255});
        if (board_) {
            drawPanel_->addChild(board_);
            // The board passes the anchor on to its base sprite, so the painting's lower left
            // corner lies on the panel's origin.
            board_->setAnchorPoint(eng::Vec2(0, 0));
        }
        drawPanel_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDrawSthListener(s, t); });
    }

    addParticle();

    // The menu is a child of the form and not of rootWidget. It therefore lies above the layout
    // and stays out of the photo, which draws rootWidget.
    menu_ = MenuControl::create();
    if (menu_) {
        addChild(menu_, 3);
        menu_->setNextBtnVisible(true);
        playArmatureAt(menu_->nextButton(), ani::kNextDecoration, 2);
    }

    personPanel_ = seek<eng::ui::Widget>(rootWidget, "Panel_person");
    if (personPanel_) {
        playerControl_ = PlayerControl::create(true);
        rescaleToScreen(personPanel_);
        // Order -1 puts the patient behind the panel's other children, so the sticker and the
        // mouth picture show on top.
        if (playerControl_) personPanel_->addChild(playerControl_, -1);
        adornImage_ = seek<eng::ui::ImageView>(personPanel_, "Image_adron");
    }
    if (adornImage_) {
        adornImage_->setVisible(false);
        adornImage_->setTouchEnabled(true);
        adornImage_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onAdronImgListener(s, t); });
    }

    // Has to follow the creation of the board and the tool buttons: it replaces the board's
    // initial white brush with the player's colour and marks the brushes as selected.
    setBrushColor();
    return true;
}

// Needs init to have run, since without the person panel the picture is not taken. The offset is
// in the panel's own space, 55 units below its origin, so it scales with the panel.
void DrawForm::setKouqiangImgFromGame(eng::ui::ImageView* image) {
    if (!rootWidget || !image || !personPanel_) return;
    personPanel_->addChild(image);
    image->setPosition(kMouthOffset);
}

// Showing is unconditional and does not restore an earlier state, so this belongs outside draw
// mode, where these buttons are visible anyway.
void DrawForm::photoSetting(bool visible) {
    show(drawButton_, visible);
    show(adornButton_, visible);
    show(cameraButton_, visible);
    show(rootWidget ? rootWidget->getChildByName("Image_prop_bg") : nullptr, visible);
}

// --- modes and tools -------------------------------------------------------------------------------

void DrawForm::onDrawButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    scaleTo(drawButton_, 1.0f);
    buttonSound();
    setDrawMode(true);
}

void DrawForm::onReturnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    buttonSound();
    setDrawMode(false);
}

void DrawForm::setDrawMode(bool on) {
    show(brushPanel_, on);
    drawEnabled_ = on;
    if (drawPanel_) drawPanel_->setTouchEnabled(on);
    // The casts give the list a single element type; the pointers are of different classes.
    for (eng::Node* n : {static_cast<eng::Node*>(cameraButton_), static_cast<eng::Node*>(menu_),
                         static_cast<eng::Node*>(drawButton_), static_cast<eng::Node*>(adornButton_)}) {
        show(n, !on);
    }
    show(returnButton_, on);
    if (on) {
        // The particles are removed, not hidden, so leaving draw mode has to create them again.
        rootWidget->removeChildByTag(kParticleTag1, true);
        rootWidget->removeChildByTag(kParticleTag2, true);
    } else {
        addParticle();
    }
}

eng::ui::Button* DrawForm::toolButton(DrawTool t) const {
    switch (t) {
        case DrawTool::ERASER:
            return eraserButton_;
        case DrawTool::PICTURE:
            return pictureButton_;
        case DrawTool::BRUSHES:
            break;
    }
    return brushesButton_;
}

// tool_ drives only the button sizes and the reported state. What the board really paints with is
// set separately by SetBrush or SetEraser, so callers must do both.
void DrawForm::selectTool(DrawTool t) {
    tool_ = t;
    eng::ui::Button* selected = toolButton(t);
    for (eng::ui::Button* b : {eraserButton_, brushesButton_, pictureButton_})
        scaleTo(b, b == selected ? kSelectedScale : 1.0f);
}

void DrawForm::onEraserButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    selectBtnEraser();
    selectTool(DrawTool::ERASER);
}

// Erasing is drawn as line segments with a blend that takes paint away, so it needs line mode and
// can be undone like a stroke. The sprite's width sets how wide it rubs; false keeps the marks
// already there.
void DrawForm::selectBtnEraser() {
    lineMode_ = true;
    if (board_) board_->SetEraser(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kEraserFrame)), false);
}

void DrawForm::onBrushesButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    // The brushes take over only once a colour is chosen (setBrushColor): a picker closed without a
    // choice leaves the tool that was acting.
    openPicker(UIFactory::getInstance()->showBrushForm());
}

// As with the brushes, the tool changes only when setPictureImg is notified of a choice.
void DrawForm::onPictureButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    openPicker(UIFactory::getInstance()->showPictureForm());
}

void DrawForm::openPicker(Form* picker) { navigator().present(picker); }

void DrawForm::onUndoButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    buttonSound();
    // Takes back everything painted since the last touch went down, not a single segment. With no
    // steps left the board does nothing.
    if (board_) board_->undo();
}

// --- notifications ---------------------------------------------------------------------------------

void DrawForm::setBrushColor() {
    // Mode and tool are set before the board check, so the buttons and the reported state agree
    // even without a board.
    lineMode_ = true;
    selectTool(DrawTool::BRUSHES);
    if (!board_) return;
    int index = player() ? player()->brushIndex : 0;
    // The index comes from a picker; anything outside the table keeps the first colour.
    if (index < 0 || index >= 9) index = 0;
    const eng::Color3B c = kBrushColors[index];
    // SetBrush also puts back the normal paint blend, which ends erasing. Strokes take their
    // radius from this sprite's width, 0.3 of it, and their colour from the tint.
    board_->SetBrush(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kBrushFrame)),
                    eng::Color4B{c.r, c.g, c.b, 255});
}

void DrawForm::setPictureImg() {
    // With line mode off, a touch stamps once where it goes down and moving the finger draws
    // nothing.
    lineMode_ = false;
    selectTool(DrawTool::PICTURE);
    if (!board_) return;
    int index = player() ? player()->pictureIndex : 0;
    if (index < 0 || index >= 9) index = 0;
    char file[32];
    // The files count from 1: index 0 gives sign_tuan_01.png and index 8 gives sign_tuan_09.png.
    std::snprintf(file, sizeof(file), "sign_tuan_%02d.png", index + 1);
    board_->SetBrush(eng::Sprite::create(file), eng::Color4B{255, 255, 255, 255});
}

void DrawForm::setAdornImg() {
    Player* p = player();
    if (!adornImage_ || !p) return;
    adornImage_->setVisible(true);
    adornImage_->loadTexture(p->getAdornImg(), eng::ui::TextureResType::PLIST);
    // A new choice moves the sticker to the player's position for it, dropping wherever it had
    // been dragged.
    adornImage_->setPosition(p->getAdornPos());
}

// --- touches ---------------------------------------------------------------------------------------

void DrawForm::onDrawSthListener(eng::Ref*, TouchType type) {
    if (!drawEnabled_ || !drawPanel_ || !board_) return;
    switch (type) {
        case TouchType::BEGAN:
            lastTouchPoint_ = drawPanel_->getTouchBeganPosition();
            // Opens a new undo step for this touch. The step is only recorded with its first mark,
            // so a tap with a line tool leaves nothing to undo.
            board_->beginStroke();
            if (lineMode_) {
                // A soft brush sound for as long as the finger paints.
                SoundManage::getInstance()->playSound(SOUND_PAINT, true, true);
            } else {
                board_->BrushPicture(lastTouchPoint_);
                SoundManage::getInstance()->playSound(SOUND_STAMP);
            }
            break;
        case TouchType::MOVED: {
            const eng::Vec2 to = drawPanel_->getTouchMovePosition();
            const float dx = to.x - lastTouchPoint_.x, dy = to.y - lastTouchPoint_.y;
            // The fraction is cut off: a move of (8, 8) is 11.3 long, counts as 11 and draws,
            // while (7, 8) is 10.6, counts as 10 and does not.
            const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            if (d >= kMinSegment && d <= kMaxSegment && lineMode_) {
                board_->BrushMoveByDrawnode(lastTouchPoint_, to);
                // The point advances only when a segment is drawn, so slow moves add up: steps of
                // 4 units are skipped at 4 and 8 and draw at 12. After a jump beyond 300 it stays
                // put too, and drawing resumes once the finger is within range of it.
                lastTouchPoint_ = to;
            }
            break;
        }
        case TouchType::ENDED:
        case TouchType::CANCELED:
            // The brush sound loops, so a cancelled touch has to stop it just as a finished one
            // does.
            SoundManage::getInstance()->stopSound(SOUND_PAINT);
            break;
    }
}

void DrawForm::onAdronImgListener(eng::Ref*, TouchType type) {
    if (drawEnabled_ || !adornImage_ || !personPanel_) return;
    if (type == TouchType::MOVED) {
        // The touch is converted into the panel's space because the sticker's position is relative
        // to that scaled panel.
        adornImage_->setPosition(personPanel_->convertToNodeSpace(adornImage_->getTouchMovePosition()));
    } else if (type == TouchType::ENDED) {
        // Stops a bounce still running from an earlier release, so two do not change the scale at
        // once. The new one takes 0.3 seconds and ends at scale 1.
        adornImage_->stopAllActions();
        adornImage_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.3f, 0.7f),
                                                    eng::ScaleTo::create(0.1f, 0.7f, 1.3f),
                                                    eng::ScaleTo::create(0.1f, 1.0f, 1.0f)));
        buttonSound();
    }
}

void DrawForm::onAdornButtonClicked(eng::Ref* sender, TouchType type) {
    if (type == TouchType::BEGAN) {
        ButtonAction(dynamic_cast<eng::Node*>(sender));
        return;
    }
    if (type != TouchType::ENDED) return;
    if (auto* b = dynamic_cast<eng::Node*>(sender)) b->setScale(1.0f);
    openPicker(UIFactory::getInstance()->showAdornForm());
}

// --- camera ----------------------------------------------------------------------------------------

void DrawForm::onCameraButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !cameraButton_) return;
    gui::startCameraFlash(this, cameraButton_, kFlashTag, [this] { cameraCallback(); });
}

void DrawForm::cameraCallback() {
    // The tag is the one given to startCameraFlash, which is how the finished flash is found.
    removeChildByTag(kFlashTag, true);
    navigator().present(UIFactory::getInstance()->showPhotoForm(this));
    if (cameraButton_) cameraButton_->setEnabled(true);
}

eng::RenderTexture* DrawForm::getPictureRender() {
    eng::RenderTexture* picture = gui::windowRenderTexture();
    if (!picture) return nullptr;
    // Follows the null check, so a failed texture leaves the buttons as they were. They must be
    // hidden before the drawing starts and shown again after it ends.
    photoSetting(false);
    picture->begin();
    if (rootWidget) picture->drawNode(rootWidget);
    // Drawn after the root, so the painting lies over the patient in the photo.
    if (drawPanel_) picture->drawNode(drawPanel_);
    picture->end();
    photoSetting(true);
    return picture;
}

// --- particles -------------------------------------------------------------------------------------

void DrawForm::addParticle() {
    if (!rootWidget) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const struct {
        const char* file;
        int tag;
        float x;
    } systems[] = {{"Particles/paizhao.plist", kParticleTag1, 0.4f}, {"Particles/paizhao1.plist", kParticleTag2, 0.6f}};
    for (const auto& s : systems) {
        // Removing by tag first keeps repeated calls from stacking a second copy of each system.
        rootWidget->removeChildByTag(s.tag, true);
        eng::ParticleSystem* p = eng::ParticleSystem::create(s.file);
        if (!p) {
            ENG_ASSERT_LINE();
            continue;
        }
        // On a window 640 wide the two systems stand at x 256 and 384, both at half height.
        p->setPosition(s.x * win.width, 0.5f * win.height);
        rootWidget->addChild(p, 10, s.tag);
    }
}

// --- state -----------------------------------------------------------------------------------------

void DrawForm::writeState(StateJson& w) const {
    using namespace statejson;
    // Indexed by the value of DrawTool, so the order has to match the enum's: 0 brushes, 1 eraser,
    // 2 picture.
    static const char* const kToolNames[] = {"brushes", "eraser", "picture"};
    w.Key("draw");
    w.StartObject();
    put(w, "drawEnabled", drawEnabled_);
    put(w, "lineMode", lineMode_);
    put(w, "tool", std::string(kToolNames[static_cast<int>(tool_)]));
    put(w, "undoSteps", board_ ? static_cast<int>(board_->undoSteps()) : 0);
    const bool sticker = adornImage_ && adornImage_->isVisible();
    put(w, "sticker", sticker);
    if (sticker) {
        // This position is in the person panel's space, unlike the button points below, which are
        // world centres.
        const eng::Vec2 at = adornImage_->getPosition();
        w.Key("stickerPos");
        w.StartArray();
        w.Double(at.x);
        w.Double(at.y);
        w.EndArray();
    }
    put(w, "menuNext", menu_ && menu_->isNextVisible());
    // The screen's own buttons where they are shown (the menu has buttons of the same names).
    const std::pair<const char*, eng::Node*> buttons[] = {{"drawButton", drawButton_},
                                                          {"adornButton", adornButton_},
                                                          {"cameraButton", cameraButton_},
                                                          {"returnButton", returnButton_}};
    // A hidden button's key is left out, so in draw mode only returnButton can appear.
    for (const auto& [key, button] : buttons) {
        if (button && shown(button)) putPoint(w, key, worldCentre(button));
    }
    w.EndObject();
    // Written after the "draw" object is closed, so the menu's state stands beside it and not
    // inside.
    if (menu_ && menu_->isOnTop()) menu_->writeState(w);
}
