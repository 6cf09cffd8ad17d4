// Drives the whole game in-process through the run harness on the build's runtime assets, for the
// front-end screens: boot with a seed, a data directory and host answers, run until a scene, read
// the trace and the live forms.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/ui/Timeline.h"
#include "headless/Harness.h"
#include "support/GameReset.h"

namespace fronttest {

inline std::string sourceDir() {
    if (const char* s = std::getenv("MOLAROO_SOURCE_DIR"); s && *s) return s;
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/front/"));
}
inline std::string assetDir() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    return sourceDir() + "/build/dev/assets";
}
// Small stand-ins used only where the runtime tree lacks a file (searched last).
inline std::string fallbackDir() { return sourceDir() + "/tests/front/fixtures/fallback/"; }

// The game, with an optional directory searched before the assets (a test's own config files) and
// the stand-ins searched after them.
class FrontApp : public AppDelegate {
public:
    explicit FrontApp(std::string front = "") : front_(std::move(front)) {}
    bool applicationDidFinishLaunching() override {
        auto* files = eng::FileUtils::getInstance();
        if (!front_.empty()) files->addSearchPath(front_, true);
        bool ok = AppDelegate::applicationDidFinishLaunching();
        files->addSearchPath(fallbackDir());
        return ok;
    }

private:
    std::string front_;
};

using testsupport::freshProcess;

struct Game {
    std::unique_ptr<runner::Harness> harness;

    runner::Harness& h() { return *harness; }
    int scene() const { return Chomper::getInstance()->curSceneId; }
    template <class T>
    T* form(WINDOW_ID id) const {
        return dynamic_cast<T*>(UIManager::getInstance()->findForm(id));
    }
    // Runs frames until the scene of id is the running one (its forms made), at most maxFrames.
    bool until(int id, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (scene() == id && eng::Director::getInstance()->getRunningScene() == Chomper::getInstance()->curScene)
                return true;
            harness->frames(1);
        }
        return false;
    }
    // Trace lines of one kind that contain every needle.
    size_t count(const char* ev, std::initializer_list<std::string> needles = {}) const {
        size_t n = 0;
        for (const auto& line : harness->traceOf(ev)) {
            bool all = true;
            for (const auto& s : needles) all = all && line.find(s) != std::string::npos;
            n += all;
        }
        return n;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : harness->traceOf("log"))
            if (l.find("\"prio\":\"error\"") != std::string::npos) out.push_back(l.substr(l.find("\"msg\"")));
        return out;
    }
};

class FrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() /
                ("molaroo_front_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        run_.harness.reset();
        freshProcess();
        std::filesystem::remove_all(data_);
    }

    // Boots the game (a fresh process each time, same data directory unless cleared).
    Game& boot(uint64_t seed = 1, OrbJniDesktop::Answers host = {}, std::string front = "",
              std::function<bool()> confirmQuit = {}) {
        run_.harness.reset();
        freshProcess();
        runner::Options o;
        o.surface = runner::SurfaceKind::Null;
        o.seed = seed;
        o.dataDir = data_.string() + "/";
        o.assetDir = assetDir();
        o.hostAnswers = std::move(host);
        o.confirmQuit = std::move(confirmQuit);
        o.quitAskedInGame = quitAskedInGame_;
        run_.harness = std::make_unique<runner::Harness>(o);
        std::string error;
        EXPECT_TRUE(run_.harness->boot([front] { return std::make_unique<FrontApp>(front); }, error)) << error;
        return run_;
    }
    // The same on an off-screen GL surface of that window size; no harness when this machine has
    // no headless GL.
    Game& bootGL(uint64_t seed = 1, int width = 720, int height = 1280) {
        run_.harness.reset();
        freshProcess();
        runner::Options o;
        o.surface = runner::SurfaceKind::GL;
        o.width = width;
        o.height = height;
        o.seed = seed;
        o.dataDir = data_.string() + "/";
        o.assetDir = assetDir();
        o.quitAskedInGame = quitAskedInGame_;
        run_.harness = std::make_unique<runner::Harness>(o);
        std::string error;
        if (!run_.harness->boot([] { return std::make_unique<FrontApp>(); }, error)) run_.harness.reset();
        return run_;
    }
    // Boots and runs the loading screen to the home screen.
    Game& bootHome(uint64_t seed = 1, OrbJniDesktop::Answers host = {}) {
        Game& r = boot(seed, std::move(host));
        EXPECT_TRUE(r.until(SCENE_HOME));
        return r;
    }

    std::filesystem::path data_;
    Game run_;
    // Boot as the desktop window's host: the game asks its own quit question.
    bool quitAskedInGame_ = false;
};

// What a finished treatment leaves behind: the next locked patient open, chosen, and its popup due.
inline void unlockNextPatient() {
    for (int r = 1; r < 6; ++r) {
        const auto key = static_cast<SAVE_ID>(IS_BOY_LOCK + r);
        if (!SaveManage::getInstance()->getBoolSave(key, true)) continue;
        SaveManage::getInstance()->setBoolSave(key, false);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, r);
        EntityMgr::getInstance()->player->newRoleUnlocked = true;
        return;
    }
}

}  // namespace fronttest
