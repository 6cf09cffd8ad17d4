#include "GUI/Game/Drawing/DrawForm.h"

#include <cmath>
#include <cstdio>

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

const eng::Color3B DrawForm::kBrushColors[9] = {
    {115, 106, 236}, {232, 111, 237}, {236, 116, 108}, {108, 236, 188}, {255, 169, 86},
    {255, 88, 138},  {104, 241, 116}, {104, 186, 240}, {242, 255, 83},
};

DrawForm::DrawForm() : Form(WINDOW_DRAW) {
    auto* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(this, [this](eng::Ref*) { setAdornImg(); }, notify::kSetAdornImg);
    centre->addObserver(this, [this](eng::Ref*) { setPictureImg(); }, notify::kSetPictureImg);
    centre->addObserver(this, [this](eng::Ref*) { setBrushColor(); }, notify::kSetBrushColor);
}

DrawForm::~DrawForm() {
    // A stroke cut short by the screen closing leaves no brush sound behind.
    if (SoundManage::hasInstance()) SoundManage::getInstance()->stopSound(SOUND_PAINT);
    auto* centre = eng::NotificationCenter::getInstance();
    for (const char* name : kNotifications) centre->removeObserver(this, name);
}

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

    drawButton = seek<eng::ui::Button>(rootWidget, "Button_draw");
    if (drawButton) {
        rescaleToScreen(drawButton);
        drawButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDrawButtonClicked(s, t); });
        // The turning ring sits a little above the button's centre.
        if (eng::Armature* ring = playArmatureAt(drawButton, ani::kDrawButtonSpin, -1))
            ring->setPositionY(ring->getPositionY() + 4);
    }
    adornButton = seek<eng::ui::Button>(rootWidget, "Button_adron");
    if (adornButton) {
        // Scaled once, as its neighbours are: a second factor on x would push it into the camera
        // button on any window wider than 2:3.
        rescaleToScreen(adornButton);
        adornButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onAdornButtonClicked(s, t); });
    }
    cameraButton = seek<eng::ui::Button>(rootWidget, "Button_camera");
    if (cameraButton) {
        rescaleToScreen(cameraButton);
        cameraButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onCameraButtonClicked(s, t); });
        cameraButton->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(1.0f, 1.1f), eng::ScaleTo::create(0.3f, 1.0f), eng::DelayTime::create(3.0f))));
    }
    returnButton = seek<eng::ui::Button>(rootWidget, "Button_return");
    if (returnButton) {
        rescaleToScreen(returnButton);
        returnButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onReturnButtonClicked(s, t); });
        returnButton->setVisible(false);
    }
    if (auto* propBg = seek<eng::ui::Widget>(rootWidget, "Image_prop_bg")) {
        propBg->setPositionX(propBg->getPositionX() * SCALE_W);
        propBg->setScaleX(SCALE_W);
    }

    brushPanel = seek<eng::ui::Widget>(rootWidget, "Panel_brush_bg");
    if (brushPanel) {
        rescaleToScreen(brushPanel);
        brushPanel->setScaleX(SCALE_W);
        eraserButton = seek<eng::ui::Button>(brushPanel, "Button_eraser");
        brushesButton = seek<eng::ui::Button>(brushPanel, "Button_brushes");
        pictureButton = seek<eng::ui::Button>(brushPanel, "Button_picture");
        undoButton = seek<eng::ui::Button>(brushPanel, "Button_undo");
        // The buttons sit in the panel's own space, which its scale already widens with the screen;
        // scaling their positions again would carry the last one past the right edge.
        if (eraserButton)
            eraserButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onEraserButtonClicked(s, t); });
        if (brushesButton) {
            brushesButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onBrushesButtonClicked(s, t); });
            brushesButton->setScale(kSelectedScale);
        }
        if (pictureButton)
            pictureButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onPictureButtonClicked(s, t); });
        if (undoButton)
            undoButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onUndoButtonClicked(s, t); });
    }

    drawPanel = seek<eng::ui::Widget>(rootWidget, "Panel_draw_sth");
    if (drawPanel) {
        // The painting's touch area covers the whole window, whatever its height.
        drawPanel->setContentSize(win);
        drawPanel->setTouchEnabled(false);
        board = GraphicsBoard::Create(eng::Rect(director->getVisibleOrigin(), director->getVisibleSize()), kBrushFrame,
                                      eng::Color4B{255, 255, 255, 255});
        if (board) {
            drawPanel->addChild(board);
            board->setAnchorPoint(eng::Vec2(0, 0));
        }
        drawPanel->addTouchEventListener([this](eng::Ref* s, TouchType t) { onDrawSthListener(s, t); });
    }

    addParticle();

    menu = MenuControl::create();
    if (menu) {
        addChild(menu, 3);
        menu->setNextBtnVisible(true);
        playArmatureAt(menu->nextButton, ani::kNextDecoration, 2);
    }

    personPanel = seek<eng::ui::Widget>(rootWidget, "Panel_person");
    if (personPanel) {
        playerControl = PlayerControl::create(true);
        rescaleToScreen(personPanel);
        if (playerControl) personPanel->addChild(playerControl, -1);
        adornImage = seek<eng::ui::ImageView>(personPanel, "Image_adron");
    }
    if (adornImage) {
        adornImage->setVisible(false);
        adornImage->setTouchEnabled(true);
        adornImage->addTouchEventListener([this](eng::Ref* s, TouchType t) { onAdronImgListener(s, t); });
    }

    setBrushColor();
    return true;
}

