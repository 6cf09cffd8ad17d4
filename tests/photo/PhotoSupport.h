// The photo and well-done screens on a running game screen: boots the game with host answers, goes
// to the game scene and opens the screens as the in-game menu does.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Entity/MonsterList.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/DesignSize.h"
#include "eng/Sprite.h"
#include "gameform/GameScreenSupport.h"

namespace phototest {

class PhotoTest : public gameform::GameScreenTest {
protected:
    // The game screen in mode 0 with these host answers (front: a directory searched first).
    GameForm* enterWith(OrbJniDesktop::Answers host, const std::string& front = gameform::screenFixture()) {
        fronttest::Game& g = boot(1, std::move(host), front);
        EXPECT_TRUE(g.until(SCENE_HOME));
        EntityMgr::getInstance()->player->curModeId = 0;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        EXPECT_TRUE(g.until(SCENE_GAME));
        g.h().frames(1);
        form_ = g.form<GameForm>(WINDOW_GAME);
        return form_;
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
        MonsterList* list = EntityMgr::getInstance()->player->monsterList;
        int n = 0;
        for (int page = 0; page < 9; ++page) {
            if (MonsterGroup* g = list ? list->getMonsterType(page) : nullptr)
                for (const auto& [type, targets] : *g) n += targets ? int(targets->size()) : 0;
        }
        return n;
    }
};

}  // namespace phototest
