// Only the sheets a screen draws are resident: after each scene change the sheets of the lists are
// exactly the shared ones and the scene's own, and the state dump reports the renderer's texture memory.
#include <rapidjson/document.h>

#include <algorithm>

#include "GUI/ScreenSheets.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "front/FrontTestSupport.h"

namespace {

using fronttest::FrontTest;
using fronttest::Game;

// Full paths of the sheets the lists name (every screen's and the shared ones) that are loaded now.
std::vector<std::string> residentListed() {
    std::vector<std::string> listed = ScreenSheets::sharedSheets();
    for (const char* s : {"LogoScene", "HomeScene", "SelectScene", "ModeSelectScene", "GameScene", "NativeAdForm"})
        for (const std::string& sheet : ScreenSheets::sheetsOf(s)) listed.push_back(sheet);
    std::vector<std::string> out;
    auto* files = eng::FileUtils::getInstance();
    for (const std::string& l : listed) {
        const std::string full = files->fullPathForFilename(l);
        if (eng::SpriteFrameCache::getInstance()->isSheetLoaded(l) && std::find(out.begin(), out.end(), full) == out.end())
            out.push_back(full);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The shared sheets, the scene's and those of the forms open now (from the state dump).
std::vector<std::string> expected(const char* scene, const rapidjson::Value& forms) {
    std::vector<std::string> names{scene};
    for (const auto& f : forms.GetArray()) names.push_back(f.GetString());
    std::vector<std::string> out;
    auto* files = eng::FileUtils::getInstance();
    for (const std::string& s : ScreenSheets::sharedSheets()) out.push_back(files->fullPathForFilename(s));
    for (const std::string& n : names)
        for (const std::string& s : ScreenSheets::sheetsOf(n)) out.push_back(files->fullPathForFilename(s));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST_F(FrontTest, EachSceneHoldsItsOwnAndTheSharedSheetsOnly) {
    Game& r = boot();
    ASSERT_FALSE(ScreenSheets::sheetsOf("HomeScene").empty()) << "no sheet list in this asset tree";
    auto state = [&] {
        r.h().dump();
        rapidjson::Document d;
        d.Parse(r.h().traceOf("state").back().c_str());
        EXPECT_TRUE(d.IsObject() && d.HasMember("render") && d.HasMember("forms"));
        return d;
    };
    r.h().frames(1);
    EXPECT_EQ(residentListed(), expected("LogoScene", state()["forms"])) << "loading";
    ASSERT_TRUE(r.until(SCENE_HOME));
    const std::pair<ESceneID, const char*> tour[] = {{SCENE_HOME, "HomeScene"},
                                                     {SCENE_SELECT, "SelectScene"},
                                                     {SCENE_MODE_SELECT, "ModeSelectScene"},
                                                     {SCENE_GAME, "GameScene"},
                                                     {SCENE_HOME, "HomeScene"}};
    for (const auto& [id, name] : tour) {
        SCOPED_TRACE(name);
        Chomper::getInstance()->onStatusChanged(id);
        ASSERT_TRUE(r.until(id));
        r.h().frames(1);
        rapidjson::Document now = state();
        EXPECT_EQ(residentListed(), expected(name, now["forms"]));
        // The dump reports what the renderer holds.
        const eng::TextureMemory m = eng::Director::getInstance()->getRenderer()->getTextureMemory();
        EXPECT_EQ(now["render"]["textureBytes"].GetUint64(), m.bytes);
        EXPECT_EQ(now["render"]["textures"].GetUint(), m.textures);
        EXPECT_GT(m.bytes, 0u);
        // The treatment screen carries more than a front-end screen: the patient's armature (about
        // 13 MB) and the tools, teeth and targets (18 MB) besides the shared sheet; of the modes'
        // tool sheets only the played mode's.
        const size_t budgetMb = id == SCENE_GAME ? 80 : 40;
        EXPECT_LE(m.bytes, budgetMb << 20) << "over the texture budget of the screen";
    }
    // A frame of a sheet that has gone is named in one line with its sheet, and nothing else fails.
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(r.until(SCENE_SELECT));
    r.h().frames(1);
    const size_t before = r.h().traceOf("log").size();
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("home_bg.png"), nullptr);
    const auto logs = r.h().traceOf("log");
    ASSERT_EQ(logs.size(), before + 1);
    EXPECT_NE(logs.back().find("home_bg.png"), std::string::npos) << logs.back();
    EXPECT_NE(logs.back().find("picture/home.plist"), std::string::npos) << logs.back();
    for (const std::string& e : r.errors()) EXPECT_EQ(e.find(".png"), std::string::npos) << e;
}

}  // namespace

namespace {

// The lists are data: a name that would leave the asset tree, or one that is not text, is skipped
// with a line and the rest still count.
TEST(ScreenSheetsLists, OnlyNamesInsideTheAssetTreeAreTaken) {
    std::vector<std::string> lines;
    eng::setLogSink([&](eng::LogPriority, std::string_view, std::string_view msg) { lines.emplace_back(msg); });
    rapidjson::Document all;
    all.Parse(R"({"HomeScene": ["picture/home.plist", "/etc/passwd", "../../outside.plist", 7, "a//b.plist"],
                  "ahead": {"HomeScene": ["SelectScene", "/abs"]}})");
    rapidjson::Document gather;
    gather.Parse(R"([{"File": "picture/common.plist"}, {"File": "../up.plist"}, {"File": 3}, {"Other": 1}, 5])");
    EXPECT_EQ(ScreenSheets::sheetsIn(&all, "HomeScene"), std::vector<std::string>{"picture/home.plist"});
    EXPECT_EQ(ScreenSheets::aheadIn(&all, "HomeScene"), std::vector<std::string>{"SelectScene"});
    EXPECT_EQ(ScreenSheets::sharedSheetsIn(&gather), std::vector<std::string>{"picture/common.plist"});
    EXPECT_TRUE(ScreenSheets::sheetsIn(nullptr, "HomeScene").empty());
    eng::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
}

}  // namespace
