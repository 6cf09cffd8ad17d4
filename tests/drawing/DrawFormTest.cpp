// The drawing screen and its pickers in the running game (null renderer, the build's assets).
#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include <set>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Drawing/GraphicsBoard.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Shared/PickerForm.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "eng/Director.h"
#include "eng/RenderTexture.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture2D.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "support/GameRun.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

eng::Vec2 centre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

class DrawScreenTest : public testsupport::FrontTest {
protected:
    // The game scene's last tray page, then its forward button: the drawing screen with the mouth.
    DrawForm* open() {
        testsupport::Game& g = bootHome();
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(g.until(SCENE_GAME));
        g.h().frames(1);
        game_ = g.form<GameForm>(WINDOW_GAME);
        if (!game_) return nullptr;
        mouth_ = game_->getMouth();
        errorsBefore_ = g.errors().size();
        game_->setPropPage(2);
        game_->onNextButtonClicked(game_->getForwardButton(), TouchType::ENDED);
        g.h().frames(2);
        form_ = g.form<DrawForm>(WINDOW_DRAW);
        return form_;
    }
    testsupport::Game& g() { return run_; }
    size_t notes(const char* name) const { return run_.count("notify", {std::string("\"name\":\"") + name + "\""}); }
    size_t sounds(int id) const { return run_.count("sound", {"\"id\":" + std::to_string(id) + ","}); }
    void press(eng::Node* button) {
        ASSERT_NE(button, nullptr);
        g().h().tap(centre(button));
    }
    eng::Node* particle(int tag) const { return form_->getRootWidget()->getChildByTag(tag); }
    int countTag(int tag) const {
        int n = 0;
        for (eng::Node* c : form_->getRootWidget()->getChildren()) n += c->getTag() == tag;
        return n;
    }

    GameForm* game_ = nullptr;
    DrawForm* form_ = nullptr;
    eng::ui::ImageView* mouth_ = nullptr;
    size_t errorsBefore_ = 0;  // error lines logged before the drawing screen was asked for
};

// The painting surface holds as many pixels as the window shows it with, no more: at 720x1280 the
// layer and its base are 720 pixels wide, not the content scale's 1280, and both are counted.
TEST_F(DrawScreenTest, ThePaintingSurfaceHasTheWindowsPixels) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->board(), nullptr);
    eng::RenderTexture* layer = f->board()->render_texture();
    ASSERT_NE(layer, nullptr);
    auto* director = eng::Director::getInstance();
    const eng::Size frame = director->getFrameSize(), visible = director->getVisibleSize();
    ASSERT_EQ(frame.width, 720);
    EXPECT_FLOAT_EQ(layer->getPixelScale(), 720 / visible.width);
    EXPECT_EQ(layer->getPixelsWide(), 720);
    EXPECT_LE(layer->getPixelsHigh(), int(frame.height));
    EXPECT_GE(layer->getPixelsHigh(), int(frame.height) - 1);
    const eng::Texture2D* base = f->board()->native_sprite()->getTexture();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getPixelsWide(), layer->getPixelsWide());
    EXPECT_EQ(base->getPixelsHigh(), layer->getPixelsHigh());
    // Shown at the visible size, so a finger's point is the layer's point.
    EXPECT_NEAR(f->board()->native_sprite()->getContentSize().width, visible.width, 0.5f);
    EXPECT_NEAR(f->board()->native_sprite()->getContentSize().height, visible.height, 1.0f);
}

