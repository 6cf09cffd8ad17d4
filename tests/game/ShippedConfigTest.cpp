// The configuration files the game ships, read from the build's runtime asset tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Entity/ConfigDataCenter.h"
#include "Entity/ModeList.h"
#include "Entity/RoleList.h"
#include "GUI/MessageText.h"
#include "game/GameTestSupport.h"

namespace {

// MOLAROO_ASSETS, else the tree beside the test executable (<build>/tests/.. /assets).
std::string runtimeAssets() {
    // An empty variable counts as unset.
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    // On Linux this link leads to the running executable, so the result does not depend on the
    // working directory.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string();
}

// Runs the fixture on the real asset tree, so these tests fail when shipped data breaks a rule the
// code relies on.
class ShippedConfigTest : public gametest::GameTest {
protected:
    std::string assetRoot() const override { return runtimeAssets(); }
};

TEST_F(ShippedConfigTest, SixPatientsWithAnAnimationPerExpression) {
    RoleList roles(ConfigDataCenter::getInstance()->role());
    ASSERT_EQ(roles.size(), 6u);
    std::set<std::string> pictures;
    for (int id = 0; id < 6; ++id) {
        Role* r = roles.getRoleByID(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->ani.size(), 7u) << id;
        EXPECT_FALSE(r->checkImg.empty());
        EXPECT_FALSE(r->unCheckImg.empty());
        EXPECT_FALSE(r->modeSelectImg.empty());
        pictures.insert({r->checkImg, r->unCheckImg, r->modeSelectImg});
        // Only the first patient is open at the start.
        EXPECT_EQ(r->lock, id != 0);
    }
    // Six patients with three pictures each; a picture used twice would make the set smaller.
    EXPECT_EQ(pictures.size(), 18u);
    EXPECT_TRUE(logs_.empty());
}

// The mode table reads whole: every treatment with a panel, tools and a page of its own, and the
// inner view's and the tooth layer's pages named.
TEST_F(ShippedConfigTest, TheModeTableReadsWhole) {
    ModeList modes(ConfigDataCenter::getInstance()->mode());
    // Checked right after loading, so a log line here can only come from reading the table.
    EXPECT_TRUE(logs_.empty());
    // An empty table would let the loop below pass without checking anything.
    ASSERT_GT(modes.size(), 0u);
    // A page of -1 means that the table names none.
    EXPECT_NE(modes.innerPage(), -1);
    EXPECT_NE(modes.toothPage(), -1);
    std::set<int> pages;
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        const Mode* m = modes.modeAt(i);
        EXPECT_EQ(m->id, i) << "the wheel's stops are the ids in order";
        EXPECT_FALSE(m->panel.empty()) << m->id;
        EXPECT_FALSE(m->tools.empty()) << m->id;
        EXPECT_FALSE(m->wheel.empty()) << m->id;
        pages.insert(m->page);
    }
    // Equal sizes mean that no two treatments share a page, since a set drops duplicates.
    EXPECT_EQ(pages.size(), modes.size());
    EXPECT_EQ(modes.pages().modes, pages);
}

TEST_F(ShippedConfigTest, TheThreeMessagesExist) {
    for (const char* id : {"Item1", "Item2", "Item3"}) EXPECT_FALSE(getMessageStringID(id).empty()) << id;
}

TEST_F(ShippedConfigTest, GatheredSheetsExistAndHoldTheMessageBoxPictures) {
    const rapidjson::Value* gather = ConfigDataCenter::getInstance()->gather();
    ASSERT_TRUE(gather && gather->IsArray());
    // The text of all sheets is joined, so a picture may sit in whichever sheet holds it.
    std::string sheets;
    for (const auto& entry : gather->GetArray()) {
        // The type is checked before GetString, which rapidjson allows only on strings.
        ASSERT_TRUE(entry.IsObject() && entry.HasMember("File") && entry["File"].IsString());
        std::string file = entry["File"].GetString();
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(file)) << file;
        sheets += eng::FileUtils::getInstance()->getStringFromFile(file);
    }
    for (const char* frame : {"messagebox_panel.png", "common_btn_yes.png", "common_btn_yes_pressed.png",
                              "common_btn_no.png", "common_btn_no_pressed.png", "tips_finger.png"}) {
        // The angle brackets make the whole element text match, so a longer name ending in
        // tips_finger.png would not count as that picture.
        EXPECT_NE(sheets.find(std::string(">") + frame + "<"), std::string::npos) << frame;
    }
}

}  // namespace