void DrawForm::setKouqiangImgFromGame(eng::ui::ImageView* image) {
    if (!rootWidget || !image || !personPanel) return;
    personPanel->addChild(image);
    image->setPosition(kMouthOffset);
}

void DrawForm::photoSetting(bool visible) {
    show(drawButton, visible);
    show(adornButton, visible);
    show(cameraButton, visible);
    show(rootWidget ? rootWidget->getChildByName("Image_prop_bg") : nullptr, visible);
}

// --- modes and tools -------------------------------------------------------------------------------

void DrawForm::onDrawButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    scaleTo(drawButton, 1.0f);
    buttonSound();
    setDrawMode(true);
}

void DrawForm::onReturnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    buttonSound();
    setDrawMode(false);
}

void DrawForm::setDrawMode(bool on) {
    show(brushPanel, on);
    drawEnabled = on;
    if (drawPanel) drawPanel->setTouchEnabled(on);
    for (eng::Node* n : {static_cast<eng::Node*>(cameraButton), static_cast<eng::Node*>(menu),
                         static_cast<eng::Node*>(drawButton), static_cast<eng::Node*>(adornButton)}) {
        show(n, !on);
    }
    show(returnButton, on);
    if (on) {
        rootWidget->removeChildByTag(kParticleTag1, true);
        rootWidget->removeChildByTag(kParticleTag2, true);
    } else {
        addParticle();
    }
}

void DrawForm::selectTool(eng::ui::Button* selected) {
    selectedTool = selected;
    for (eng::ui::Button* b : {eraserButton, brushesButton, pictureButton})
        scaleTo(b, b == selected ? kSelectedScale : 1.0f);
}

void DrawForm::onEraserButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    selectBtnEraser();
    selectTool(eraserButton);
}

void DrawForm::selectBtnEraser() {
    lineMode = true;
    if (board) board->SetEraser(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kEraserFrame)), false);
}

void DrawForm::onBrushesButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    // The brushes take over only once a colour is chosen (setBrushColor): a picker closed without a
    // choice leaves the tool that was acting.
    openPicker(UIFactory::getInstance()->showBrushForm());
}

void DrawForm::onPictureButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    buttonSound();
    openPicker(UIFactory::getInstance()->showPictureForm());
}

void DrawForm::openPicker(Form* picker) { navigator().present(picker); }

void DrawForm::onUndoButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    buttonSound();
    if (board) board->undo();
}