TEST_F(DrawScreenTest, TheForwardButtonHandsTheMouthOverAndClearsTheScene) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(mouth_, nullptr);
    EXPECT_EQ(mouth_->getParent(), f->personPanel());
    EXPECT_EQ(mouth_->getPosition(), eng::Vec2(0, -55));
    // The game screen keeps no pointer into the mouth it gave away, nor a tool working on it.
    EXPECT_EQ(game_->getMouth(), nullptr);
    EXPECT_TRUE(game_->getYaMonsters().empty());
    EXPECT_EQ(game_->getCurItem(), nullptr);
    eng::Scene* scene = Chomper::getInstance()->curScene;
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_THAT(scene->getChildren(), ::testing::UnorderedElementsAre(game_, f));
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_NATIVE_AD), nullptr);
    // Idle: the draw, sticker and camera buttons and the menu with its next button; no tools.
    EXPECT_TRUE(f->drawButton()->isVisible() && f->adornButton()->isVisible() && f->cameraButton()->isVisible());
    EXPECT_TRUE(f->menu()->isVisible());
    EXPECT_TRUE(f->menu()->isNextVisible());
    EXPECT_FALSE(f->brushPanel()->isVisible());
    EXPECT_FALSE(f->returnButton()->isVisible());
    EXPECT_FALSE(f->adornImage()->isVisible());
    EXPECT_FLOAT_EQ(f->brushesButton()->getScaleX(), 1.4f);
    EXPECT_NE(particle(DrawForm::kParticleTag1), nullptr);
    EXPECT_NE(particle(DrawForm::kParticleTag2), nullptr);
    const std::vector<std::string> errors = g().errors();
    EXPECT_EQ(errors.size(), errorsBefore_) << "the drawing screen logged: " << errors.back();
    // Touches the screen's widgets leave go no further: the game screen below hears none.
    const size_t soundsBefore = g().count("sound");
    for (eng::Node* n : {static_cast<eng::Node*>(game_->getLightOff()), static_cast<eng::Node*>(game_->getForwardButton())})
        g().h().tap(centre(n));
    EXPECT_EQ(g().count("sound"), soundsBefore);
    // A second drawing screen is refused.
    EXPECT_EQ(UIFactory::getInstance()->showDrawForm(), nullptr);
    // The state's menu is the menu of the screen on top: the drawing screen's.
    press(f->menu()->openButton());
    g().h().seconds(1);
    ASSERT_TRUE(f->menu()->isOpen());
    g().h().dump();
    rapidjson::Document state;
    state.Parse(g().h().traceOf("state").back().c_str());
    ASSERT_TRUE(state.HasMember("menu"));
    EXPECT_TRUE(state["menu"]["open"].GetBool());
    EXPECT_TRUE(state["menu"]["next"].GetBool());
    // Both screens are open and both have a menu: each key of the state is written once.
    std::set<std::string> keys;
    for (const auto& m : state.GetObject()) EXPECT_TRUE(keys.insert(m.name.GetString()).second) << m.name.GetString();
    EXPECT_TRUE(keys.count("game") && keys.count("draw")) << "both screens write their part";
}

TEST_F(DrawScreenTest, DrawModeGatesPaintingAndTheSticker) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    // A sticker chosen in the picker shows at its place for the index and can be dragged while idle.
    EntityMgr::getInstance()->player->adornIndex = 3;
    eng::NotificationCenter::getInstance()->postNotification("SetAdornImg");
    ASSERT_TRUE(f->adornImage()->isVisible());
    EXPECT_EQ(f->adornImage()->getPosition(), eng::Vec2(0, 171));
    const eng::Vec2 from = centre(f->adornImage());
    g().h().drag(from, from + eng::Vec2(60, -40), 0.2);
    const eng::Vec2 placed = f->adornImage()->getPosition();
    EXPECT_NEAR(placed.x, 60, 1);
    EXPECT_NEAR(placed.y, 131, 1);
    g().h().drag(from + eng::Vec2(300, 300), from + eng::Vec2(340, 300), 0.2);
    EXPECT_EQ(f->board()->undoSteps(), 0u) << "no painting outside draw mode";

    press(f->drawButton());
    ASSERT_TRUE(f->drawEnabled());
    EXPECT_TRUE(f->brushPanel()->isVisible());
    EXPECT_TRUE(f->returnButton()->isVisible());
    EXPECT_FALSE(f->drawButton()->isVisible() || f->adornButton()->isVisible() || f->cameraButton()->isVisible() ||
                 f->menu()->isVisible());
    EXPECT_EQ(particle(DrawForm::kParticleTag1), nullptr);
    EXPECT_EQ(particle(DrawForm::kParticleTag2), nullptr);
    // The sticker stays where it is in draw mode: the finger paints over it instead.
    const eng::Vec2 on = centre(f->adornImage());
    g().h().drag(on, on + eng::Vec2(80, 0), 0.3);
    EXPECT_EQ(f->adornImage()->getPosition(), placed);
    EXPECT_EQ(f->board()->undoSteps(), 1u);
    // A driver reads the same from the trace.
    g().h().dump();
    const std::string state = g().h().traceOf("state").back();
    EXPECT_NE(state.find(R"("draw":{"drawEnabled":true,"lineMode":true,"tool":"brushes","undoSteps":1,"sticker":true)"),
              std::string::npos)
        << state;

    // Leaving and coming back twice keeps one particle system of each tag; the painting survives.
    for (int i = 0; i < 2; ++i) {
        press(f->returnButton());
        press(f->drawButton());
        press(f->returnButton());
    }
    EXPECT_FALSE(f->drawEnabled());
    EXPECT_EQ(countTag(DrawForm::kParticleTag1), 1);
    EXPECT_EQ(countTag(DrawForm::kParticleTag2), 1);
    EXPECT_EQ(f->board()->undoSteps(), 1u);
}

