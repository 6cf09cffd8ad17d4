// The six patients drawn by the GL renderer in every expression, on the room where the game screen
// seats them: every part loads without an error line, the eyes sit above the mouth close-up, the
// pupils show where the finger pulls them, and a sheet per patient is written for people to look
// at (patient-preview/patient_N.png in the test's working directory), with the game screen's mouth
// close-up over the face when its pictures are in the tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "eng/ArmatureDataManager.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Platform.h"
#include "eng/Renderer.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"
#include "support/Patient.h"

namespace {

using testsupport::PatientTest;

// Ten cells of 640 by 960 design units, five by two, at half a pixel per unit.
constexpr int kCols = 5, kRows = 2;
constexpr float kCellW = 640, kCellH = 960;

class PatientArt : public PatientTest {
protected:
    // Pictures uploaded to another GL context cannot be drawn in this one: start and end without any.
    static void dropPictures() {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::ArmatureDataManager::getInstance()->removeAll();
        eng::TextureCache::getInstance()->removeAllTextures();
    }
    bool makeView() override {
        dropPictures();
        surface_ = eng::platform::createHeadlessSurface(int(kCols * kCellW / 2), int(kRows * kCellH / 2));
        if (!surface_) return false;  // no EGL surfaceless (Mesa) here
        eng::Director* d = eng::Director::getInstance();
        d->setContentScaleFactor(2);
        d->setOpenGLView(surface_->view());
        d->setRenderer(surface_->renderer());
        surface_->view()->setDesignResolutionSize(kCols * kCellW, kRows * kCellH, eng::ResolutionPolicy::SHOW_ALL);
        return true;
    }
    void TearDown() override {
        PatientTest::TearDown();
        eng::Director::getInstance()->setRenderer(nullptr);
        dropPictures();
        surface_.reset();
    }
    // The patient of cell i, seated where the game screen seats it: at the centre of its room.
    PlayerControl* seat(int role, int cell) {
        float x = kCellW * (cell % kCols + 0.5f), y = kCellH * (kRows - cell / kCols - 0.5f);
        if (eng::Sprite* room = eng::Sprite::createWithSpriteFrameName("room_out_bg.jpg")) {
            room->setPosition(x, y);
            scene_->addChild(room, -2);
        }
        PlayerControl* p = patient(role);
        if (p) p->setPosition(x, y);
        // With the game screen's mouth pictures in the tree, the lit close-up lies over the face
        // (not on the mouth opening and the waiting patient, which the lamp has not lit yet).
        char sheet[64];
        std::snprintf(sheet, sizeof(sheet), "picture/game_zui%02d.plist", role + 1);
        if (cell != 7 && cell != 9 && eng::FileUtils::getInstance()->isFileExist(sheet) &&
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            if (eng::Sprite* mouth = eng::Sprite::createWithSpriteFrameName("zui_0" + std::to_string(role + 1) + ".png")) {
                mouth->setPosition(x, y - 54);
                scene_->addChild(mouth, 1);
            }
        }
        return p;
    }
    void read() { ASSERT_TRUE(surface_->readPixels(px_, w_, h_)); }
    // The shown colour at a design point of cell i, relative to the patient (y up).
    eng::Color4B at(int cell, float dx, float dy) const {
        float x = kCellW * (cell % kCols + 0.5f) + dx, y = kCellH * (kRows - cell / kCols - 0.5f) + dy;
        int px = int(x / 2), py = int((kRows * kCellH - y) / 2);
        const uint8_t* p = &px_[(size_t(py) * size_t(w_) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool isInk(eng::Color4B c) { return c.r < 110 && c.g < 100 && c.b < 120; }

    std::unique_ptr<eng::platform::Surface> surface_;
    std::vector<uint8_t> px_;
    int w_ = 0, h_ = 0;
};

TEST_F(PatientArt, EveryPatientInEveryExpression) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picture/room.plist"));
    auto out = std::filesystem::current_path() / "patient-preview";
    std::filesystem::create_directories(out);
    // Where the pupils sit, relative to the patient: above the top of the mouth close-up.
    const float eyeX = 92, eyeY = 218;
    for (int role = 0; role < 6; ++role) {
        std::vector<PlayerControl*> cells;
        for (int c = 0; c < kCols * kRows; ++c) {
            cells.push_back(seat(role, c));
            ASSERT_TRUE(cells.back() && cells.back()->getArmature()) << role;
        }
        // Cells 0-5 the resting face and the reactions, 6 the blink, 7 the mouth opening under the
        // lamp, 8 the resting face with the eyes pulled to the upper right, 9 waiting in the chair.
        for (int e = 0; e <= 5; ++e) cells[e]->runRoleAnimation(ERoleExpression(e));
        cells[7]->playAnim("ani_normal_02");
        cells[8]->runRoleAnimation(ROLE_EXPRESSION_NORMAL);
        cells[8]->moveRoleEye({float(kCols * kCellW), float(kRows * kCellH)});
        cells[9]->playAnim("ani_normal_01");
        frames(40);
        cells[6]->runRoleAnimation(ROLE_EXPRESSION_CLOSE_EYE);
        frames(8);
        read();
        ASSERT_FALSE(HasFatalFailure());
        eng::Image im;
        ASSERT_TRUE(im.initWithRawData(px_.data(), w_, h_, false));
        EXPECT_TRUE(im.saveToPNG((out / ("patient_" + std::to_string(role + 1) + ".png")).string()));

        // Resting: both pupils are ink at the eye centres, the whites white just inside their edge.
        for (float sx : {-1.f, 1.f}) {
            EXPECT_TRUE(isInk(at(0, sx * eyeX, eyeY))) << "patient " << role << " pupil " << sx;
            eng::Color4B white = at(0, sx * eyeX - 30, eyeY);
            EXPECT_GT(white.r + white.g + white.b, 3 * 235) << "patient " << role << " eye white " << sx;
            // The blink closes the eyes: no pupil at the centre.
            EXPECT_FALSE(isInk(at(6, sx * eyeX, eyeY))) << "patient " << role << " blink " << sx;
            // Pulled to the upper right, the pupils' left edge has moved off the eye's left side.
            EXPECT_FALSE(isInk(at(0, sx * eyeX + 25, eyeY + 4))) << "patient " << role << " pupil " << sx;
            EXPECT_TRUE(isInk(at(8, sx * eyeX + 25, eyeY + 4))) << "patient " << role << " moved pupil " << sx;
        }
        for (PlayerControl* p : cells) p->removeFromParent();
        scene_->removeAllChildren();
    }
    EXPECT_EQ(logs_.size(), 0u) << (logs_.empty() ? "" : logs_.front());
}

TEST_F(PatientArt, APatientCostsTwoDrawCalls) {
    // The chair's sheet, then the patient's own: every expression keeps to those two.
    for (int role = 0; role < 6; ++role) {
        PlayerControl* p = patient(role);
        ASSERT_TRUE(p && p->getArmature());
        p->setPosition(320, 480);
        for (int e = 0; e < ROLE_EXPRESSION_COUNT; ++e) {
            p->runRoleAnimation(ERoleExpression(e));
            frames(20);
            EXPECT_EQ(surface_->renderer()->getStats().drawCalls, 2u) << "patient " << role << " expression " << e;
        }
        p->removeFromParent();
    }
}

}  // namespace
