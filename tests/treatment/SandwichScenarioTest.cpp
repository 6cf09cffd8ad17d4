// The sandwich treatment played to the end of its page like a person with a script would: only the
// runner's commands (wait, tap, down, move, up) and `dump`, with every decision taken from what the
// dumped state shows (where each tool and each target is, whether the tool is working on it). The
// commands are written down as they are sent; the same lines run again through the command line must
// clear the page too, since a live run is as deterministic as its script.
#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "support/Screens.h"
#include "support/Treatment.h"
#include "headless/Cli.h"

namespace {

constexpr uint64_t kSandwichSeed = 11;  // the wheel stops on the sandwich mode with this seed

using testsupport::findTool;
using testsupport::remainingOf;
using testsupport::targetPresent;
using Driver = testsupport::ScriptDriver;

// The first target of page 0 still to treat; null when the page is clear.
const rapidjson::Value* nextTarget(const rapidjson::Document& d) {
    for (const auto& t : d["game"]["targets"].GetArray()) {
        if (t["page"].GetInt() == 0 && t["valid"].GetBool() && t["remaining"].GetInt() > 0) return &t;
    }
    return nullptr;
}

class SandwichScenario : public testsupport::GameScreenTest {};

TEST_F(SandwichScenario, ThePageIsClearedWithScriptCommandsAlone) {
    testsupport::Game& g = boot(kSandwichSeed);
    Driver drive(g.h());
    // Home, the first patient, the wheel, the game screen.
    drive.enterGame();
    ASSERT_EQ(g.scene(), SCENE_GAME);
    ASSERT_EQ(EntityMgr::getInstance()->player->curModeId, 0);
    drive.tap(std::string("Image_light_off"));
    drive.wait(4);

    int treated = 0;
    for (int round = 0; round < 40; ++round) {
        const rapidjson::Document& s = drive.dump();
        if (s["game"]["completeCount"].GetInt() > 0) break;
        const rapidjson::Value* target = nextTarget(s);
        if (!target) {
            drive.wait(1);  // the last target leaves 0.5 s after its last hit
            continue;
        }
        const int type = (*target)["type"].GetInt();
        const int page = (*target)["page"].GetInt();
        const int id = (*target)["id"].GetInt();
        const eng::Vec2 goal((*target)["x"].GetDouble(), (*target)["y"].GetDouble());
        const rapidjson::Value* tool = findTool(s, type);
        ASSERT_NE(tool, nullptr) << "no tool of type " << type;
        const eng::Vec2 grab((*tool)["x"].GetDouble(), (*tool)["y"].GetDouble());

        drive.down(grab);
        // The tool is working when it is hitting or the target has taken a hit.
        const int before = (*target)["remaining"].GetInt();
        const std::optional<eng::Vec2> reached = testsupport::carryTo(drive, grab, goal, [&](const rapidjson::Document& now) {
            const rapidjson::Value* t = findTool(now, type);
            return (t && (*t)["state"].GetInt() == ITEM_STATE_HIT) || remainingOf(now, page, id) < before;
        });
        ASSERT_TRUE(reached.has_value()) << "tool " << type << " never reached target " << id;
        const eng::Vec2 at = *reached;
        // Hold the tool there until the target is done.
        for (int k = 0; k < 40 && remainingOf(drive.dump(), page, id) > 0; ++k) drive.wait(0.25);
        drive.up(at);
        for (int k = 0; k < 20 && targetPresent(drive.dump(), page, id); ++k) drive.wait(0.25);
        ++treated;
    }
    drive.wait(1);
    EXPECT_GT(treated, 0);
    EXPECT_GE(g.count("notify", {"\"name\":\"MonsterComplete\""}), 1u);
    EXPECT_EQ(drive.dump()["game"]["completeCount"].GetInt(), 1);
    EXPECT_TRUE(drive.dump()["game"]["lampOn"].GetBool());

    // The same lines from a file, through the command line, clear the page again.
    const std::string scriptPath = (data_ / "sandwich.txt").string();
    const std::string tracePath = (data_ / "sandwich.jsonl").string();
    std::ofstream(scriptPath) << drive.script();
    run_.harness.reset();
    testsupport::freshProcess();
    const std::filesystem::path replayData = data_ / "replay";
    std::filesystem::create_directories(replayData);
    runner::CliEnv env;
    env.makeApp = [] { return std::make_unique<testsupport::FrontApp>(); };
    env.defaultAssets = testsupport::assetDir();
    EXPECT_EQ(runner::runCli({"--headless", "--renderer", "null", "--seed", std::to_string(kSandwichSeed),
                              "--data", replayData.string() + "/", "--script", scriptPath, "--trace", tracePath},
                             env),
              0);
    std::ifstream in(tracePath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"name\":\"MonsterComplete\""), std::string::npos);
}

}  // namespace