TEST_F(DrawScreenTest, FingerMovesDrawOnlyBetweenElevenAndThreeHundredUnits) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    press(f->drawButton());
    auto& h = g().h();
    const eng::Vec2 a(200, 500);
    struct Step {
        eng::Vec2 to;
        size_t marks;  // segments drawn so far in this stroke
        eng::Vec2 last;
    };
    // Short moves add up until 11; a jump past 300 is skipped and the next move is measured from the
    // same point.
    const Step steps[] = {
        {a + eng::Vec2(10, 0), 0, a},
        {a + eng::Vec2(11, 0), 1, a + eng::Vec2(11, 0)},
        {a + eng::Vec2(11 + 301, 0), 1, a + eng::Vec2(11, 0)},
        {a + eng::Vec2(11 + 300, 0), 2, a + eng::Vec2(311, 0)},
    };
    h.down(a);
    EXPECT_EQ(f->board()->undoSteps(), 0u) << "a touch down in line mode leaves no mark";
    for (const Step& s : steps) {
        h.move(s.to);
        EXPECT_EQ(f->lastTouchPoint(), s.last);
    }
    h.up(a + eng::Vec2(311, 0));
    EXPECT_EQ(f->board()->undoSteps(), 1u);
    EXPECT_EQ(f->board()->undoMemoryBytes() > 0, true);
    // Picture mode: a touch down stamps once, moving draws nothing.
    EntityMgr::getInstance()->player->pictureIndex = 4;
    eng::NotificationCenter::getInstance()->postNotification("SetPictureImg");
    EXPECT_FALSE(f->lineMode());
    h.down(a);
    h.move(a + eng::Vec2(40, 0));
    h.move(a + eng::Vec2(80, 0));
    h.up(a + eng::Vec2(80, 0));
    EXPECT_EQ(f->board()->undoSteps(), 2u);
    // Undo takes back the stamp and leaves the screen's mode and tool as they were.
    press(f->undoButton());
    EXPECT_EQ(f->board()->undoSteps(), 1u);
    EXPECT_FALSE(f->lineMode());
    EXPECT_TRUE(f->drawEnabled());
    EXPECT_EQ(f->selectedTool(), f->pictureButton());
    EXPECT_FLOAT_EQ(f->pictureButton()->getScaleX(), 1.4f);
}

