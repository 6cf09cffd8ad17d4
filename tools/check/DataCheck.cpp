/*
 * Cross-checks the game's data tables against each other and against the pictures, animations and
 * layouts in the asset tree, and returns the problems as a list instead of stopping at the first.
 * Building a Checker collects the sheets' frame names; run then loads the tables and calls the
 * checks in a fixed order. The earlier steps leave in members what later ones look up: modes and
 * pages first, then animation ids and looping movements, then tools, with the targets last because
 * they refer to all of these. A table that cannot be loaded is itself reported and its own check
 * is skipped.
 */
#include "check/DataCheck.h"

#include <pugixml.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Entity/RecordRules.h"

namespace fs = std::filesystem;

namespace molaroo::check {

namespace {

constexpr const char* kMonsterFile = "config/Monster.json";
constexpr const char* kItemFile = "config/Item.json";
constexpr const char* kAniFile = "config/Ani.json";
constexpr int kTweezers = 9;      // tools whose target phase ends with their hit movement
constexpr int kNeedle = 17;

// The tools every treatment binds besides its own panel's (the mode table lists those).
const std::set<int> kEveryModeTools = {18, 19, 20, 21, 22};

// On failure error gets a bare phrase without the file's name. The caller adds the name when it
// reports the problem, or drops the phrase and reacts in its own way, as armatureFile and
// layoutWidgets do.
bool readJson(const fs::path& path, rapidjson::Document& doc, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Parse copies the strings into doc, so doc stays usable after s is gone. The iterative flag
    // keeps deep nesting off the call stack while parsing.
    doc.Parse<rapidjson::kParseIterativeFlag>(s.c_str(), s.size());
    if (doc.HasParseError()) {
        error = std::string("does not parse: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    return true;
}

// Needs an object, since FindMember works on nothing else. A missing key, a string such as "3" and
// a fraction all give the fallback, so with the default a missing field reads like a 0.
int intOf(const rapidjson::Value& o, const char* key, int fallback = 0) {
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsInt()) ? it->value.GetInt() : fallback;
}

std::string strOf(const rapidjson::Value& o, const char* key) {
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsString()) ? it->value.GetString() : std::string();
}

// "{1,2,3}" -> {1,2,3}; entries that are not numbers are skipped.
std::vector<int> braceList(const std::string& text) {
    std::vector<int> out;
    std::string cur;
    // The added comma closes the last entry. "{3,,x,12}" gives 3 and 12: the empty entry is passed
    // over, and stoi throws on the x, which the catch drops. A dropped entry moves the later ones
    // up one place.
    for (char c : text + ",") {
        if (c == '{' || c == '}' || c == ' ') continue;
        if (c == ',') {
            if (!cur.empty()) {
                try {
                    out.push_back(std::stoi(cur));
                } catch (...) {
                }
            }
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// Every frame name of every sheet in the tree.
std::set<std::string> sheetFrames(const fs::path& root) {
    std::set<std::string> frames;
    std::error_code ec;
    // The error_code overloads end the walk instead of throwing, so a missing tree gives an empty
    // set.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".plist") continue;
        pugi::xml_document doc;
        if (!doc.load_file(it->path().c_str())) continue;
        pugi::xml_node dict = doc.child("plist").child("dict");
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.child_value()) != "frames") continue;
            // A property list pairs a key with the element after it. Under "frames" that is a dict
            // whose own keys are the frame names, so just this one level is read. The names of all
            // sheets land in one set, and a later lookup cannot tell which sheet a frame is on.
            pugi::xml_node list = k.next_sibling("dict");
            for (pugi::xml_node f = list.child("key"); f; f = f.next_sibling("key")) frames.insert(f.child_value());
        }
    }
    return frames;
}

// What checkAnis needs from one armature file. readable stays false for a file that failed to
// load, which tells it apart from a file whose armature list is empty.
struct Armatures {
    bool readable = false;
    std::map<std::string, std::set<std::string>> movements;  // armature -> its movement names
    std::set<std::string> frames;                            // every display frame of every bone
    std::set<std::string> looping;                           // "armature/movement" of the looping ones
};

// Good for one run, because run moves problems_ out at the end. The checks report through add and
// carry on, so one bad record does not hide the next.
class Checker {
public:
    explicit Checker(const fs::path& root) : root_(root), frames_(sheetFrames(root)) {}

