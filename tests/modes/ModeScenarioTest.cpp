// Each themed treatment played to the end of its page through the runner's script commands and
// `dump` alone, the way a person with a script would: pick the next target still in play, carry its
// tool over, and do what that tool needs (hold it there; for the tweezers carry the piece to the
// tray; for the needle touch it again; for the pliers shake the phone).
#include "Entity/ModeList.h"
#include "modes/PageScript.h"

namespace {

struct ModeRun {
    int mode;
    uint64_t seed;  // the wheel stops on the mode with this seed
};

class ModeScenario : public gameform::GameScreenTest, public ::testing::WithParamInterface<ModeRun> {};

TEST_P(ModeScenario, ThePageIsClearedWithScriptCommandsAlone) {
    const ModeRun run = GetParam();
    fronttest::Game& g = boot(run.seed);
    gameform::ScriptDriver drive(g.h());
    drive.enterGame();
    ASSERT_EQ(g.scene(), SCENE_GAME);
    ASSERT_EQ(EntityMgr::getInstance()->player->curModeId, run.mode);
    ASSERT_TRUE(drive.tap(std::string("Image_light_off")));
    drive.wait(4);

    modescript::PageRun page;
    ASSERT_NO_FATAL_FAILURE(modescript::clearPage(g, drive, EntityMgr::getInstance()->player->getCurrPage(), page));
    if (page.pickerMissing) {
        GTEST_SKIP() << "treatment " << run.mode << " needs the replacement-tooth picker to finish its page";
    }
    drive.wait(1);
    EXPECT_EQ(g.count("notify", {"\"name\":\"MonsterComplete\""}), 1u);
    EXPECT_EQ(drive.dump()["game"]["completeCount"].GetInt(), 1);
    // Every tool of the mode's panel had work.
    for (const RecordRules::ModeTool& t : EntityMgr::getInstance()->player->getCurrMode()->tools)
        EXPECT_TRUE(page.toolsUsed.count(t.type)) << "tool " << t.type << " had no work";
}

INSTANTIATE_TEST_SUITE_P(Treatments, ModeScenario,
                         ::testing::Values(ModeRun{1, 3}, ModeRun{2, 1}, ModeRun{3, 4}, ModeRun{4, 7}, ModeRun{5, 10}),
                         [](const ::testing::TestParamInfo<ModeRun>& i) { return "mode" + std::to_string(i.param.mode); });

}  // namespace
