/*
 * Builds the card that closes a visit and carries out the choice made on it. init loads the
 * layout, plays the patient's laugh, makes room for a native ad when one is ready and starts the
 * entrance; the buttons spin in after a short wait, and the glow starts once the next button has
 * landed. Either button sets leaving_, so the first choice wins: one pops the card out and
 * rebuilds the treatment, the other asks the navigator for another scene. The destructor closes
 * the sheet layer that init may have opened.
 */
#include "GUI/Game/Finish/WellDoneForm.h"

#include <cstdio>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/Bone.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

constexpr float kGlowTurnSeconds = 5.0f;
constexpr float kButtonsDelay = 0.3f;
// Longer than kButtonsDelay, so the ad is placed 0.3 seconds after the buttons begin to spin in.
constexpr float kAdDelay = 0.6f;
// The patients' animation records: seven a patient, the laugh fifth.
constexpr int kRoleAniPerPatient = 7;
// Added to seven times the role id: patient 0 gets record 5, patient 2 gets 2 * 7 + 5 = 19.
constexpr int kRoleLaughAni = 5;
constexpr float kRoleScale = 0.42f;

// Read afresh on each call and may be null, so the callers test it.
Player* player() { return EntityMgr::getInstance()->player; }
}  // namespace

WellDoneForm::WellDoneForm() : Form(WINDOW_WELL_DONE) {}

WellDoneForm::~WellDoneForm() {
    // The name is filled only when init found sheets for the patient; an init that failed early
    // leaves nothing to close.
    if (!roleSheets_.empty()) ScreenSheets::close(roleSheets_);
    OrbJni::getInstance()->HideNativeAd();
    // init turns the key off when the card has a button, and nothing else in this class turns it
    // on again.
    if (Player* p = player()) p->backKeyEnabled = true;
}

bool WellDoneForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_WellDone.json");
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    addChild(rootWidget);
    // The dimmed backdrop covers the whole window, whatever its shape.
    rootWidget->setContentSize(eng::Director::getInstance()->getWinSize());

    bgImage_ = seek<eng::ui::ImageView>(rootWidget, "Image_bg");
    glowImage_ = seek<eng::ui::ImageView>(bgImage_, "Image_Guang");
    if (glowImage_) glowImage_->setVisible(false);
    title_ = seekWidget(bgImage_, "Image_title");
    eng::ui::Widget* title = title_;
    eng::ui::Widget* words = seekWidget(title, "Image_words");
    resetButton_ = seek<eng::ui::Button>(bgImage_, "Button_reset");
    nextButton_ = seek<eng::ui::Button>(bgImage_, "Button_next");
    if (resetButton_)
        resetButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onResetButtonClicked(s, t); });
    if (nextButton_)
        nextButton_->addTouchEventListener([this](eng::Ref* s, TouchType t) { onNextButtonClicked(s, t); });
    eng::ui::Widget* adPanel = seekWidget(rootWidget, "Panel_3");
    // The panel only lends its place and size to the native ad, so it stays hidden even when an ad
    // comes.
    if (adPanel) adPanel->setVisible(false);

    // The patient of this visit laughs on the card, out of the dental chair. Its sheets stay
    // resident while the card shows, whatever screen it opened over.
    if (Player* p = player()) {
        char screen[32], layer[64];
        // Role ids count from 0, the sheet names from 1 with two digits: id 0 gives
        // "PlayerControl01".
        std::snprintf(screen, sizeof screen, "PlayerControl%02d", p->curRoleId + 1);
        if (!ScreenSheets::sheetsOf(screen).empty()) {
            // The form's address makes the layer name its own, so closing it leaves the layer of
            // another card for the same patient open.
            std::snprintf(layer, sizeof layer, "welldone:%s@%p", screen, static_cast<void*>(this));
            roleSheets_ = layer;
            ScreenSheets::open(roleSheets_, screen);
        }
        eng::Node* holder = seekWidget(bgImage_, "Node_role");
        if (eng::Armature* role = playArmatureAt(holder, kRoleAniPerPatient * p->curRoleId + kRoleLaughAni)) {
            role->setScale(kRoleScale);
            for (eng::Bone* bone : role->getBones()) {
                const std::string& name = bone->getBoneName();
                // rfind from position 0 matches only at the start of the name: "armrest_left" is
                // hidden, "left_armrest" is not.
                if (name == "chair" || name.rfind("armrest", 0) == 0) bone->setVisible(false);
            }
        }
    }

    auto* host = OrbJni::getInstance();
    host->hideBannerAD();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (host->HaveNativeAd() && host->IsNativeWithPop()) {
        if (bgImage_) bgImage_->setPositionY(0.7f * win.height);
        if (bgImage_ && title && adPanel) {
            // The ad goes under the title and the buttons under the ad. With the title at 500 and
            // 100 high and a panel 200 high, the panel lands at 500 - 50 - 200 + 20 = 270; a
            // button 80 high then lands at 270 - 40 - 10 = 220.
            adPanel->setPositionY(title->getPositionY() - title->getContentSize().height * 0.5f -
                                  adPanel->getContentSize().height + 20);
            const float y = adPanel->getPositionY();
            if (resetButton_) resetButton_->setPositionY(y - resetButton_->getContentSize().height * 0.5f - 10);
            if (nextButton_) nextButton_->setPositionY(y - nextButton_->getContentSize().height * 0.5f - 10);
            // Worked out after the card has been moved and before its entrance starts, then copied
            // into the delayed call, so the animation does not shift the ad's place.
            const eng::Rect rect(bgImage_->convertToWorldSpace(adPanel->getPosition()), adPanel->getContentSize());
            runAction(eng::Sequence::create(eng::DelayTime::create(kAdDelay), eng::CallFunc::create([rect] {
                                                OrbJni::getInstance()->showNativeWithRect(rect, 0);
                                            })));
        }
    } else if (bgImage_) {
        bgImage_->setPositionY(bgImage_->getPositionY() * SCALE_H);
    }

    NodeElasticAppear(bgImage_);
    NodeElasticAppear(title, {}, 0.1f);
    NodeElasticAppear(words, {}, 0.2f);
    // The delayed call holds its own reference, so the form and the members it reads are still
    // there when it runs.
    eng::RefPtr<WellDoneForm> self(this);
    runAction(eng::Sequence::create(eng::DelayTime::create(kButtonsDelay), eng::CallFunc::create([self] {
                                        // Both buttons spin in together, over the same time.
                                        self->buttonsSpinning_ = self->resetButton_ != nullptr;
                                        self->RotateScaleIn(self->resetButton_, [s = self.get()] { s->buttonsSpinning_ = false; });
                                        self->RotateScaleIn(self->nextButton_, [s = self.get()] { s->showGlow(); });
                                        // Without a next button no spin-in would end in showGlow,
                                        // so the glow starts at once.
                                        if (!self->nextButton_) self->showGlow();
                                    })));
    celebrate();

    // The back key waits for an answer on the card; a card without either button leaves it on, so
    // the leave question still takes the player on.
    if (Player* p = player(); p && (resetButton_ || nextButton_)) p->backKeyEnabled = false;
    return true;
}

