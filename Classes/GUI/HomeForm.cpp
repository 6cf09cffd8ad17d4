/*
 * Builds the title screen in init() and then waits for touches, which arrive by two routes.
 * Buttons go through pressFeedback() to their handlers, and share, rate and parents go on to
 * GrownUpGate before anything opens. The start sign is a skeleton, not a button: a screen-wide
 * listener tests touches against startPolygon, which init() copies from the posed skeleton, and a
 * hit plays the sign's animation, whose end asks for SCENE_SELECT. Emptying startPolygon is what
 * retires the sign for the hit test, startSignCentre() and writeState() alike.
 */
#include "GUI/HomeForm.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "GUI/GrownUpGate.h"
#include "GUI/ParentsForm.h"
#include "Entity/EntityMgr.h"
#include "Entity/SoundManage.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/EventListener.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/Skeleton.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;

// Where the layout puts the start sign's panel (640 x 960 units).
const eng::Vec2 kStartSignAt(320, 235);

eng::Skeleton* makeSkeleton(const char* json, const char* atlas) {
    eng::Skeleton* s = eng::Skeleton::createWithJsonFile(json, atlas, 1.0f);
    if (!s) ENG_ASSERT_LINE();
    return s;
}
}  // namespace

HomeForm::HomeForm() : Form(WINDOW_HOME) {}

HomeForm::~HomeForm() { OrbJni::getInstance()->hideOptAD(); }

bool HomeForm::init() {
    if (!Form::init()) return false;
    auto* host = OrbJni::getInstance();

    if (!loadScreen("home_bg.png", "UI_Home.json")) return false;
    host->showBannerAD();

    startButton = seek<eng::ui::Button>(rootWidget, "Button_start");
    if (startButton) {
        startButton->setVisible(false);
        rescaleToScreen(startButton);
    }

    eng::ui::Widget* startPanel = seekWidget(rootWidget, "Panel_start");
    rescaleToScreen(startPanel);
    startSkeleton = makeSkeleton("spine/start.json", "spine/start.atlas");
    if (startSkeleton) {
        startSkeleton->setAnimation(0, "chuxian", false);
        // Without its panel the sign still shows, on the layout's root at the sign's usual place.
        if (!attach(startPanel, startSkeleton, rootWidget))
            startSkeleton->setPosition(kStartSignAt.x * SCALE_W, kStartSignAt.y * SCALE_H);
        startSkeleton->addAnimation(0, "xunhuan", true, 0);
        // Applies the first frame of "chuxian" now, because the bounds are read before the sign
        // has been drawn once. The polygon is a copy in the skeleton's own space and is not taken
        // again, so the tap area keeps this shape while the animations move the sign.
        startSkeleton->update(0);
        startBounds = std::make_unique<eng::SkeletonBounds>();
        startBounds->update(*startSkeleton, true);
        if (const auto* polygon = startBounds->getPolygon("collision", "collision")) startPolygon = *polygon;
        if (startPolygon.empty()) ENG_ASSERT_LINE();
    }

    eng::ui::Widget* personPanel = seekWidget(rootWidget, "Panel_Person");
    rescaleToScreen(personPanel);
    if (auto* cover = makeSkeleton("spine/fengmian.json", "spine/fengmian.atlas")) {
        cover->setAnimation(0, "animation", true);
        if (personPanel) personPanel->addChild(cover);
    }

    eng::ui::Widget* logoPanel = seekWidget(rootWidget, "Panel_logo");
    rescaleToScreen(logoPanel);
    if (auto* logo = makeSkeleton("spine/logo.json", "spine/logo.atlas")) {
        logo->setAnimation(0, "chuxina", false);
        logo->addAnimation(0, "xunhuan", true, 0);
        if (logoPanel) logoPanel->addChild(logo);
    }

    // Rescales the widget as well as binding it, so callers must not rescale it again. A missing
    // widget is skipped here, but callers still test it before setVisible().
    auto bind = [this](eng::ui::Widget* w, void (HomeForm::*handler)(eng::Ref*, TouchType)) {
        if (!w) return;
        rescaleToScreen(w);
        w->addTouchEventListener([this, handler](eng::Ref* s, TouchType t) { (this->*handler)(s, t); });
    };
    // Rating and sharing need the host's store; without one the buttons have nothing to open.
    const bool store = host->hasStore();
    eng::ui::Widget* share = seekWidget(rootWidget, "Button_share");
    bind(share, &HomeForm::onShareButtonClicked);
    if (share) share->setVisible(store);
    // Each button shows the present state, not what a tap does: with sound on, Button_music_on is
    // visible and tapping it turns the sound off.
    const bool soundOn = SoundManage::getInstance()->isSoundOn();
    musicOnButton = seek<eng::ui::Button>(rootWidget, "Button_music_on");
    bind(musicOnButton, &HomeForm::onMusicOnButtonClicked);
    if (musicOnButton) musicOnButton->setVisible(soundOn);
    musicOffButton = seek<eng::ui::Button>(rootWidget, "Button_music_off");
    bind(musicOffButton, &HomeForm::onMusicOffButtonClicked);
    if (musicOffButton) musicOffButton->setVisible(!soundOn);
    bind(seekWidget(rootWidget, "Button_parents"), &HomeForm::onParentsButtonClicked);
    eng::ui::Widget* rate = seekWidget(rootWidget, "Button_rate");
    bind(rate, &HomeForm::onRateButtonClicked);
    if (rate) rate->setVisible(store);

    adIconImage = seek<eng::ui::ImageView>(rootWidget, "Image_4");
    if (adIconImage) {
        rescaleToScreen(adIconImage);
        // The image stays hidden and only marks the place and size that updateicon() hands to the
        // host.
        adIconImage->setVisible(false);
    }

    EntityMgr::getInstance();
    SoundManage::getInstance()->playMusic(SOUND_BG);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    // onTouchBeginListener() accepts touches all over the screen, so swallowing them would keep
    // them from listeners further down the line.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBeginListener(t, e); };
    // Without the panel the screen-wide listener hangs on the form itself.
    eng::Node* touchOwner = seekWidget(rootWidget, "Panel_touch");
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchOwner ? touchOwner : this);

    host->showOnLoadAd();
    // A single check after half a second: if the host cannot show the icon at that moment, this
    // schedule does not ask again.
    scheduleOnce([this](float dt) { updateicon(dt); }, 0.5f, "updateicon");
    return true;
}