    std::vector<DataProblem> run() {
        rapidjson::Document modes, monsters, items, anis;
        // The mode table first: it names the pages the targets are checked against.
        std::string error;
        // Read with readJson rather than load, so the shape of the table is left to checkModes to
        // judge.
        if (readJson(root_ / RecordRules::kModeFile, modes, error)) {
            RecordRules::ModeVerdict table = RecordRules::checkModes(&modes);
            addAll(table.problems);
            modes_ = std::move(table.modes);
            pages_ = std::move(table.pages);
            haveModes_ = true;
        } else {
            add(RecordRules::kModeFile, "", "", error);
        }
        const bool haveMonsters = load(kMonsterFile, monsters);
        const bool haveItems = load(kItemFile, items);
        const bool haveAnis = load(kAniFile, anis);
        if (haveModes_) checkModeWidgets();
        // The order matters: checkItems and checkMonsters look ids up in aniIds_, and
        // checkMonsters passes on the tools_ that checkItems stores.
        if (haveAnis) checkAnis(anis);
        if (haveItems) checkItems(items);
        if (haveMonsters) checkMonsters(monsters);
        return std::move(problems_);
    }

private:
    void add(const std::string& file, const std::string& record, const std::string& field, const std::string& what) {
        problems_.push_back({file, record, field, what});
    }
    // The index counts from 0 in file order, and the ID beside it shows as 0 when the record has
    // none that is an integer.
    static std::string recordName(size_t index, const rapidjson::Value& o) {
        return "record " + std::to_string(index) + " (ID " + std::to_string(intOf(o, "ID")) + ")";
    }

    bool load(const char* file, rapidjson::Document& doc) {
        std::string error;
        if (!readJson(root_ / file, doc, error)) {
            add(file, "", "", error);
            return false;
        }
        if (!doc.IsArray()) {
            add(file, "", "", "is not an array of records");
            return false;
        }
        return true;
    }

    // Unique "ID"s; returns them with their record index.
    std::map<int, size_t> ids(const char* file, const rapidjson::Document& doc) {
        std::map<int, size_t> seen;
        for (size_t i = 0; i < doc.Size(); ++i) {
            const auto& o = doc[static_cast<rapidjson::SizeType>(i)];
            if (!o.IsObject()) {
                add(file, "record " + std::to_string(i), "", "is not an object");
                continue;
            }
            if (!o.HasMember("ID") || !o["ID"].IsInt()) {
                add(file, recordName(i, o), "ID", "missing or not an integer");
                continue;
            }
            // emplace keeps the first record of an ID, so repeats are reported against that one:
            // with ID 5 in records 1, 4 and 6, both 4 and 6 name record 1.
            auto [it, fresh] = seen.emplace(o["ID"].GetInt(), i);
            if (!fresh) add(file, recordName(i, o), "ID", "repeats the ID of record " + std::to_string(it->second));
        }
        return seen;
    }

    // Reads each file once. The entry goes into the map before the read, so a failed file is
    // remembered too and not tried again. The returned reference stays valid while later files are
    // added, as std::map does not move its elements.
    const Armatures& armatureFile(const std::string& rel) {
        auto it = armatures_.find(rel);
        if (it != armatures_.end()) return it->second;
        Armatures& a = armatures_[rel];
        rapidjson::Document doc;
        std::string error;
        if (!readJson(root_ / rel, doc, error) || !doc.IsObject() || !doc.HasMember("armatures") || !doc["armatures"].IsArray()) {
            return a;
        }
        a.readable = true;
        for (const auto& arm : doc["armatures"].GetArray()) {
            if (!arm.IsObject()) continue;
            auto& moves = a.movements[strOf(arm, "name")];
            if (arm.HasMember("movements") && arm["movements"].IsArray()) {
                for (const auto& m : arm["movements"].GetArray()) {
                    if (!m.IsObject()) continue;
                    moves.insert(strOf(m, "name"));
                    // The armature's name is part of the key because two armatures of one file can
                    // each have a movement of the same name.
                    if (m.HasMember("loop") && m["loop"].IsBool() && m["loop"].GetBool())
                        a.looping.insert(strOf(arm, "name") + "/" + strOf(m, "name"));
                }
            }
            if (arm.HasMember("bones") && arm["bones"].IsArray()) {
                for (const auto& b : arm["bones"].GetArray()) {
                    if (!b.IsObject() || !b.HasMember("displays") || !b["displays"].IsArray()) continue;
                    for (const auto& d : b["displays"].GetArray()) {
                        if (d.IsObject() && !strOf(d, "frame").empty()) a.frames.insert(strOf(d, "frame"));
                    }
                }
            }
        }
        return a;
    }