// --- notifications ---------------------------------------------------------------------------------

void DrawForm::setBrushColor() {
    lineMode = true;
    selectTool(brushesButton);
    if (!board) return;
    int index = player() ? player()->brushIndex : 0;
    // The index comes from a picker; anything outside the table keeps the first colour.
    if (index < 0 || index >= 9) index = 0;
    const eng::Color3B c = kBrushColors[index];
    board->SetBrush(eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kBrushFrame)),
                    eng::Color4B{c.r, c.g, c.b, 255});
}

void DrawForm::setPictureImg() {
    lineMode = false;
    selectTool(pictureButton);
    if (!board) return;
    int index = player() ? player()->pictureIndex : 0;
    if (index < 0 || index >= 9) index = 0;
    char file[32];
    std::snprintf(file, sizeof(file), "sign_tuan_%02d.png", index + 1);
    board->SetBrush(eng::Sprite::create(file), eng::Color4B{255, 255, 255, 255});
}

void DrawForm::setAdornImg() {
    Player* p = player();
    if (!adornImage || !p) return;
    adornImage->setVisible(true);
    adornImage->loadTexture(p->getAdornImg(), eng::ui::TextureResType::PLIST);
    adornImage->setPosition(p->getAdornPos());
}

// --- touches ---------------------------------------------------------------------------------------

void DrawForm::onDrawSthListener(eng::Ref*, TouchType type) {
    if (!drawEnabled || !drawPanel || !board) return;
    switch (type) {
        case TouchType::BEGAN:
            lastTouchPoint = drawPanel->getTouchBeganPosition();
            board->beginStroke();
            if (lineMode) {
                // A soft brush sound for as long as the finger paints.
                SoundManage::getInstance()->playSound(SOUND_PAINT, true, true);
            } else {
                board->BrushPicture(lastTouchPoint);
                SoundManage::getInstance()->playSound(SOUND_STAMP);
            }
            break;
        case TouchType::MOVED: {
            const eng::Vec2 to = drawPanel->getTouchMovePosition();
            const float dx = to.x - lastTouchPoint.x, dy = to.y - lastTouchPoint.y;
            const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            if (d >= kMinSegment && d <= kMaxSegment && lineMode) {
                board->BrushMoveByDrawnode(lastTouchPoint, to);
                lastTouchPoint = to;
            }
            break;
        }
        case TouchType::ENDED:
        case TouchType::CANCELED:
            SoundManage::getInstance()->stopSound(SOUND_PAINT);
            break;
    }
}

void DrawForm::onAdronImgListener(eng::Ref*, TouchType type) {
    if (drawEnabled || !adornImage || !personPanel) return;
    if (type == TouchType::MOVED) {
        adornImage->setPosition(personPanel->convertToNodeSpace(adornImage->getTouchMovePosition()));
    } else if (type == TouchType::ENDED) {
        adornImage->stopAllActions();
        adornImage->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.3f, 0.7f),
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
    if (type != TouchType::ENDED || !cameraButton) return;
    gui::startCameraFlash(this, cameraButton, kFlashTag, [this] { cameraCallback(); });
}

void DrawForm::cameraCallback() {
    removeChildByTag(kFlashTag, true);
    navigator().present(UIFactory::getInstance()->showPhotoForm(this));
    if (cameraButton) cameraButton->setEnabled(true);
}

eng::RenderTexture* DrawForm::getPictureRender() {
    eng::RenderTexture* picture = gui::windowRenderTexture();
    if (!picture) return nullptr;
    photoSetting(false);
    picture->begin();
    if (rootWidget) picture->drawNode(rootWidget);
    if (drawPanel) picture->drawNode(drawPanel);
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
        rootWidget->removeChildByTag(s.tag, true);
        eng::ParticleSystem* p = eng::ParticleSystem::create(s.file);
        if (!p) {
            ENG_ASSERT_LINE();
            continue;
        }
        p->setPosition(s.x * win.width, 0.5f * win.height);
        rootWidget->addChild(p, 10, s.tag);
    }
}
