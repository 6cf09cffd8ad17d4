// Damaged copies of the files the game reads, each played through one whole treatment in-process
// under the sanitizers: home, patient selection, the wheel, the sandwich page, the endoscope and the
// inner page, up to the drawing screen. A damaged file must give exactly its expected error lines
// (each naming the file), no crash and no sanitizer report, and the treatment must still finish:
// what cannot be treated is left out, and a page left with nothing to treat counts as cleared.
#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "eng/JsonParse.h"
#include "support/Screens.h"
#include "support/Treatment.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSandwichSeed = 11;  // the wheel stops on the sandwich mode with this seed

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped file of the runtime tree with its records edited.
std::string edited(const std::string& file, const std::function<void(rapidjson::Document&)>& edit) {
    rapidjson::Document doc;
    std::string error;
    // Starting from the shipped file keeps the records that edit does not touch valid, so the
    // error lines of a case come from its edit alone. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(eng::json::parse(doc, readFile(fs::path(testsupport::assetDir()) / file), error)) << file << ": " << error;
    edit(doc);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    doc.Accept(w);
    return out.GetString();
}

// Every record of the array doc that matches, given to f.
void forRecords(rapidjson::Document& doc, const std::function<bool(const rapidjson::Value&)>& match,
                const std::function<void(rapidjson::Value&, rapidjson::Document&)>& f) {
    // Entries that are not objects are skipped before match sees them, as the matchers look up
    // keys. The document is handed to f as well, because adding a key or copying a string needs
    // its allocator.
    for (auto& r : doc.GetArray())
        if (r.IsObject() && match(r)) f(r, doc);
}
void eraseRecords(rapidjson::Document& doc, const std::function<bool(const rapidjson::Value&)>& match) {
    // Erase returns the position after the removed record, so the iterator advances only when
    // nothing was removed. End() is read again each round because the array shrinks.
    auto a = doc.GetArray();
    for (auto it = a.Begin(); it != a.End();) it = match(*it) ? a.Erase(it) : it + 1;
}
// The record with every key but "ID" taken away.
void onlyTheId(rapidjson::Value& r, rapidjson::Document& d) {
    // The ID is read out first: SetObject drops all members, and with them the value that r["ID"]
    // refers to.
    const int id = r["ID"].GetInt();
    r.SetObject();
    r.AddMember("ID", id, d.GetAllocator());
}
// Needs an integer SceneID in each record it is given, as it does not test for the key the way
// withId does.
auto onPage(int page) {
    return [page](const rapidjson::Value& r) { return r["SceneID"].GetInt() == page; };
}
auto withId(int id) {
    return [id](const rapidjson::Value& r) { return r.HasMember("ID") && r["ID"].IsInt() && r["ID"].GetInt() == id; };
}
// Overwrites the value whatever its type was, or adds the key when the record lacks it. The added
// key is copied into the document's allocator, so the document does not depend on the caller's
// text.
auto setInt(const char* key, int v) {
    return [key, v](rapidjson::Value& r, rapidjson::Document& d) {
        if (r.HasMember(key)) {
            r[key].SetInt(v);
        } else {
            r.AddMember(rapidjson::Value(key, d.GetAllocator()), rapidjson::Value(v), d.GetAllocator());
        }
    };
}
// The key must already be in the record, as it is not added here. The new value is copied into the
// document's allocator.
auto setString(const char* key, const char* v) {
    return [key, v](rapidjson::Value& r, rapidjson::Document& d) { r[key].SetString(v, d.GetAllocator()); };
}

// Brackets that are opened and never closed. The expected lines refuse this at offset 256: the
// brackets at offsets 0 to 255 open 256 levels, and the next one is a level too many. A parser
// that recursed without a limit could run out of stack on it.
const std::string kDeep(200000, '[');

// One case for run(): which file is replaced, by what, and which new error lines that must give.
// The text is a function so that it is built when its case is played, under that case's trace, and
// not while the table is set up.
struct Damage {
    const char* name;
    const char* file;  // as the game asks for it
    std::function<std::string()> text;
    // A part of each expected new error line that names the file or a configuration file, and how
    // many such lines.
    std::vector<std::pair<std::string, int>> lines;
    bool exact = true;       // false: the file's own lines are checked with its readers
    bool mustFinish = true;  // false: only no crash and no sanitizer report
};

// What play() hands back. The errors are filled in for a failed treatment as well, so run() can
// compare the lines either way.
struct Outcome {
    std::string failure;  // empty when the treatment finished
    std::vector<std::string> errors;
};

