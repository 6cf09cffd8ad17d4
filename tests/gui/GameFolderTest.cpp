// The gameplay screens sit above the form framework: within Classes/GUI only the window factory
// may include a header of Classes/GUI/Game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/InProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(GameFolder, OnlyTheFactoryIncludesTheGameplayScreens) {
    const fs::path gui = fs::path(testsupport::sourceDir()) / "Classes/GUI";
    const fs::path game = gui / "Game";
    // Stops here if the folder has moved, before the directory walk below depends on it.
    ASSERT_TRUE(fs::is_directory(game));
    std::set<std::string> gameHeaders;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        // Bare file names are enough, because they are compared only with includes that have no
        // folder part.
        if (e.path().extension() == ".h") gameHeaders.insert(e.path().filename().string());
    }
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    // Not recursive, so the gameplay files themselves are free to include each other.
    for (const auto& e : fs::directory_iterator(gui)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "UIFactory.cpp") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1].str();
            const std::string base = fs::path(target).filename().string();
            // Three spellings count: "GUI/Game/X.h", "Game/X.h" and a bare "X.h" when such a
            // header exists under Game. A path with another folder, such as "GUI/Form.h", is not
            // matched by its file name.
            const bool intoGame = target.starts_with("GUI/Game/") || target.starts_with("Game/") ||
                                  (target.find('/') == std::string::npos && gameHeaders.count(base));
            EXPECT_FALSE(intoGame) << name << " includes " << target;
        }
    }
}

}  // namespace
