// The screen layer: on the whole-game layer, the game screen entered in a chosen mode with a small
// fixture layout and configuration searched first (tools without armatures, a tooth layer of sixteen
// sprayer targets and the endoscope's way into the tooth, a few mode targets), and the finish
// screens (photo, well done) opened on it as the in-game menu does.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/DesignSize.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "eng/NotificationCenter.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "support/GameRun.h"
#include "support/ScreenTouch.h"

namespace testsupport {

inline std::string screenFixture() { return testPath("support/fixtures/screen/"); }

class GameScreenTest : public FrontTest {
protected:
    // Boots, goes home, picks the mode and runs the game scene until its screen is up.
    GameForm* enter(int mode = 0, const std::string& front = screenFixture(), OrbJniDesktop::Answers host = {}) {
        Game& g = boot(1, std::move(host), front);
        EXPECT_TRUE(g.until(SCENE_HOME));
        EntityMgr::getInstance()->player->curModeId = mode;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(g.until(SCENE_GAME));
        g.h().frames(1);
        form_ = g.form<GameForm>(WINDOW_GAME);
        return form_;
    }
    runner::Harness& h() { return run_.h(); }
    size_t notifications(const std::string& name) const {
        return run_.count("notify", {"\"name\":\"" + name + "\""});
    }
    size_t sounds(int id) const { return run_.count("sound", {"\"id\":" + std::to_string(id) + ","}); }
    void post(const std::string& name) { eng::NotificationCenter::getInstance()->postNotification(name); }
    eng::Vec2 toolAt(int type) { return centre(form_->tools()[type].getPicture()); }
    // A copy of the screen fixture with one configuration file replaced.
    std::string fixtureWith(const std::string& file, const std::string& text) {
        const std::filesystem::path dir = data_ / "fixture";
        std::filesystem::remove_all(dir);
        std::filesystem::copy(screenFixture(), dir, std::filesystem::copy_options::recursive);
        std::FILE* f = std::fopen((dir / file).c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return dir.string() + "/";
    }

    GameForm* form_ = nullptr;
};

// The finish screens on a running game screen, with the host answers they ask about.
class PhotoTest : public GameScreenTest {
protected:
    // The game screen in mode 0 with these host answers (front: a directory searched first).
    GameForm* enterWith(OrbJniDesktop::Answers host, const std::string& front = screenFixture()) {
        return enter(0, front, std::move(host));
    }
    // The photo screen of the game screen, added to the running scene and popped in.
    PhotoForm* openPhoto() {
        Form* photo = UIFactory::getInstance()->showPhotoForm(form_);
        if (photo) eng::Director::getInstance()->getRunningScene()->addChild(photo);
        h().seconds(0.5);
        return dynamic_cast<PhotoForm*>(photo);
    }
    WellDoneForm* openWellDone() {
        Form* done = UIFactory::getInstance()->showWellDoneForm();
        if (done) eng::Director::getInstance()->getRunningScene()->addChild(done, 100);
        h().seconds(1.0);  // popped in, buttons spun in
        return dynamic_cast<WellDoneForm*>(done);
    }
    void tapNamed(const char* name) {
        auto p = h().findNode(name);
        ASSERT_TRUE(p.has_value()) << name;
        h().tap(*p);
    }
    // Presses e-mail and, when the grown-up gate opens, answers it as a grown-up and runs until the
    // gate has gone: the mail is asked for from then on.
    void emailAsGrownUp() {
        tapNamed("Button_email");
        if (!UIManager::getInstance()->findForm(WINDOW_GATE)) return;
        std::string error;
        ASSERT_TRUE(h().answerGrownUpGate(error)) << error;
        for (int i = 0; i < 120 && UIManager::getInstance()->findForm(WINDOW_GATE); ++i) h().frames(1);
        ASSERT_EQ(UIManager::getInstance()->findForm(WINDOW_GATE), nullptr);
        h().frames(1);  // as after a tap on the button itself: the press's own frame
    }
    size_t hostCalls(const std::string& call) const { return run_.count("host", {"\"call\":\"" + call + "\""}); }
    // Files in the headless photo folder.
    std::vector<std::filesystem::path> photos() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(data_ / "photos", ec)) out.push_back(e.path());
        return out;
    }
    // Targets on every page of the live list.
    static int targetCount() {
        MonsterList* list = EntityMgr::getInstance()->player->monsterList.get();
        int n = 0;
        if (list)
            for (const auto& [page, count] : list->countByPage()) n += int(count);
        return n;
    }
};

}  // namespace testsupport