// One full turn takes five seconds, 72 degrees a second, and repeats for as long as the image runs
// its actions.
void WellDoneForm::showGlow() {
    if (!glowImage_) return;
    glowImage_->setVisible(true);
    glowImage_->runAction(eng::RepeatForever::create(eng::RotateBy::create(kGlowTurnSeconds, 360)));
}

void WellDoneForm::celebrate() {
    SoundManage::getInstance()->playSound(SOUND_MENU_COMPLETE);
    // The stars start at the title, or at the card when the layout has no title.
    playParticlesAt(title_ ? static_cast<eng::Node*>(title_) : bgImage_, "Particles/effect_start_star.plist", 5, kCelebrationTag);
}

void WellDoneForm::onResetButtonClicked(eng::Ref* sender, TouchType type) {
    // leaving_ is tested first, so after a choice further touches get no press feedback either.
    if (leaving_ || !pressFeedback(sender, type, true)) return;
    leaving_ = true;
    eng::RefPtr<WellDoneForm> self(this);
    NodeElasticDisAppear(bgImage_, [self] { self->restartTreatment(); });
    if (!bgImage_) restartTreatment();
}

void WellDoneForm::restartTreatment() {
    // Keeps this form alive to the end: step 2 removes it.
    eng::RefPtr<WellDoneForm> self(this);
    Navigator& nav = navigator();
    for (WINDOW_ID id : {WINDOW_DRAW, WINDOW_GAME, WINDOW_PHOTO}) nav.dismiss(UIManager::getInstance()->findForm(id));
    nav.dismiss(this);
    if (Player* p = player()) {
        // The old targets are released before new ones are made, and the game screen is asked for
        // last, when the old screens are dismissed and the data is fresh.
        p->releaseMonsterList();
        if (p->monsterList) p->monsterList->initMonsterList();
        p->initUseArr();
    }
    // The destructor hides the ad too, but it cannot run while self holds the form, and the new
    // game screen comes before that.
    OrbJni::getInstance()->HideNativeAd();
    nav.present(UIFactory::getInstance()->showGameForm());
}

void WellDoneForm::onNextButtonClicked(eng::Ref* sender, TouchType type) {
    if (leaving_ || !pressFeedback(sender, type, true)) return;
    leaving_ = true;
    navigator().requestScene(SCENE_SELECT);
}

bool WellDoneForm::isReady() const { return resetButton_ && nextButton_ && !buttonsSpinning_ && !leaving_; }

// Starts with a key, so the caller must have an object open.
void WellDoneForm::writeState(StateJson& w) const {
    w.Key("wellDone");
    w.StartObject();
    statejson::put(w, "ready", isReady());
    w.EndObject();
}