    void checkAnis(const rapidjson::Document& anis) {
        aniIds_ = ids(kAniFile, anis);
        for (size_t i = 0; i < anis.Size(); ++i) {
            const auto& o = anis[static_cast<rapidjson::SizeType>(i)];
            if (!o.IsObject()) continue;
            const std::string rec = recordName(i, o);
            const std::string file = strOf(o, "FilePath");
            const Armatures& a = armatureFile(file);
            // FileName is the armature's name here and AniName the movement's: "tool" and "hit"
            // are looked up as "tool/hit". The result is stored under the record's ID, which is
            // what checkItems has to go by.
            if (a.readable && a.looping.count(strOf(o, "FileName") + "/" + strOf(o, "AniName")))
                loopingAnis_[intOf(o, "ID")] = strOf(o, "AniName");
            if (!a.readable) {
                add(kAniFile, rec, "FilePath", "\"" + file + "\" is not an armature file of the asset tree");
                continue;
            }
            auto arm = a.movements.find(strOf(o, "FileName"));
            if (arm == a.movements.end()) {
                add(kAniFile, rec, "FileName", "no armature \"" + strOf(o, "FileName") + "\" in " + file);
            } else if (!arm->second.count(strOf(o, "AniName"))) {
                add(kAniFile, rec, "AniName", "no movement \"" + strOf(o, "AniName") + "\" in armature " + arm->first);
            }
        }
        // Runs after the records, when armatures_ holds every file they named. Going by file
        // reports a missing frame once per file, however many records share it.
        for (const auto& [file, a] : armatures_) {
            for (const std::string& f : a.frames) {
                if (!frames_.count(f)) add(file, "", "displays", "frame \"" + f + "\" is on no sheet");
            }
        }
    }

    bool aniExists(int id) const { return aniIds_.count(id) > 0; }

    void addAll(const std::vector<RecordProblem>& problems) {
        for (const RecordProblem& p : problems) add(p.file, p.record, p.field, p.what);
    }

    void checkItems(const rapidjson::Document& items) {
        // What the game refuses when it reads the tools, then what needs the asset tree.
        RecordRules::ItemVerdict rules = RecordRules::checkItems(items);
        addAll(rules.problems);
        tools_ = std::move(rules.tools);
        haveTools_ = true;
        for (size_t i = 0; i < items.Size(); ++i) {
            const auto& o = items[static_cast<rapidjson::SizeType>(i)];
            if (!o.IsObject()) continue;
            const std::string rec = recordName(i, o);
            const std::string tips = strOf(o, "Tips");
            if (!tips.empty() && !frames_.count(tips)) add(kItemFile, rec, "Tips", "frame \"" + tips + "\" is on no sheet");
            const std::vector<int> aniIds = braceList(strOf(o, "AniID"));
            // 0 stands for no animation and is not looked up.
            for (int id : aniIds) {
                if (id != 0 && !aniExists(id)) add(kItemFile, rec, "AniID", "no animation record " + std::to_string(id));
            }
            // The tweezers' and the needle's work on a target ends when their hit movement ends; a
            // looping one would keep the tool on the mouth for ever.
            const int type = intOf(o, "ID");
            // The hit movement is the third entry of AniID: for "{4,5,6}" record 6 is looked up
            // among the looping ones. A shorter list has no such entry to test.
            if ((type == kTweezers || type == kNeedle) && aniIds.size() > 2 && loopingAnis_.count(aniIds[2])) {
                add(kItemFile, rec, "AniID", "the hit movement " + loopingAnis_[aniIds[2]] + " loops, so the tool's work never ends");
            }
        }
    }

