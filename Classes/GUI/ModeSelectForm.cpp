/*
 * Builds the mode wheel screen and runs a spin from tap to result. A tap on start reaches
 * spinProcess, which draws two random numbers, has spinFor turn them into a stop, stores that mode
 * in the form and the player, and only then sets the wheel turning, so the animation acts out a
 * result already decided. When the wheel stops, MoveSelectedImg marks the chosen picture, and half
 * a second later gotoGameScene shows next and frees start. The start button's touch flag doubles
 * as the record that a spin is running.
 */
#include "GUI/ModeSelectForm.h"

#include <algorithm>
#include <cmath>

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "GUI/ScreenSheets.h"
#include "Entity/AniIds.h"
#include "Entity/EntityMgr.h"
#include "Entity/ModeList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/SoundManage.h"
#include "Orb/OrbJni.h"
#include "eng/ActionEase.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/Random.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr int kStartDecorationTag = 110;
constexpr int kSelectedParticlesTag = 100015;

// Skips a null node, so a widget absent from the layout does not stop init.
void moveBy(eng::Node* node, const eng::Vec2& delta) {
    if (node) node->setPosition(node->getPosition() + delta);
}

// Null while there is no player or the player has no mode list; callers test for it and go on
// without modes.
const ModeList* modeList() {
    Player* p = EntityMgr::getInstance()->player;
    return p ? p->modeList.get() : nullptr;
}

// A platform random integer (31 bits) times 2^-31: uniform in [0, 1).
float uniform01() { return static_cast<float>(eng::random().next() >> 1) * (1.0f / 2147483648.0f); }

}  // namespace

ModeSelectForm::ModeSelectForm() : Form(WINDOW_MODE_SELECT) { setKeyboardEnabled(false); }

// Splits the turn into k sectors, which decide the mode, and j whole turns, which just lengthen
// the spin. Turning by k sectors brings up the entry k places back from index 0, hence (n - k) %
// n, where the remainder turns n into 0 when k is 0. With u1 = 0.5, u2 = 0.3 and 4 stops, k and j
// are both 1: mode 3, 90 + 360 + 720 = 1170 degrees, 3.25 seconds.
ModeSelectForm::Spin ModeSelectForm::spinFor(float u1, float u2, int stops) {
    // An empty table counts as one stop, which avoids dividing by zero and yields mode 0.
    const int n = std::max(stops, 1);
    // Clamped so a value at the top of the range cannot pick a stop past the last.
    const int k = std::min(static_cast<int>(u2 * static_cast<float>(n)), n - 1);
    const int j = std::min(static_cast<int>(u1 * 3.0f), 2);
    const float a = static_cast<float>(k * 360) / static_cast<float>(n) + static_cast<float>(j * 360);
    // At least two turns, at one turn a second: from 2 to just under 5 seconds.
    return Spin{(n - k) % n, a + 720.0f, (a + 720.0f) / 360.0f};
}

// Matches by id, since selectedMode holds a mode's id and not its index in the table.
eng::ui::ImageView* ModeSelectForm::selectedImage() const {
    const ModeList* modes = modeList();
    for (size_t i = 0; modes && i < modeImages.size(); ++i) {
        const Mode* m = modes->modeAt(static_cast<int>(i));
        if (m && m->id == selectedMode) return modeImages[i];
    }
    return nullptr;
}

