/*
 * Covers the game screen with a loading picture and animation, then removes itself. During init
 * the host's banner is hidden and the layout is placed according to whether a native ad is ready;
 * a timer then calls updateComplete, which hides the ad and dismisses the form.
 */
#include "GUI/NativeAdForm.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "Orb/OrbJni.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
constexpr const char* kLoadAnimationFile = "Ani/LoadAnimation/LoadAnimation.ExportJson";
constexpr const char* kCompleteKey = "updateComplete";
}  // namespace

NativeAdForm::NativeAdForm() : Form(WINDOW_NATIVE_AD) {}

// The timer's callback captures a bare this, so it must not outlive the form.
NativeAdForm::~NativeAdForm() { unschedule(kCompleteKey); }

bool NativeAdForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_NativeAd.json");
    if (rootWidget) {
        addChild(rootWidget, 1);
    } else {
        ENG_ASSERT_LINE();
    }

    eng::Size win = eng::Director::getInstance()->getWinSize();
    auto* bg = eng::ui::ImageView::create("ui_loading_bg.png", eng::ui::TextureResType::PLIST);
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setScale(SCALE_W, SCALE_H);
    addChild(bg, 0);

    auto* host = OrbJni::getInstance();
    host->hideBannerAD();

    eng::ui::Widget* image = seek(rootWidget, "Image_1");
    if (host->HaveNativeAd()) {
        // Moves the picture 210 design units down before scaling, to make room for the ad.
        if (image) image->setPositionY((image->getPositionY() - 210.0f) * SCALE_H);
        runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([]() {
                                            OrbJni::getInstance()->ShowNativeAdForLoading();
                                        })));
    } else if (image) {
        image->setPositionY(image->getPositionY() * SCALE_H);
    }

    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLoadAnimationFile);
    if (auto* loading = eng::Armature::create("LoadAnimation")) {
        eng::Node* holder = image ? static_cast<eng::Node*>(image) : this;
        // The position is in the holder's coordinates: centred on the picture's width when there
        // is one, else on the screen's.
        loading->setPosition(image ? image->getContentSize().width / 2 : win.width / 2,
                             image ? -45.0f : win.height * 0.28f);
        holder->addChild(loading, 2);
        loading->getAnimation()->play("Ani_loading1");
    } else {
        ENG_ASSERT_LINE();
    }

    schedule([this](float dt) { updateComplete(dt); }, 5.0f, kCompleteKey);
    return true;
}

void NativeAdForm::updateComplete(float) {
    // The timer repeats until it is unscheduled; this makes it fire once.
    unschedule(kCompleteKey);
    // Called whether or not an ad was shown, and before the form goes.
    OrbJni::getInstance()->HideNativeAd();
    // The removal frees the form: keep it alive until this call returns.
    eng::RefPtr<NativeAdForm> self(this);
    navigator().dismiss(this);
}
