// The data check on a small asset tree that it must find clean, and then with one fault at a time:
// each fault is reported once, naming its file, record and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "check/DataCheck.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends and the checker
// reads a complete file. Opening it truncates, so a second call on the same path replaces the old
// text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A tooth layer of sixteen colour targets, a mode-0 page with one target per sandwich tool (the spray
// target hides a crumb that comes into play after it), the records of those tools and their animations.
struct Tree {
    // Writes the tooth records in order, ID 700 + n at array index n - 1, with YaID equal to n
    // unless n is one of the swapped pair. With 3 and 4, ID 703 carries tooth 4 and ID 704 carries
    // tooth 3. The defaults of 0 match no n, so nothing is swapped. Each record ends in a comma,
    // so another record has to follow the returned text.
    std::string toothLayer(int swapA = 0, int swapB = 0) const {
        std::string s;
        for (int n = 1; n <= 16; ++n) {
            int tooth = n == swapA ? swapB : (n == swapB ? swapA : n);
            s += R"({"SceneID":7,"Type":20,"ID":)" + std::to_string(700 + n) + R"(,"Picture":"ya.png","DoneNum":1,"YaID":)" +
                 std::to_string(tooth) + R"(,"OriginalAniID":-1,"Valid":1},)";
        }
        return s;
    }
    // These five follow the sixteen teeth in the same array, so IDs 1 to 5 are records 16 to 20 in
    // the expected lines. ID 2 starts with Valid 0 and depends on ID 1's AppearMID to come into
    // play. The last record has no comma because write() closes the array right after it.
    std::string monsters = R"({"SceneID":0,"Type":11,"ID":1,"Picture":"crumb.png","DoneNum":1,"YaID":-1,"OriginalAniID":-1,"Visible":1,"AppearMID":2,"Valid":1},)"
                           R"({"SceneID":0,"Type":11,"ID":2,"Picture":"crumb.png","DoneNum":1,"YaID":-1,"OriginalAniID":-1,"Visible":1,"Valid":0},)"
                           R"({"SceneID":0,"Type":15,"ID":3,"Picture":"crumb.png","DoneNum":3,"YaID":5,"OriginalAniID":-1,"Visible":1,"Valid":1},)"
                           R"({"SceneID":0,"Type":27,"ID":4,"Picture":"crumb.png","DoneNum":3,"YaID":-1,"OriginalAniID":-1,"Visible":1,"Valid":1},)"
                           R"({"SceneID":0,"Type":18,"ID":5,"Picture":"crumb.png","DoneNum":1,"YaID":-1,"AniID":300,"OriginalAniID":-1,"Visible":1,"Valid":1})";
    // Record numbers in the expected lines count positions here, not IDs: ID 15 is record 0, ID 18
    // record 1 and ID 17 record 4. Reordering the items changes those lines.
    std::string items = R"([{"ID":15,"Tips":"tip.png","AniID":"{260,0,0,0}","ProcessId":3,"Trigger":"{0,0,40,40}"},)"
                        R"({"ID":18,"ProcessId":9,"Trigger":"{0,0,40,40}"},{"ID":11,"ProcessId":6,"Trigger":"{0,0,40,40}"},)"
                        R"({"ID":27,"ProcessId":1,"Trigger":"{0,0,40,40}"},{"ID":17,"AniID":"{0,0,262,0}","ProcessId":0},)"
                        R"({"ID":20,"ProcessId":10,"Trigger":"{0,0,40,40}"}])";
    // 300 and 301 work as a pair: target 5 names only 300, yet the check also wants the record
    // after it. 260 and 262 are reached from the AniID lists of items 15 and 17.
    std::string anis = R"([{"ID":260,"FilePath":"Ani/A.ExportJson","FileName":"Brush","AniName":"brush_touch"},)"
                       R"({"ID":300,"FilePath":"Ani/A.ExportJson","FileName":"Water","AniName":"fill"},)"
                       R"({"ID":301,"FilePath":"Ani/A.ExportJson","FileName":"Water","AniName":"suck"},)"
                       R"({"ID":262,"FilePath":"Ani/A.ExportJson","FileName":"Needle","AniName":"needle_hit"}])";
    // Each AniName above needs a movement of that name in its armature. "fill" may loop, but
    // needle_hit may not, and its "loop":false is the only one in the text, so a replacement finds
    // exactly that movement.
    std::string armatures =
        R"({"armatures":[{"name":"Brush","bones":[{"name":"b","displays":[{"frame":"tip.png"}]}],"movements":[{"name":"brush_touch"}]},)"
        R"({"name":"Water","bones":[],"movements":[{"name":"fill","loop":true},{"name":"suck"}]},)"
        R"({"name":"Needle","bones":[],"movements":[{"name":"needle_hit","loop":false}]}]})";