TEST_F(DrawScreenTest, PickersSetTheIndexPostAndClose) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    Player* p = EntityMgr::getInstance()->player;
    press(f->drawButton());
    struct Case {
        eng::ui::Button* opener;
        WINDOW_ID id;
        const char* note;
        int Player::*index;
        size_t soundsOnChoice;
    } cases[] = {
        {f->brushesButton(), WINDOW_BRUSH, "SetBrushColor", &Player::brushIndex, 0},
        {f->pictureButton(), WINDOW_PICTURE, "SetPictureImg", &Player::pictureIndex, 1},
    };
    for (const Case& c : cases) {
        press(c.opener);
        auto* picker = g().form<PickerForm>(c.id);
        ASSERT_NE(picker, nullptr) << c.note;
        ASSERT_EQ(picker->buttons().size(), 9u);
        // Closing changes nothing and posts nothing.
        const size_t before = notes(c.note);
        press(eng::ui::Helper::seekWidgetByName(picker->getRootWidget(), "Button_close"));
        g().h().frames(1);
        EXPECT_EQ(g().form<PickerForm>(c.id), nullptr);
        EXPECT_EQ(notes(c.note), before);
        EXPECT_EQ(p->*c.index, 0);
        // Entry 1 ("Button_02") writes index 1, posts and closes.
        press(c.opener);
        picker = g().form<PickerForm>(c.id);
        ASSERT_NE(picker, nullptr);
        const size_t buttonSounds = sounds(2);
        press(picker->buttons()[1]);
        g().h().frames(1);
        EXPECT_EQ(p->*c.index, 1) << c.note;
        EXPECT_EQ(notes(c.note), before + 1);
        EXPECT_EQ(g().form<PickerForm>(c.id), nullptr);
        EXPECT_EQ(sounds(2) - buttonSounds, c.soundsOnChoice) << c.note;
        // The choice makes that tool the one that acts, and the one drawn large.
        EXPECT_EQ(f->selectedTool(), c.opener);
        EXPECT_FLOAT_EQ(c.opener->getScaleX(), 1.4f);
    }
    // The screen took the choices: the second stamp is the brush now, in picture mode.
    EXPECT_FALSE(f->lineMode());
    // The brush colour index chooses the colour of the brush.
    eng::NotificationCenter::getInstance()->postNotification("SetBrushColor");
    EXPECT_TRUE(f->lineMode());
    const eng::Color3B c = f->board()->graphics_sprite()->getColor();
    EXPECT_EQ(c, DrawForm::kBrushColors[1]);
    // The eraser: line mode, the eraser blend, nothing wiped.
    press(f->eraserButton());
    EXPECT_FLOAT_EQ(f->eraserButton()->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(f->brushesButton()->getScaleX(), 1.0f);
    EXPECT_EQ(f->board()->graphics_sprite()->getBlendFunc(), (eng::BlendFunc{0, 0x0303}));
    // A picker closed without a choice leaves the eraser erasing, and shown as the tool.
    for (const Case& c : cases) {
        press(c.opener);
        auto* picker = g().form<PickerForm>(c.id);
        ASSERT_NE(picker, nullptr) << c.note;
        press(eng::ui::Helper::seekWidgetByName(picker->getRootWidget(), "Button_close"));
        g().h().frames(30);
        EXPECT_EQ(f->selectedTool(), f->eraserButton()) << c.note;
        EXPECT_FLOAT_EQ(f->eraserButton()->getScaleX(), 1.4f) << c.note;
        EXPECT_FLOAT_EQ(c.opener->getScaleX(), 1.0f) << c.note;
        EXPECT_EQ(f->board()->graphics_sprite()->getBlendFunc(), (eng::BlendFunc{0, 0x0303})) << c.note;
    }

    // The sticker picker from idle: the same sticker twice puts it back at its place each time.
    press(f->returnButton());
    for (int round = 0; round < 2; ++round) {
        press(f->adornButton());
        auto* picker = g().form<PickerForm>(WINDOW_ADORN);
        ASSERT_NE(picker, nullptr);
        press(picker->buttons()[6]);
        g().h().frames(1);
        EXPECT_EQ(p->adornIndex, 6);
        EXPECT_EQ(f->adornImage()->getPosition(), eng::Vec2(-30, 300));
        f->adornImage()->setPosition(eng::Vec2(0, 0));
    }
    EXPECT_EQ(notes("SetAdornImg"), 2u);
}