// Sharing, rating and the parents' page wait behind the grown-up gate.
void HomeForm::onShareButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    // The callback holds a bare this, so the form is also passed as owner: the gate then drops the
    // callback if the form has gone before the answer.
    GrownUpGate::ask([this] { onShareButtonCallback(0); }, this);
}

void HomeForm::onRateButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    GrownUpGate::ask([this] { onRateButtonCallback(0); }, this);
}

void HomeForm::onMusicOnButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton) musicOffButton->setVisible(true);
    if (musicOnButton) musicOnButton->setVisible(false);
    SoundManage::getInstance()->setSoundOn(false);
}

void HomeForm::onMusicOffButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    if (musicOffButton) musicOffButton->setVisible(false);
    if (musicOnButton) musicOnButton->setVisible(true);
    SoundManage::getInstance()->setSoundOn(true);
}

void HomeForm::onParentsButtonClicked(eng::Ref* sender, TouchType type) {
    if (!pressFeedback(sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON);
    GrownUpGate::ask([this] { ParentsForm::show([this] { showSoundSwitch(); }); }, this);
}

// Reads the setting instead of flipping the buttons, so it is right after any number of changes,
// or none.
void HomeForm::showSoundSwitch() {
    const bool on = SoundManage::getInstance()->isSoundOn();
    if (musicOnButton) musicOnButton->setVisible(on);
    if (musicOffButton) musicOffButton->setVisible(!on);
}

void HomeForm::onShareButtonCallback(float) { OrbJni::getInstance()->share(); }

void HomeForm::onRateButtonCallback(float) { OrbJni::getInstance()->comment(); }

void HomeForm::updateicon(float) {
    auto* host = OrbJni::getInstance();
    if (!adIconImage || !host->CanShowOptAD()) return;
    const eng::Vec2& p = adIconImage->getPosition();
    const eng::Size& s = adIconImage->getCustomSize();
    host->showOptAD(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s.width),
                    static_cast<int>(s.height));
}

// The touch is converted into the skeleton's space, where the polygon lives, so the panel's place
// and screen scaling need no separate sums.
bool HomeForm::onTouchBeginListener(eng::Touch* touch, eng::Event*) {
    if (started || !startSkeleton || startPolygon.empty()) return true;
    eng::Vec2 local = startSkeleton->convertToNodeSpace(touch->getStartLocation());
    if (!eng::Skeleton::polygonContainsPoint(startPolygon, local)) return true;

    if (auto* stars = eng::ParticleSystem::create("Particles/effect_start_star.plist")) {
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(0, 0);
        startSkeleton->addChild(stars, 3);
    } else {
        ENG_ASSERT_LINE();
    }
    eng::Skeleton* sign = startSkeleton;
    if (!sign->setAnimation(0, "start", false)) {
        // Without its start animation the sign would never finish: go on at once instead.
        ENG_ASSERT_LINE();
        navigator().requestScene(SCENE_SELECT);
        SoundManage::getInstance()->playSound(SOUND_BUTTON);
    } else {
        // A completion counts only on track 0 while "start" is the current animation, so a late
        // report from "chuxian" or "xunhuan" does not change the scene.
        sign->setCompleteListener([sign, done = false](eng::TrackEntry* entry) mutable {
            if (done || !entry || entry->getTrackIndex() != 0) return;
            eng::TrackEntry* current = sign->getCurrent(0);
            if (!current || current->getAnimationName() != "start") return;
            done = true;  // the scene is asked for once, however often the end is reported
            navigator().requestScene(SCENE_SELECT);
            SoundManage::getInstance()->playSound(SOUND_BUTTON);
        });
    }
    // Reached on both paths above, so a sign without its animation is retired too and a second tap
    // cannot ask for the scene again.
    startBounds.reset();
    startPolygon.clear();
    started = true;
    return true;
}

// The plain average of the corners, which needs the empty check first because it divides by their
// number: corners (0,0), (4,0), (4,2) and (0,2) add up to (8,4), and a quarter of that is (2,1).
std::optional<eng::Vec2> HomeForm::startSignCentre() const {
    if (!startSkeleton || startPolygon.empty()) return std::nullopt;
    eng::Vec2 c;
    for (const eng::Vec2& p : startPolygon) c = c + p;
    return startSkeleton->convertToWorldSpace(c * (1.0f / float(startPolygon.size())));
}

void HomeForm::writeState(StateJson& w) const {
    w.Key("home");
    w.StartObject();
    // Tests the polygon rather than the started flag, so this is also true when the sign or its
    // collision box is missing and nobody tapped. The "start" point is written exactly when this
    // is false.
    statejson::put(w, "started", startPolygon.empty());
    if (auto c = startSignCentre()) statejson::putPoint(w, "start", *c);
    w.EndObject();
}