bool ModeSelectForm::init() {
    if (!Form::init()) return false;

    if (!loadScreen("select_bg.png", "UI_Mode_Select.json")) return false;

    if (eng::ui::Widget* back = seekWidget(rootWidget, "Button_back")) {
        back->addTouchEventListener([this](eng::Ref* s, TouchType t) { onBackButtonClicked(s, t); });
        rescaleToScreen(back);
    }

    nextButton = seek<eng::ui::Button>(rootWidget, "Button_next");
    if (nextButton) {
        nextButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onNextButtonClicked(s, t); });
        rescaleToScreen(nextButton);
        nextButton->setVisible(false);
        playArmatureAt(nextButton, ani::kNextDecoration, 2, -1);
    }

    // How far the rescale moves the wheel. The start button, frame, base and pointer are shifted
    // by the same amount, so the group keeps its arrangement.
    eng::Vec2 delta;
    wheel = seek<eng::ui::ImageView>(rootWidget, "Image_zhuanpan");
    if (wheel) {
        const eng::Vec2 p0 = wheel->getPosition();
        rescaleToScreen(wheel);
        delta = wheel->getPosition() - p0;
    }

    startButton = seek<eng::ui::Button>(rootWidget, "Button_start");
    if (startButton) {
        moveBy(startButton, delta);
        startButton->addTouchEventListener([this](eng::Ref* s, TouchType t) { onStartButtonClicked(s, t); });
        startButton->setScale(0);
        // The pop-in lasts 0.66 seconds and the decoration is added after it. The callback holds a
        // reference, so the form cannot be freed while the callback still waits to run.
        startButton->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.16f, 1.2f), eng::ScaleTo::create(0.23f, 0.9f), eng::ScaleTo::create(0.27f, 1.0f),
             eng::CallFunc::create([self = eng::RefPtr<ModeSelectForm>(this)]() { self->decorateStartButton(); })}));
    }

    // Each treatment's picture on the wheel, in the table's order.
    if (const ModeList* modes = modeList()) {
        for (int i = 0; i < static_cast<int>(modes->size()); ++i) {
            const Mode* m = modes->modeAt(i);
            // A mode without a picture still adds a null, so that modeImages[i] belongs to
            // modeAt(i), as selectedImage expects.
            modeImages.push_back(m->wheel.empty() ? nullptr : seek<eng::ui::ImageView>(wheel, m->wheel.c_str()));
        }
    }

    eng::ui::Widget* frame = seekWidget(rootWidget, "Image_select");
    moveBy(frame, delta);
    if (auto* roleImage = seek<eng::ui::ImageView>(frame, "Image_role")) {
        Player* player = EntityMgr::getInstance()->player;
        Role* role = player ? player->getCurrRole() : nullptr;
        if (role) {
            roleImage->loadTexture(role->modeSelectImg, eng::ui::TextureResType::PLIST);
        } else {
            ENG_ASSERT_LINE();
        }
    }
    moveBy(seekWidget(rootWidget, "Image_dizuo"), delta);
    // The pointer stays over the top of the wheel on every screen shape.
    moveBy(seekWidget(rootWidget, "Image_zhizhen"), delta);

    SoundManage::getInstance()->playMusic(SOUND_BG);
    return true;
}

void ModeSelectForm::decorateStartButton() {
    // A spin that began during the pop-in takes the decoration off; it comes back when the wheel stops.
    if (!startButton || !startButton->isTouchEnabled()) return;
    // Removed first, so that repeated calls leave one decoration and not a stack of them.
    startButton->removeChildByTag(kStartDecorationTag);
    playArmatureAt(startButton, ani::kStartDecoration, 1, kStartDecorationTag);
}

void ModeSelectForm::onBackButtonClicked(eng::Ref* sender, TouchType type) {
    if (pressFeedback(sender, type, true)) navigator().requestScene(SCENE_SELECT);
}

void ModeSelectForm::onStartButtonClicked(eng::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !startButton) return;
    // Must run before spinProcess: that call changes selectedMode, and selectedImage would then no
    // longer find the previous winner's picture.
    if (eng::Node* m = selectedImage()) m->removeChildByTag(kSelectedParticlesTag);
    startButton->runAction(eng::Sequence::create(eng::ScaleTo::create(0.04f, 0.8f), eng::ScaleTo::create(0.16f, 1.2f),
                                                 eng::ScaleTo::create(0.23f, 1.0f)));
    spinProcess();
}

void ModeSelectForm::onNextButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type, true)) return;
    if (nextButton) nextButton->setTouchEnabled(false);
    navigator().requestScene(SCENE_GAME);
}