TEST_F(DrawScreenTest, EveryDrawingActionAnswersWithASound) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    SoundManage* sound = SoundManage::getInstance();
    // The sticker picker opens with its sound.
    const size_t opens = sounds(SOUND_PICKER_OPEN);
    press(f->adornButton());
    g().h().frames(1);
    ASSERT_NE(g().form<PickerForm>(WINDOW_ADORN), nullptr);
    EXPECT_EQ(sounds(SOUND_PICKER_OPEN), opens + 1);
    press(eng::ui::Helper::seekWidgetByName(g().form<PickerForm>(WINDOW_ADORN)->getRootWidget(), "Button_close"));
    g().h().frames(1);

    press(f->drawButton());
    // A colour: the picker opens with a sound and the choice chimes.
    press(f->brushesButton());
    auto* brushes = g().form<PickerForm>(WINDOW_BRUSH);
    ASSERT_NE(brushes, nullptr);
    EXPECT_EQ(sounds(SOUND_PICKER_OPEN), opens + 2);
    press(brushes->buttons()[2]);
    g().h().frames(1);
    EXPECT_EQ(sounds(SOUND_PICK), 1u);
    // A stroke: the brush sound loops while the finger paints and stops when it lifts.
    const eng::Vec2 at = centre(f->adornImage()) + eng::Vec2(0, -120);
    g().h().down(at);
    g().h().frames(1);
    EXPECT_EQ(run_.count("sound", {"\"id\":" + std::to_string(SOUND_PAINT) + ",", "\"loop\":true"}), 1u);
    EXPECT_EQ(sound->keptEffectId, static_cast<int>(SOUND_PAINT));
    for (int i = 1; i <= 6; ++i) {
        g().h().move(at + eng::Vec2(15.0f * float(i), 0));
        g().h().frames(1);
    }
    g().h().up(at + eng::Vec2(90, 0));
    g().h().frames(1);
    EXPECT_EQ(sound->keptEffectId, -1) << "the brush sound outlives the stroke";
    EXPECT_EQ(f->board()->undoSteps(), 1u);
    // A stamp: each press of the pattern brush answers.
    press(f->pictureButton());
    auto* patterns = g().form<PickerForm>(WINDOW_PICTURE);
    ASSERT_NE(patterns, nullptr);
    press(patterns->buttons()[1]);
    g().h().frames(1);
    const size_t stamps = sounds(SOUND_STAMP);
    g().h().tap(at + eng::Vec2(0, 60));
    g().h().tap(at + eng::Vec2(40, 60));
    EXPECT_EQ(sounds(SOUND_STAMP), stamps + 2);
}

TEST_F(DrawScreenTest, ThePatientBlinksEveryTenSeconds) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->playerControl(), nullptr);
    ASSERT_NE(f->playerControl()->getArmature(), nullptr);
    int blinks = 0;
    for (int frame = 0; frame < 60 * 31; ++frame) {
        const int before = f->playerControl()->getExpression();
        g().h().frames(1);
        blinks += before != ROLE_EXPRESSION_CLOSE_EYE && f->playerControl()->getExpression() == ROLE_EXPRESSION_CLOSE_EYE;
    }
    EXPECT_EQ(blinks, 3);
}

TEST_F(DrawScreenTest, TheCameraFlashesOnceAndThePhotoLeavesTheControlsOut) {
    DrawForm* f = open();
    ASSERT_NE(f, nullptr);
    press(f->cameraButton());
    EXPECT_EQ(sounds(3), 1u);
    EXPECT_NE(f->getChildByTag(DrawForm::kFlashTag), nullptr);
    g().h().seconds(0.5);
    EXPECT_EQ(f->getChildByTag(DrawForm::kFlashTag), nullptr);
    EXPECT_TRUE(f->cameraButton()->isEnabled());
    // The picture: window-sized RGB565, with the buttons back afterwards.
    eng::RenderTexture* shot = f->getPictureRender();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixelFormat(), eng::PixelFormat::RGB565);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(shot->getContentSize(), eng::Size(float(int(win.width)), float(int(win.height))));
    EXPECT_TRUE(f->drawButton()->isVisible() && f->adornButton()->isVisible() && f->cameraButton()->isVisible());

    // While a photo screen is open the button only disables and enables itself again.
    struct PhotoStandIn : Form {
        PhotoStandIn() : Form(WINDOW_PHOTO) {}
    };
    auto* photo = new PhotoStandIn();
    ASSERT_TRUE(photo->init());
    photo->autorelease();
    Chomper::getInstance()->curScene->addChild(photo, -10);
    press(f->cameraButton());
    EXPECT_EQ(sounds(3), 1u);
    EXPECT_EQ(f->getChildByTag(DrawForm::kFlashTag), nullptr);
    EXPECT_TRUE(f->cameraButton()->isEnabled());
}

}  // namespace