    void checkMonsters(const rapidjson::Document& monsters) {
        // What the game refuses when it reads the targets: treatability, ids and chains.
        std::set<int> animations;
        for (const auto& [id, index] : aniIds_) animations.insert(id);
        // A tool or page table that did not load goes in as null, not as an empty one, which would
        // say that there are no tools or pages at all.
        addAll(RecordRules::checkMonsters(monsters, haveTools_ ? &tools_ : nullptr, &animations, haveModes_ ? &pages_ : nullptr).problems);
        std::map<int, size_t> seen;
        for (size_t i = 0; i < monsters.Size(); ++i) {
            const auto& o = monsters[static_cast<rapidjson::SizeType>(i)];
            if (!o.IsObject()) continue;
            // The game keeps an id once per page; the file keeps it once overall, so chains stay plain.
            auto [it, fresh] = seen.emplace(intOf(o, "ID"), i);
            const auto& first = monsters[static_cast<rapidjson::SizeType>(it->second)];
            // Each record is compared with the first holder of its ID. A repeat on that record's
            // own page is passed over here.
            if (!fresh && intOf(first, "SceneID") != intOf(o, "SceneID"))
                add(kMonsterFile, recordName(i, o), "ID", "repeats the ID of record " + std::to_string(it->second));
        }
        std::map<int, std::vector<size_t>> pages;
        for (size_t i = 0; i < monsters.Size(); ++i) {
            const auto& o = monsters[static_cast<rapidjson::SizeType>(i)];
            if (!o.IsObject()) continue;
            const std::string rec = recordName(i, o);
            const int page = intOf(o, "SceneID");
            pages[page].push_back(i);
            const int tooth = intOf(o, "YaID");
            // A missing YaID reads as 0 and so is reported as well.
            if (tooth != -1 && (tooth < 1 || tooth > 16)) {
                add(kMonsterFile, rec, "YaID", "tooth " + std::to_string(tooth) + " is neither 1 to 16 nor -1");
            }
            const std::string picture = strOf(o, "Picture");
            // The word "null" means no picture; an absent Picture reads as empty and is looked up
            // like a name.
            if (picture != "null" && !frames_.count(picture)) {
                add(kMonsterFile, rec, "Picture", "frame \"" + picture + "\" is on no sheet");
            }
            const int hit = intOf(o, "AniID");
            if (hit != 0) {
                if (!aniExists(hit)) add(kMonsterFile, rec, "AniID", "no animation record " + std::to_string(hit));
            }
            const int idle = intOf(o, "OriginalAniID");
            // The mark for none differs between the two fields: 0 in AniID above, -1 here. A
            // target whose picture is "null" skips this lookup whatever its idle id.
            if (idle != -1 && picture != "null") {
                if (!aniExists(idle)) add(kMonsterFile, rec, "OriginalAniID", "no animation record " + std::to_string(idle) + " (-1 is none)");
            }
        }
        // pages holds record indices in file order. A tooth page without records still goes
        // through, and then all 16 teeth are reported as missing; -1 skips the check.
        if (pages_.tooth != -1) checkToothLayer(monsters, pages[pages_.tooth]);
        // A treatment without a page of its own (a trimmed-down tree) is not checked for tool work.
        for (const RecordRules::ModeDef& mode : modes_) {
            if (!pages[mode.page].empty()) checkModePage(monsters, mode, pages[mode.page]);
        }
    }

    // The widgets a layout file names, each with the names of the widgets inside it; empty when the
    // file is not in the tree (a trimmed-down tree is not checked for them).
    std::map<std::string, std::set<std::string>> layoutWidgets(const char* rel) {
        std::map<std::string, std::set<std::string>> out;
        rapidjson::Document doc;
        std::string error;
        if (!readJson(root_ / rel, doc, error)) return out;
        // Returns the names below a widget without its own, which the parent adds. A panel holding
        // a box that holds a knife gives the panel box and knife, the box knife, and the knife an
        // empty set. Widgets that share a name pool what is inside them.
        std::function<std::set<std::string>(const rapidjson::Value&)> walk = [&](const rapidjson::Value& w) {
            std::set<std::string> inside;
            auto kids = w.IsObject() ? w.FindMember("children") : w.MemberEnd();
            if (w.IsObject() && kids != w.MemberEnd() && kids->value.IsArray()) {
                for (const auto& c : kids->value.GetArray()) {
                    std::set<std::string> below = walk(c);
                    if (c.IsObject()) below.insert(strOf(c, "name"));
                    inside.insert(below.begin(), below.end());
                }
            }
            if (w.IsObject()) out[strOf(w, "name")].insert(inside.begin(), inside.end());
            return inside;
        };
        walk(doc);
        return out;
    }

    // Each treatment's panel holds its tool pictures, and its wheel picture is on the wheel.
    void checkModeWidgets() {
        const auto game = layoutWidgets("UI/UI_Game.json");
        const auto wheel = layoutWidgets("UI/UI_Mode_Select.json");
        for (size_t i = 0; i < modes_.size(); ++i) {
            const RecordRules::ModeDef& m = modes_[i];
            const std::string rec = "mode " + std::to_string(m.id);
            auto panel = game.find(m.panel);
            // An empty map means the layout was not loaded, and then neither branch runs. A
            // picture may sit at any depth in its panel, since the set holds every descendant.
            if (!game.empty() && panel == game.end()) {
                add(RecordRules::kModeFile, rec, "Panel", "no panel \"" + m.panel + "\" in UI/UI_Game.json");
            } else if (panel != game.end()) {
                for (const RecordRules::ModeTool& t : m.tools)
                    if (!panel->second.count(t.picture))
                        add(RecordRules::kModeFile, rec, "Tools", "no picture \"" + t.picture + "\" in panel " + m.panel);
            }
            if (!wheel.empty() && !m.wheel.empty() && !wheel.count(m.wheel))
                add(RecordRules::kModeFile, rec, "Wheel", "no picture \"" + m.wheel + "\" in UI/UI_Mode_Select.json");
        }
    }