void ModeSelectForm::spinProcess() {
    if (startButton) {
        startButton->removeChildByTag(kStartDecorationTag);
        playParticlesAt(startButton, "Particles/effect_start_chufa.plist");
        // isSpinning reads this flag; gotoGameScene sets it back when the spin is over.
        startButton->setTouchEnabled(false);
    }
    const float u1 = uniform01();
    const float u2 = uniform01();
    const ModeList* modes = modeList();
    const Spin spin = spinFor(u1, u2, modes ? static_cast<int>(modes->size()) : 0);
    const Mode* chosen = modes ? modes->modeAt(spin.mode) : nullptr;
    selectedMode = chosen ? chosen->id : spin.mode;
    if (Player* player = EntityMgr::getInstance()->player) player->curModeId = selectedMode;
    // The wheel turns for seconds: the chosen mode's pictures are decoded meanwhile.
    if (chosen && !chosen->sheets.empty()) ScreenSheets::ahead(ScreenSheets::kScene, {chosen->sheets});

    if (wheel) {
        // spinFor measures its angle from the wheel's rest position, so what the last spin left
        // behind is cleared first; otherwise the picture under the pointer would not match the
        // stored mode.
        wheel->stopAllActions();
        wheel->setRotation(0);
        // The slow-down is exactly one whole turn, so it does not change the stop. A spin of 1170
        // degrees ends at 1530 after 3.25 + 1.7 = 4.95 seconds.
        wheel->runAction(eng::Sequence::create(
            {eng::RotateBy::create(spin.seconds, spin.degrees),
             eng::EaseOut::create(eng::RotateBy::create(1.7f, 360.0f), 1.2f),
             doneAction([this] { MoveSelectedImg(); }), eng::DelayTime::create(0.5f),
             doneAction([this] { gotoGameScene(); })}));
    } else {
        // Without the wheel there is nothing to watch: the result is shown at once.
        MoveSelectedImg();
        gotoGameScene();
    }
    SoundManage::getInstance()->playSound(SOUND_ZHUANPAN, true, false);
}

void ModeSelectForm::MoveSelectedImg() {
    // Drops the whole turns without a visible jump: 1530 becomes 90.
    if (wheel) wheel->setRotation(std::fmod(wheel->getRotation(), 360.0f));
    if (eng::Node* m = selectedImage()) {
        m->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 0.8f), eng::ScaleTo::create(0.3f, 0.7f),
                                            eng::DelayTime::create(0.3f), eng::ScaleTo::create(0.3f, 0.8f),
                                            eng::ScaleTo::create(0.3f, 0.7f)}));
        m->removeChildByTag(kSelectedParticlesTag);
        playParticlesAt(m, "Particles/effect_xuanzhong.plist", 0, kSelectedParticlesTag);
        // The landing is cheered: a burst on the chosen treatment.
        playParticlesAt(m, "Particles/effect_start_chufa.plist");
    }
    SoundManage::getInstance()->stopSound(SOUND_ZHUANPAN);
    SoundManage::getInstance()->playSound(SOUND_HUANHU);
}

// Changes no scene itself: it ends the spin, and the game scene is requested later by
// onNextButtonClicked.
void ModeSelectForm::gotoGameScene() {
    if (nextButton) nextButton->setVisible(true);
    // Must come before decorateStartButton, which does nothing while the button takes no touches.
    if (startButton) startButton->setTouchEnabled(true);
    decorateStartButton();
}

// Turning off the start button's touch for some other reason would also read as a spin.
bool ModeSelectForm::isSpinning() const { return startButton && !startButton->isTouchEnabled(); }

bool ModeSelectForm::isNextShown() const { return nextButton && nextButton->isVisible(); }

void ModeSelectForm::writeState(StateJson& w) const {
    w.Key("wheel");
    w.StartObject();
    statejson::put(w, "selectedMode", selectedMode);
    statejson::put(w, "spinning", isSpinning());
    statejson::put(w, "next", isNextShown());
    w.EndObject();
}
