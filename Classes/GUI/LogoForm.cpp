#include "GUI/LogoForm.h"

#include "GUI/Navigator.h"
#include "GUI/DesignSize.h"
#include "GUI/ScreenSheets.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Orb/OrbJni.h"
#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"
#include "eng/ui/ImageView.h"

#include <rapidjson/document.h>

namespace {
constexpr const char* kLoadingSheet = "picture/background02.plist";
constexpr const char* kLoadAnimationFile = "Ani/LoadAnimation/LoadAnimation.ExportJson";
}  // namespace

LogoForm::LogoForm() : Form(WINDOW_LOGO), plistFiles(ScreenSheets::sharedSheets()) {}

bool LogoForm::init() {
    if (!Form::init()) return false;
    schedule([this](float dt) { updateLoading(dt); }, "updateLoading");
    return true;
}

void LogoForm::showLoading() {
    // The scene's sheets (its own, and the shared ones once set): taken from the worker.
    ScreenSheets::enterScene("LogoScene");
    if (!eng::SpriteFrameCache::getInstance()->isSheetLoaded(kLoadingSheet)) ENG_ASSERT_LINE();

    eng::Size win = eng::Director::getInstance()->getWinSize();
    auto* bg = eng::ui::ImageView::create("loading_bg.jpg", eng::ui::TextureResType::PLIST);
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    bg->setScale(SCALE_W, SCALE_H);
    addChild(bg, 0);

    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLoadAnimationFile);
    if (auto* loading = eng::Armature::create("LoadAnimation")) {
        loading->setPosition(win.width * 0.5f, win.height * 0.28f);
        addChild(loading, 2);
        loading->getAnimation()->play("Ani_loading");
    } else {
        ENG_ASSERT_LINE();
    }
}

void LogoForm::updateLoading(float) {
    const unsigned i = loadIndex;
    if (i == 0) showLoading();
    const size_t n = plistFiles.size();
    loadIndex = i + 1;
    if (i < n) {
        // A sheet that cannot be read is reported by the cache; loading goes on with the next.
        (void)eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistFiles[i]);
        return;
    }
    if (i == n) return;  // one idle frame after the last sheet
    Navigator& nav = navigator();
    if (nav.waitingScene() != SCENE_NONE) {
        // Shown while a later scene's data arrives: that scene follows once it is here.
        if (!OrbJni::getInstance()->isContentReady()) return;
        unschedule("updateLoading");
        nav.requestScene(nav.takeWaitingScene());
        return;
    }
    unschedule("updateLoading");
    EntityMgr::getInstance()->createPlayer();
    nav.requestScene(SCENE_HOME);
}