    // Treatment 0 on page 0 with the sandwich tools; the inner view on page 6, the teeth on page 7.
    std::string modes = R"({"InnerPage":6,"ToothPage":7,"Modes":[{"ID":0,"Page":0,"Panel":"Panel_mode_sanmingzhi",)"
                        R"("Tools":[{"Picture":"Image_penwu","Type":11},{"Picture":"Image_yashua","Type":15},)"
                        R"({"Picture":"Image_xishua","Type":27}]}]})";

    // The swap numbers go straight to toothLayer(). The other contents come from the members, so a
    // test spoils a member first and writes afterwards.
    void write(const fs::path& root, int swapA = 0, int swapB = 0) const {
        writeFile(root / "config/Mode.json", modes);
        // The panel and its three pictures repeat the names used in modes, and a name changed on
        // one side only is reported as a fault.
        writeFile(root / "UI/UI_Game.json", R"({"name":"Panel_game","children":[{"name":"Panel_first_page","children":[)"
                                            R"({"name":"Panel_mode_sanmingzhi","children":[{"name":"Image_penwu"},)"
                                            R"({"name":"Image_yashua"},{"name":"Image_xishua"}]}]}]})");
        // The brackets are added here because toothLayer() and monsters are both bare runs of
        // records.
        writeFile(root / "config/Monster.json", "[" + toothLayer(swapA, swapB) + monsters + "]");
        writeFile(root / "config/Item.json", items);
        writeFile(root / "config/Ani.json", anis);
        writeFile(root / "Ani/A.ExportJson", armatures);
        // Only the frame names matter to this tree, so each one maps to an empty dict. A picture
        // outside these three, such as leaf.png, counts as being on no sheet.
        std::string plist = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict>)";
        for (const char* f : {"ya.png", "crumb.png", "tip.png"}) plist += std::string("<key>") + f + "</key><dict></dict>";
        writeFile(root / "picture/s.plist", plist + "</dict></dict></plist>");
    }
};

// Changes the first match only, so the pattern must be unique or the wanted match must come first;
// that is why the missing frame case includes the ID beside the repeated crumb.png. A pattern that
// is not found fails the test and returns the text unchanged, so a stale pattern can't pass
// unnoticed.
std::string replaceOnce(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

class DataCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        // Leftovers under that name are removed; the directory itself appears with the first
        // writeFile().
        root_ = fs::temp_directory_path() / ("molaroo_datacheck_" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Keeps the order in which the check reports its problems, so comparisons with this list test
    // order as well as content.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& p : molaroo::check::checkGameData(root_.string())) out.push_back(p.line());
        return out;
    }
    fs::path root_;
};

// The baseline for the cases below: because the untouched tree gives no line, any line there comes
// from the fault put in.
TEST_F(DataCheck, ACleanTreeHasNoProblem) {
    Tree().write(root_);
    EXPECT_EQ(lines(), std::vector<std::string>{});
}