    // One tooth-bound target per tooth, and in ascending tool type then file order they come in tooth
    // order, so that the n-th of them is the target of tooth n.
    void checkToothLayer(const rapidjson::Document& monsters, const std::vector<size_t>& records) {
        std::map<int, std::vector<size_t>> byType;
        for (size_t i : records) byType[intOf(monsters[static_cast<rapidjson::SizeType>(i)], "Type")].push_back(i);
        int expected = 1;
        std::set<int> teeth;
        for (const auto& [type, list] : byType) {
            for (size_t i : list) {
                const auto& o = monsters[static_cast<rapidjson::SizeType>(i)];
                const int tooth = intOf(o, "YaID");
                if (!kEveryModeTools.count(type)) {
                    add(kMonsterFile, recordName(i, o), "Type", "tool " + std::to_string(type) + " is not bound in every treatment");
                }
                // Takes no place in the count, though its tool was checked above.
                if (tooth == -1) continue;
                if (!teeth.insert(tooth).second) {
                    add(kMonsterFile, recordName(i, o), "YaID", "a second tooth-layer target on tooth " + std::to_string(tooth));
                } else if (tooth != expected) {
                    add(kMonsterFile, recordName(i, o), "YaID",
                        "tooth " + std::to_string(tooth) + " comes where tooth " + std::to_string(expected) + " belongs");
                }
                // Advances for repeated and misplaced teeth too, as it counts positions. Teeth 1,
                // 3, 2 are reported twice: 3 where 2 belongs, then 2 where 3 belongs. Teeth 1, 1,
                // 2 give a second target on 1, then 2 where 3 belongs.
                ++expected;
            }
        }
        for (int n = 1; n <= 16; ++n) {
            if (!teeth.count(n))
                add(kMonsterFile, "page " + std::to_string(pages_.tooth), "YaID", "no tooth-layer target on tooth " + std::to_string(n));
        }
    }

    void checkModePage(const rapidjson::Document& monsters, const RecordRules::ModeDef& def, const std::vector<size_t>& records) {
        const int mode = def.id;
        std::set<int> panel;
        for (const RecordRules::ModeTool& t : def.tools) panel.insert(t.type);
        // The tools a target may need here: the panel's and the shared ones. With a panel of 1 and
        // 9 and targets for 5, 9 and 18, tool 5 is reported as not bound and, in the last loop,
        // tool 1 as having no target. A shared tool without a target is not reported.
        std::set<int> bound(panel);
        bound.insert(kEveryModeTools.begin(), kEveryModeTools.end());
        std::set<int> treated;
        for (size_t i : records) {
            const auto& o = monsters[static_cast<rapidjson::SizeType>(i)];
            const int type = intOf(o, "Type");
            treated.insert(type);
            if (!bound.count(type)) {
                add(kMonsterFile, recordName(i, o), "Type", "tool " + std::to_string(type) + " is not bound in treatment " + std::to_string(mode));
            }
        }
        for (const RecordRules::ModeTool& t : def.tools) {
            const int tool = t.type;
            if (!treated.count(tool)) {
                add(kMonsterFile, "page " + std::to_string(def.page), "Type",
                    "tool " + std::to_string(tool) + " of treatment " + std::to_string(mode) + " has no target");
            }
        }
    }

    fs::path root_;
    std::set<std::string> frames_;
    std::map<std::string, Armatures> armatures_;
    std::map<int, size_t> aniIds_;
    std::map<int, std::string> loopingAnis_;  // animation record -> its movement, for looping movements
    RecordRules::Tools tools_;
    // Tells a tool table that was read but holds nothing from one that was not read; checkMonsters
    // passes null for the second.
    bool haveTools_ = false;
    std::vector<RecordRules::ModeDef> modes_;
    RecordRules::Pages pages_;
    bool haveModes_ = false;
    std::vector<DataProblem> problems_;
};

}  // namespace

// The Checker lives for this one call; an empty list means that no check reported a problem.
std::vector<DataProblem> checkGameData(const std::string& assetRoot) { return Checker(assetRoot).run(); }

}  // namespace molaroo::check