class DamagedTree : public testsupport::GameScreenTest {
protected:
    static eng::Vec2 world(eng::Node* n) { return testsupport::world(n); }

    void treat(ItemWidget& tool, MonsterWidget* target, double seconds) { testsupport::treat(h(), tool, target, seconds); }
    // A missing node is no failure here: play() goes on without looking at the result, and its
    // later checks on the page count and the open form show whether the tap was needed.
    bool tapNamed(const char* name) {
        auto p = h().findNode(name);
        if (p) h().tap(*p);
        return p.has_value();
    }

    // One treatment on the tree with `file` replaced by text (none: the shipped tree).
    Outcome play(const char* file, const std::string* text) {
        std::string front;
        if (file) {
            const fs::path dir = data_ / "front";
            // The directory is emptied first, so the file damaged by the previous case cannot slip
            // into this one.
            fs::remove_all(dir);
            fs::create_directories((dir / file).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the whole
            // text is written before the game boots and reads it.
            std::ofstream(dir / file, std::ios::binary) << *text;
            front = dir.string() + "/";
        }
        // The seed is the same for each play, the clean one included, so their error lines can be
        // compared. An empty front means the shipped tree alone.
        testsupport::Game& g = boot(kSandwichSeed, {}, front);
        Outcome out;
        // Returns a copy of out, so the errors must be in it by then. That is why the early exits
        // read "return collect(), fail(...)": the comma runs collect first and then returns the
        // result of fail.
        auto fail = [&](const std::string& why) {
            out.failure = why;
            return out;
        };
        auto collect = [&] {
            // Picks the messages of priority "error" out of the game's log trace. It appends to
            // out.errors, so it must run just once on each way out of play(), or every line would
            // be counted twice.
            for (const std::string& l : g.h().traceOf("log")) {
                rapidjson::Document d;
                std::string error;
                if (eng::json::parse(d, l, error) && d["prio"] == "error") out.errors.push_back(d["msg"].GetString());
            }
        };

        // walkToTheGame returns an empty string on success and otherwise the reason it stopped,
        // which becomes the failure.
        if (const std::string step = testsupport::walkToTheGame(h()); !step.empty()) return collect(), fail(step);
        auto* f = g.form<GameForm>(WINDOW_GAME);
        if (g.scene() != SCENE_GAME || !f) return collect(), fail("no game screen");
        Player* p = EntityMgr::getInstance()->player;
        const int page = p->curModeId;
        h().seconds(4);  // past the ad overlay
        tapNamed("Image_light_off");
        h().seconds(4);

        // Treats one target after another until the page counts as cleared. Finishing a target can
        // reveal another, so the next one is looked up afresh each round. The limit of 40 rounds
        // turns a target that never finishes into a failure instead of an endless loop.
        for (int round = 0; round < 40 && f->getCompleteCount() == 0; ++round) {
            MonsterWidget* next = testsupport::nextTargetOnPage(f, page);
            if (next) {
                // The target's own type picks the tool from the tray, so a target whose type names
                // no tool must have been left out before this point.
                treat(f->tools()[next->getRecord()->type], next, 12);
            } else {
                // No target is ready, so the game gets a second to run on: a finish may still be
                // playing, or a page without targets may be about to count as cleared.
                h().seconds(1);
            }
        }
        if (f->getCompleteCount() == 0) return collect(), fail("the mode page is not cleared");
        tapNamed("Button_forward");
        h().seconds(1.5);

        // The endoscope into the tooth and the inner page, when a target leads there.
        ItemWidget& scope = f->tools()[ITEM_NEIKUIJING];
        // With no endoscope target there is no way in, and the inner page counts as cleared by
        // itself. Skipping the block is therefore right, and the check for two cleared pages below
        // still holds.
        if (!scope.getTargets().empty()) {
            testsupport::openInnerView(h(), scope);
            h().seconds(1);
            auto* inside = g.form<InsideForm>(WINDOW_INSIDE);
            if (!inside) return collect(), fail("the endoscope does not open the inner view");
            testsupport::treatInnerPage(h(), inside);
            // The back button showing is taken as the sign that the inner page is done, and it is
            // also the way out tapped below.
            if (!inside->getBackButton()->isVisible()) return collect(), fail("the inner page is not cleared");
            h().seconds(1);
            h().tap(testsupport::centre(inside->getBackButton()));
        }
        h().seconds(2);
        // Two pages must be cleared by now, the mode page and the inner one, whether by treatment
        // or because nothing was left to treat on them. The count goes into the message to show
        // which of the two is lacking.
        if (f->getCompleteCount() < 2 || f->getPropPage() != 2) {
            return collect(), fail("the tray does not reach its last page (" + std::to_string(f->getCompleteCount()) + " pages cleared)");
        }
        tapNamed("Button_forward");
        h().seconds(1.5);
        // The errors are gathered before the last check, so both returns below carry them and the
        // failing one calls fail without collect.
        collect();
        if (!g.form<DrawForm>(WINDOW_DRAW)) return fail("the drawing screen does not open");
        return out;
    }

    void run(const std::vector<Damage>& cases) {
        // The shipped tree is played first to learn which error lines appear without any damage.
        // If that play does not finish, the cases have nothing to be measured against, so the
        // assertion ends the test.
        const Outcome clean = play(nullptr, nullptr);
        ASSERT_EQ(clean.failure, "") << "the shipped tree";
        // The shipped tree may log other errors, but none that names a configuration file, so a
        // config/ line in a damaged play is always new.
        for (const std::string& e : clean.errors) EXPECT_EQ(e.find("config/"), std::string::npos) << "the shipped tree: " << e;
        // A multiset, because the same line may be logged several times and each occurrence
        // counts.
        const std::multiset<std::string> baseline(clean.errors.begin(), clean.errors.end());
        for (const Damage& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string text = c.text();
            const Outcome o = play(c.file, &text);
            if (c.mustFinish) {
                EXPECT_EQ(o.failure, "");
            }
            // Each case starts from a fresh copy of the baseline, and each line in it excuses one
            // equal line. If the shipped tree logs a line once and the damaged one twice, the
            // second is treated as new.
            std::multiset<std::string> left(baseline);
            const std::string base = fs::path(c.file).filename().string();
            std::vector<std::string> naming;
            for (const std::string& e : o.errors) {
                if (auto it = left.find(e); it != left.end()) {
                    left.erase(it);
                } else if (e.find(base) != std::string::npos || e.find("config/") != std::string::npos) {
                    naming.push_back(e);
                }
            }
            if (!c.exact) continue;
            std::string all;
            for (const std::string& e : naming) all += "\n  " + e;
            size_t expected = 0;
            for (const auto& [part, count] : c.lines) {
                expected += size_t(count);
                int n = 0;
                // Adds 1 for each line that contains the part. A count of 0 in the table thus
                // demands that no such line appears.
                for (const std::string& e : naming) n += e.find(part) != std::string::npos;
                EXPECT_EQ(n, count) << "lines with \"" << part << "\":" << all;
            }
            // The parts alone would miss an unexpected line, so the total is compared too. Parts
            // with counts 15 and 1 ask for 16 lines; a 17th that matches neither fails only here.
            // No line may match two parts, or the sum would come out too high.
            EXPECT_EQ(naming.size(), expected) << "lines naming " << base << ":" << all;
        }
    }
};

const char* const kMonster = "config/Monster.json";
const char* const kItem = "config/Item.json";

TEST_F(DamagedTree, TargetRecordsThatCannotBeTreatedAreLeftOut) {
    // Turns an edit of the records into the text function of a case. The edit is captured by
    // value, since the argument is gone by the time run() calls the function.
    auto monsters = [](std::function<void(rapidjson::Document&)> e) { return [e] { return edited(kMonster, e); }; };
    run({
        {"two targets of one tool with one ID on a page", kMonster,
         monsters([](auto& d) { forRecords(d, withId(21), setInt("ID", 20)); }),
         {{"record 25 (ID 20): field \"ID\": page 0 already has a target with ID 20 (record 24); the target is left out", 1}}},
        {"every target of the page hidden", kMonster, monsters([](auto& d) { forRecords(d, onPage(0), setInt("Visible", 0)); }),
         {{"field \"Visible\": never comes into play: it starts out of play and no target reveals it; the target is left out", 15},
          {"config/Monster.json: page 0: no target to treat; it counts as cleared", 1}}},
        {"every target of the inner page not loaded", kMonster, monsters([](auto& d) { forRecords(d, onPage(6), setInt("IsLoad", 0)); }),
         {{"field \"IsLoad\": never comes into play", 6},
          {"(ID 61): field \"Valid\": never comes into play", 1},
          {"config/Monster.json: page 6: no target to treat; it counts as cleared", 1}}},
        {"hits out of range", kMonster, monsters([](auto& d) {
             // One value far above the allowed 1 to 100, one just below it and one negative, each
             // on its own target so that each gives its own line.
             forRecords(d, withId(10), setInt("DoneNum", 2147483647));
             forRecords(d, withId(11), setInt("DoneNum", 0));
             forRecords(d, withId(12), setInt("DoneNum", -3));
         }),
         {{"(ID 10): field \"DoneNum\": 2147483647 hits: a target needs 1 to 100; the target is left out", 1},
          {"(ID 11): field \"DoneNum\": 0 hits", 1},
          {"(ID 12): field \"DoneNum\": -3 hits", 1}}},
        {"every key but the ID missing", kMonster, monsters([](auto& d) { forRecords(d, withId(20), onlyTheId); }),
         {{"(ID 20): field \"Picture\": missing: nothing to treat; the target is left out", 1}}},
        {"a tool that is none", kMonster, monsters([](auto& d) {
             // Two different faults: 99 is not a tool at all, while 24 is a tool but has no
             // trigger zone, so each has its own message.
             forRecords(d, withId(22), setInt("Type", 99));
             forRecords(d, withId(23), setInt("Type", 24));
         }),
         {{"(ID 22): field \"Type\": tool 99 names no tool; the target is left out", 1},
          {"(ID 23): field \"Type\": tool 24 has no trigger zone to reach it with; the target is left out", 1}}},
        {"chains to nowhere and to itself", kMonster, monsters([](auto& d) {
             // In these five only the link is bad. The lines say the target reveals nothing, not
             // that it is left out, so the targets themselves stay in play and must still be
             // treated.
             forRecords(d, withId(24), setInt("AppearMID", 9999));
             forRecords(d, withId(1), setInt("AppearMID", 1));
             forRecords(d, withId(57), setInt("AppearMID", 57));
             forRecords(d, withId(60), setInt("AppearMID", 61));   // 59 reveals it already
             forRecords(d, withId(23), setInt("AppearMID", 720));  // on the tooth layer
         }),
         {{"(ID 24): field \"AppearMID\": no target with ID 9999 on page 0; it reveals nothing", 1},
          {"(ID 1): field \"AppearMID\": names the target itself; it reveals nothing", 1},
          {"(ID 57): field \"AppearMID\": names the target itself; it reveals nothing", 1},
          {"(ID 60): field \"AppearMID\": target 61 is revealed by record 35 already; it reveals nothing", 1},
          {"(ID 23): field \"AppearMID\": no target with ID 720 on page 0; it reveals nothing", 1}}},
        {"a mode page without targets", kMonster, monsters([](auto& d) { eraseRecords(d, onPage(0)); }),
         {{"config/Monster.json: page 0: no target to treat; it counts as cleared", 1}}},
        {"no way into the tooth", kMonster, monsters([](auto& d) { eraseRecords(d, withId(720)); }),
         {{"config/Monster.json: page 6: no endoscope target leads into it; it counts as cleared", 1},
          {"config/Monster.json: page 7", 0}}},
        {"nested 200,000 deep", kMonster, [] { return kDeep; },
         {{"config/Monster.json: not valid JSON (offset 256: nested deeper than 256 levels)", 1},
          {"page 0: no target to treat", 1},
          {"page 6: no endoscope target leads into it", 1}}},
        {"not a list", kMonster, [] { return std::string(R"({"SceneID": 0})"); },
         {{"config/Monster.json: the top level is not an array of records; none read", 1},
          {"page 0: no target to treat", 1},
          {"page 6: no endoscope target leads into it", 1}}},
    });
}

TEST_F(DamagedTree, ToolRecordsThatCannotTreatAreLeftOutWithTheirTargets) {
    auto items = [](std::function<void(rapidjson::Document&)> e) { return [e] { return edited(kItem, e); }; };
    // A lost tool takes its targets with it, so a case expects lines from both files: with tool 11
    // refused there is one line for the tool in Item.json and five for its targets, six in all.
    run({
        {"a hit process out of range", kItem, items([](auto& d) { forRecords(d, withId(11), setInt("ProcessId", 99)); }),
         {{"config/Item.json: record 11 (ID 11): field \"ProcessId\": hit process 99 is not 0 to 13; the tool is left out", 1},
          {"field \"Type\": tool 11 names no tool; the target is left out", 5}}},
        {"a tool that never finishes its targets", kItem, items([](auto& d) { forRecords(d, withId(11), setInt("ProcessId", 7)); }),
         {{"field \"Type\": tool 11 never finishes a target (hit process 7); the target is left out", 5}}},
        {"trigger zones that are not numbers", kItem, items([](auto& d) {
             // nan needs a case of its own because it compares false with any bound, and inf and
             // 1e30 are values that parse as numbers but lie far off the screen. The knock-on
             // lines follow: 3, 10 and 2 targets lose their tool, and two links lead to a target
             // that is gone, which makes 20 lines with the three for the tools.
             forRecords(d, withId(27), setString("Trigger", "{nan,132,56,58}"));
             forRecords(d, withId(15), setString("Trigger", "{22,inf,56,58}"));
             forRecords(d, withId(0), setString("Trigger", "{1e30,132,56,58}"));
         }),
         {{"(ID 27): field \"Trigger\": nan is not a finite position on the screen; the tool is left out", 1},
          {"(ID 15): field \"Trigger\": inf is not a finite position on the screen; the tool is left out", 1},
          {"(ID 0): field \"Trigger\": 1e+30 is not a finite position on the screen; the tool is left out", 1},
          {"field \"Type\": tool 27 names no tool", 3},
          {"field \"Type\": tool 15 names no tool", 10},
          {"field \"Type\": tool 0 names no tool", 2},
          {"field \"AppearMID\": no target with ID 44", 2}}},
        {"every key but the ID missing", kItem, items([](auto& d) { forRecords(d, withId(27), onlyTheId); }),
         {{"field \"Type\": tool 27 has no trigger zone to reach it with; the target is left out", 3}}},
        {"nested 200,000 deep", kItem, [] { return kDeep; },
         {{"config/Item.json: not valid JSON (offset 256: nested deeper than 256 levels)", 1},
          {"config/Monster.json: no tool record to treat any target with; every target is left out", 1},
          {"page 0: no target to treat", 1},
          {"page 6: no endoscope target leads into it", 1}}},
    });
}

TEST_F(DamagedTree, OtherConfigurationFilesDamagedLeaveTheTreatmentPlayable) {
    // Valid JSON with the wrong top level: an object where a list of records is expected. The
    // file's path serves as the case name and as the start of the expected line.
    auto notAList = [](const char* file) {
        return Damage{file, file, [] { return std::string(R"({"ID": 0})"); },
                      {{std::string(file) + ": the top level is not an array of records; none read", 1}}};
    };
    auto deep = [](const char* file) {
        return Damage{file, file, [] { return kDeep; },
                      {{std::string(file) + ": not valid JSON (offset 256: nested deeper than 256 levels)", 1}}};
    };
    // Adds the line that a missing animation list causes in Monster.json. It works on its own copy
    // of the case, so it can wrap either kind of damage to Ani.json.
    auto noAnimations = [](Damage d) {
        d.lines.push_back({"config/Monster.json: no animation record to finish ", 1});
        return d;
    };
    // These cases keep mustFinish at its default, so even those whose lines are not compared here
    // must reach the drawing screen.
    run({
        notAList("config/Role.json"),
        // The wheel has one stop and no treatment: its page and the inner view's count as cleared.
        {"config/Mode.json", "config/Mode.json", [] { return std::string(R"([{"ID": 0}])"); },
         {{"config/Mode.json: the top level is not an object with a \"Modes\" list; no treatment can be chosen", 1}}},
        noAnimations(notAList("config/Ani.json")),
        notAList("config/Tuan.json"),
        notAList("config/Yanse.json"),
        deep("config/Role.json"),
        deep("config/Mode.json"),
        noAnimations(deep("config/Ani.json")),
        {"an armature file nested deep", "Ani/GameItem/GameItem.ExportJson", [] { return kDeep; },
         {{"Ani/GameItem/GameItem.ExportJson: not a JSON object (offset 256: nested deeper than 256 levels)", 1}}},
        // Their fallbacks and lines are checked with the dialogs and the sheet lists.
        {"messageBox.json not a list", "config/messageBox.json", [] { return std::string("{}"); }, {}, false},
        {"messageBox.json without its entries", "config/messageBox.json", [] { return std::string("[{}]"); }, {}, false},
        {"sheets.json not an object", "config/sheets.json", [] { return std::string("[]"); }, {}, false},
        {"gather.json not a list", "config/gather.json", [] { return std::string("{}"); }, {}, false},
        {"gather.json nested deep", "config/gather.json", [] { return kDeep; }, {}, false},
    });
}

}  // namespace
