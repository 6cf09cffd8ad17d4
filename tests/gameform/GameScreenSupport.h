// The game screen driven through the run harness: the real game boots on the build's assets with a
// small fixture layout and configuration searched first (tools without armatures, a tooth layer of
// sixteen sprayer targets and the endoscope's way into the tooth, a few mode targets), then enters
// the game scene in a chosen mode.
#pragma once
#include <filesystem>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Shared/PlayerControl.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "front/FrontTestSupport.h"

namespace gameform {

inline std::string screenFixture() { return fronttest::sourceDir() + "/tests/gameform/fixtures/screen/"; }

// World centre of a node's content rectangle.
inline eng::Vec2 centre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

class GameScreenTest : public fronttest::FrontTest {
protected:
    // Boots, goes home, picks the mode and runs the game scene until its screen is up.
    GameForm* enter(int mode = 0, const std::string& front = screenFixture()) {
        fronttest::Game& g = boot(1, {}, front);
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

}  // namespace gameform
