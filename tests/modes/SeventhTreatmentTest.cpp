// A treatment the game does not ship, added the way the README's "Extending the game" says: one more
// record in the mode table and its own page of targets, for tools that exist (the seafood panel's
// toothbrush and tissue on page 9, which no other part of the game uses). The game runs on the built
// runtime tree with those two files extended from the fixture; the wheel, with a seventh stop now,
// must stop on it, and its page must clear to "MonsterComplete" through the runner's commands alone.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

#include "Entity/ModeList.h"
#include "eng/JsonParse.h"
#include "modes/PageScript.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 10;  // the wheel of seven stops on the fixture's treatment with this seed

rapidjson::Document readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document d;
    std::string error;
    EXPECT_TRUE(eng::json::parse(d, text.str(), error)) << p << ": " << error;
    return d;
}

void writeJson(const fs::path& p, const rapidjson::Document& d) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    d.Accept(w);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << out.GetString();
}

class SeventhTreatment : public gameform::GameScreenTest {
protected:
    // The shipped mode table and targets with the fixture's treatment and page added, in a tree that
    // the game searches before its runtime tree.
    std::string overlay() {
        const fs::path fixture = fs::path(fronttest::sourceDir()) / "tests/modes/fixtures/seventh";
        const fs::path shipped = fronttest::assetDir();
        const fs::path dir = data_ / "seventh";
        rapidjson::Document modes = readJson(shipped / "config/Mode.json");
        rapidjson::Document mode = readJson(fixture / "Mode.json");
        modes["Modes"].PushBack(rapidjson::Value(mode, modes.GetAllocator()), modes.GetAllocator());
        writeJson(dir / "config/Mode.json", modes);
        rapidjson::Document targets = readJson(shipped / "config/Monster.json");
        rapidjson::Document page = readJson(fixture / "Monster.json");
        for (auto& t : page.GetArray())
            targets.PushBack(rapidjson::Value(t, targets.GetAllocator()), targets.GetAllocator());
        writeJson(dir / "config/Monster.json", targets);
        return dir.string() + "/";
    }
};

TEST_F(SeventhTreatment, AFixtureTreatmentIsChosenByTheWheelAndPlaysToItsEnd) {
    fronttest::Game& g = boot(kSeed, {}, overlay());
    gameform::ScriptDriver drive(g.h());
    drive.enterGame();
    ASSERT_EQ(g.scene(), SCENE_GAME);
    Player* p = EntityMgr::getInstance()->player;
    ASSERT_EQ(p->modeList->size(), 7u);
    ASSERT_EQ(p->curModeId, 6) << "the wheel stopped elsewhere";
    ASSERT_EQ(p->getCurrPage(), 9);
    EXPECT_EQ(g.errors(), std::vector<std::string>{}) << "the fixture's records are all usable";
    ASSERT_TRUE(drive.tap(std::string("Image_light_off")));
    drive.wait(4);

    modescript::PageRun page;
    ASSERT_NO_FATAL_FAILURE(modescript::clearPage(g, drive, 9, page));
    drive.wait(1);
    EXPECT_EQ(g.count("notify", {"\"name\":\"MonsterComplete\""}), 1u);
    EXPECT_EQ(drive.dump()["game"]["completeCount"].GetInt(), 1);
    EXPECT_EQ(page.toolsUsed, (std::set<int>{ITEM_YASHUA, ITEM_CHOUZHI}));
}

}  // namespace