TEST_F(DataCheck, EachFaultIsNamedByFileRecordAndField) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so a case can change
        // nothing but the tree it is handed.
        void (*spoil)(Tree&);
        // The full expected output in order. One fault may give several lines: when target 1
        // reveals ID 9 instead of 2, the broken link is reported, and so is target 2, which
        // nothing reveals any more.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"duplicate id", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("ID":4,)", R"("ID":3,)"); },
         {"config/Monster.json: record 19 (ID 3): field \"ID\": page 0 already has a target with ID 3 (record 18); the target is left out"}},
        {"tooth out of range", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("YaID":5,)", R"("YaID":17,)"); },
         {"config/Monster.json: record 18 (ID 3): field \"YaID\": tooth 17 is neither 1 to 16 nor -1"}},
        {"chain to nothing", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("AppearMID":2,)", R"("AppearMID":9,)"); },
         {"config/Monster.json: record 16 (ID 1): field \"AppearMID\": no target with ID 9 on page 0; it reveals nothing",
          "config/Monster.json: record 17 (ID 2): field \"Valid\": never comes into play: it starts out of play and no target reveals it; the target is left out"}},
        {"missing frame", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("ID":4,"Picture":"crumb.png")", R"("ID":4,"Picture":"leaf.png")"); },
         {"config/Monster.json: record 19 (ID 4): field \"Picture\": frame \"leaf.png\" is on no sheet"}},
        {"tool not in the mode", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("Type":27,)", R"("Type":3,)"); },
         {"config/Monster.json: record 19 (ID 4): field \"Type\": tool 3 names no tool; the target is left out",
          "config/Monster.json: record 19 (ID 4): field \"Type\": tool 3 is not bound in treatment 0",
          "config/Monster.json: page 0: field \"Type\": tool 27 of treatment 0 has no target"}},
        {"missing reverse animation", [](Tree& t) { t.anis = replaceOnce(t.anis, R"("ID":301,)", R"("ID":302,)"); },
         {"config/Monster.json: record 20 (ID 5): field \"AniID\": animation record 300 or 301 is missing, and only its end finishes the target; the target is left out"}},
        {"missing movement", [](Tree& t) { t.anis = replaceOnce(t.anis, R"("AniName":"fill")", R"("AniName":"pour")"); },
         {"config/Ani.json: record 1 (ID 300): field \"AniName\": no movement \"pour\" in armature Water"}},
        {"tool animation missing", [](Tree& t) { t.items = replaceOnce(t.items, "{260,0,0,0}", "{261,0,0,0}"); },
         {"config/Item.json: record 0 (ID 15): field \"AniID\": no animation record 261"}},
        {"needle's hit loops", [](Tree& t) { t.armatures = replaceOnce(t.armatures, R"("loop":false)", R"("loop":true)"); },
         {"config/Item.json: record 4 (ID 17): field \"AniID\": the hit movement needle_hit loops, so the tool's work never ends"}},
        {"tool behaviour that does not exist", [](Tree& t) { t.items = replaceOnce(t.items, R"({"ID":18,)", R"({"ID":18,"Kind":"spoon",)"); },
         {"config/Item.json: record 1 (ID 18): field \"Kind\": \"spoon\" names no tool behaviour; the tool is left out",
          "config/Monster.json: record 20 (ID 5): field \"Type\": tool 18 names no tool; the target is left out"}},
        {"loop that does not pair up", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("ID":4,)", R"("ID":4,"Loop":"{10,0,5}",)"); },
         {"config/Monster.json: record 19 (ID 4): field \"Loop\": its numbers do not pair up into legs; the target is left out"}},
        {"target on a page no treatment has", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("SceneID":0,"Type":18,)", R"("SceneID":4,"Type":18,)"); },
         {"config/Monster.json: record 20 (ID 5): field \"SceneID\": page 4 is no treatment's, nor the inner view's or the tooth layer's; the target is left out"}},
        {"a tool picture the panel does not hold", [](Tree& t) { t.modes = replaceOnce(t.modes, "Image_xishua", "Image_xishua9"); },
         {"config/Mode.json: mode 0: field \"Tools\": no picture \"Image_xishua9\" in panel Panel_mode_sanmingzhi"}},
        {"two treatments on one page", [](Tree& t) { t.modes = replaceOnce(t.modes, "]}]}", R"(]},{"ID":1,"Page":0,"Panel":"P","Tools":[]}]})"); },
         {"config/Mode.json: record 1 (ID 1): field \"Page\": page 0 is record 0's already; the treatment is left out"}},
        {"out of play for ever", [](Tree& t) { t.monsters = replaceOnce(t.monsters, R"("AppearMID":2,)", ""); },
         {"config/Monster.json: record 17 (ID 2): field \"Valid\": never comes into play: it starts out of play and no target reveals it; the target is left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() runs once for the whole test, not per case, so the previous case's files are
        // cleared here.
        fs::remove_all(root_);
        // A fresh tree for each case, so faults do not add up.
        Tree t;
        c.spoil(t);
        t.write(root_);
        // A mismatch does not stop the loop; the trace above tells which case it belongs to.
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(DataCheck, ToothLayerOutOfOrderAndToolWithoutWork) {
    Tree t;
    // Target 4 now shares tool 15 with target 3. Two targets for one tool are no problem, so only
    // the unused tool 27 is reported.
    t.monsters = replaceOnce(t.monsters, R"("Type":27,)", R"("Type":15,)");  // no work left for the scrub brush
    // Teeth 3 and 4 change places, which gives two lines, one for each position, at records 2 and
    // 3.
    t.write(root_, 3, 4);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "config/Monster.json: record 2 (ID 703): field \"YaID\": tooth 4 comes where tooth 3 belongs",
                           "config/Monster.json: record 3 (ID 704): field \"YaID\": tooth 3 comes where tooth 4 belongs",
                           "config/Monster.json: page 0: field \"Type\": tool 27 of treatment 0 has no target",
                       }));
}

TEST_F(DataCheck, AFileThatDoesNotParseIsNamed) {
    Tree().write(root_);
    // Overwrites the good file with an array and an object that are never closed.
    writeFile(root_ / "config/Item.json", "[{");
    const auto l = lines();
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_FALSE(l.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message, and any later lines, open.
    EXPECT_EQ(l[0].rfind("config/Item.json: does not parse", 0), 0u) << l[0];
}

}  // namespace
