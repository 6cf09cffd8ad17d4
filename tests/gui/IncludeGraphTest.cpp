// The include graph of Classes/: no circle between its folders, and none among the gameplay files
// (a .cpp and its header count as one module). Circles that are still to be broken are listed
// below; a new circle fails, and so does a listed one that no longer exists, so the list only
// shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/InProcess.h"

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// Quoted includes of every file under root, as paths relative to root (the game's include root).
std::map<std::string, std::vector<std::string>> readIncludes(const fs::path& root) {
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string rel = fs::relative(e.path(), root).generic_string();
        auto& list = out[rel];
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include) && fs::exists(root / m[1].str())) list.push_back(m[1].str());
        }
    }
    return out;
}

std::string folderOf(const std::string& rel) {
    const auto slash = rel.rfind('/');
    return slash == std::string::npos ? "." : rel.substr(0, slash);
}

std::string moduleOf(const std::string& rel) { return rel.substr(0, rel.rfind('.')); }

// The strongly connected components of more than one node, each written "a <-> b <-> c" (sorted).
std::set<std::string> circles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack, found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto it = g.find(v);
        if (it != g.end()) {
            for (const auto& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() < 2) return;
        std::sort(part.begin(), part.end());
        std::string name;
        for (const auto& p : part) name += (name.empty() ? "" : " <-> ") + p;
        found.insert(name);
    };
    for (const auto& [v, _] : g) {
        if (!index.count(v)) visit(v);
    }
    return found;
}

std::string describe(const std::set<std::string>& s) {
    std::string out;
    for (const auto& c : s) out += "\n  " + c;
    return out.empty() ? " none" : out;
}

class IncludeGraph : public ::testing::Test {
protected:
    void SetUp() override { includes_ = readIncludes(fs::path(testsupport::sourceDir()) / "Classes"); }
    std::map<std::string, std::vector<std::string>> includes_;
};

TEST_F(IncludeGraph, NoCircleBetweenFolders) {
    Graph g;
    for (const auto& [file, list] : includes_) {
        for (const auto& target : list) {
            if (folderOf(file) != folderOf(target)) g[folderOf(file)].insert(folderOf(target));
        }
    }
    const std::set<std::string> stillToBreak = {};
    EXPECT_EQ(circles(g), stillToBreak) << "circles now:" << describe(circles(g));
}

// The folders in layers: each includes only the layers below it. The gameplay folders share one
// layer (NoCircleBetweenFolders keeps them apart); their registration with the window factory sits
// above them, and the game manager above all the screens.
TEST_F(IncludeGraph, EachFolderIncludesOnlyTheLayersBelowIt) {
    auto layer = [](const std::string& folder) {
        if (folder == "Orb") return 0;
        if (folder == "Entity") return 1;
        if (folder == "GUI") return 2;
        if (folder.starts_with("GUI/Game/")) return 3;
        if (folder == "GUI/Game") return 4;
        if (folder == "App") return 5;
        return 6;  // entry points of their own (the fuzz targets)
    };
    for (const auto& [file, list] : includes_) {
        for (const auto& target : list) {
            const std::string from = folderOf(file), to = folderOf(target);
            if (from == to || (layer(from) == 3 && layer(to) == 3)) continue;
            EXPECT_LT(layer(to), layer(from)) << file << " includes " << target;
        }
    }
}

TEST_F(IncludeGraph, NoCircleAmongGameplayModules) {
    Graph g;
    for (const auto& [file, list] : includes_) {
        if (!file.starts_with("GUI/Game/")) continue;
        for (const auto& target : list) {
            if (target.starts_with("GUI/Game/") && moduleOf(file) != moduleOf(target)) {
                g[moduleOf(file)].insert(moduleOf(target));
            }
        }
    }
    EXPECT_EQ(circles(g), std::set<std::string>()) << "circles now:" << describe(circles(g));
}

}  // namespace
