// The sheet lists and the message texts missing or of the wrong shape: one line names the file, every
// picture is still found, and the message boxes (the leave question among them) still answer, with
// a picture in place of their text.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GUI/DialogBase.h"
#include "front/FrontTestSupport.h"

namespace {

using fronttest::Game;
namespace fs = std::filesystem;

// The runtime tree as links, with one file of config/ replaced by text (or left out when absent).
void linkTree(const fs::path& real, const fs::path& tree, const std::string& file,
              const std::optional<std::string>& text) {
    fs::create_directories(tree / "config");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "config") fs::create_directory_symlink(e.path(), tree / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "config"))
        if (e.path().filename() != file) fs::create_symlink(e.path(), tree / "config" / e.path().filename());
    if (text) std::ofstream(tree / "config" / file) << *text;
}

class ConfigListsTest : public fronttest::FrontTest {
protected:
    void TearDown() override {
        run_.harness.reset();
        if (saved_) setenv("MOLAROO_ASSETS", saved_->c_str(), 1);
        else unsetenv("MOLAROO_ASSETS");
        FrontTest::TearDown();
    }
    // Boots on a tree with the file replaced (the harness reads the tree from MOLAROO_ASSETS).
    Game& bootDamaged(const std::string& file, const std::optional<std::string>& text) {
        if (!saved_) {
            const char* s = std::getenv("MOLAROO_ASSETS");
            saved_ = s ? s : "";
            real_ = fronttest::assetDir();
        }
        const fs::path tree = data_ / "tree";
        fs::remove_all(tree);
        linkTree(real_, tree, file, text);
        setenv("MOLAROO_ASSETS", tree.c_str(), 1);
        return boot(1, {}, "", [] { return false; });
    }
    std::optional<std::string> saved_;
    std::string real_;
};

TEST_F(ConfigListsTest, DamagedListsAreNamedOnceAndTheGameGoesOn) {
    struct Case {
        const char* file;
        std::optional<std::string> text;  // none: the file is missing
        const char* line;                 // the one error line of the run
    };
    const Case cases[] = {
        {"sheets.json", std::nullopt,
         "config/sheets.json: missing; every sheet of the tree is loaded for every screen instead"},
        {"sheets.json", "[\"picture/home.plist\"]",
         "config/sheets.json: not an object of screens; every sheet of the tree is loaded for every screen instead"},
        {"gather.json", "{\"File\": \"picture/common.plist\"}",
         "config/gather.json: not an array of sheets; every sheet of the tree is loaded for every screen instead"},
        {"gather.json", std::nullopt,
         "config/gather.json: missing; every sheet of the tree is loaded for every screen instead"},
        {"messageBox.json", "{\"Item2\": \"Leave?\"}",
         "config/messageBox.json: no messages (an array whose first element is an object of texts expected); "
         "message boxes show icons instead"},
        {"messageBox.json", "[{\"Item1\": \"Saved!\", \"Item2\": 7}]",
         "config/messageBox.json: no text for the message \\\"Item2\\\"; its box shows an icon instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text ? " as " + *c.text : " missing"));
        Game& g = bootDamaged(c.file, c.text);
        ASSERT_TRUE(g.until(SCENE_HOME));
        // Every scene and its pictures; then the leave question twice (no, then yes).
        for (ESceneID scene : {SCENE_SELECT, SCENE_MODE_SELECT, SCENE_GAME}) {
            Chomper::getInstance()->onStatusChanged(scene);
            ASSERT_TRUE(g.until(scene));
            g.h().seconds(1.0);
        }
        for (bool leave : {false, true}) {
            g.h().backKey();
            g.h().seconds(0.6);
            auto* box = g.form<DialogBase>(WINDOW_MESSAGE_BOX);
            ASSERT_NE(box, nullptr);
            // With or without its text the patient asks on the card, beside the home picture.
            const bool textless = std::string(c.file) == "messageBox.json";
            EXPECT_EQ(box->getText().empty(), textless);
            EXPECT_TRUE(g.h().findNode("Image_ask_face").has_value());
            EXPECT_TRUE(g.h().findNode("Image_ask_destination").has_value());
            g.h().tap(*g.h().findNode(leave ? "Button_yes" : "Button_no"));
            g.h().seconds(1.0);
            EXPECT_EQ(g.form<DialogBase>(WINDOW_MESSAGE_BOX), nullptr);
            EXPECT_EQ(g.scene(), leave ? SCENE_HOME : SCENE_GAME);
        }
        g.until(SCENE_HOME);
        const auto errors = g.errors();
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

}  // namespace
