// What makes the mode table ("config/Mode.json"), a tool record ("config/Item.json") and a target
// record ("config/Monster.json") usable in a treatment. The game's readers drop what these rules refuse, so that every page can still be
// cleared, and the data check reports the same problems at build time. Each problem is one line
// naming file, record and field. Plain RapidJSON and the standard library only: the build tools link
// this without the engine.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

struct RecordProblem {
    std::string file;    // "config/Monster.json"
    std::string record;  // "record 17 (ID 701)", "page 3"; empty for the whole file
    std::string field;   // "DoneNum"; empty when no single field is at fault
    std::string what;
    std::string line() const;
};

class RecordRules {
public:
    static constexpr const char* kItemFile = "config/Item.json";
    static constexpr const char* kMonsterFile = "config/Monster.json";
    static constexpr const char* kModeFile = "config/Mode.json";
    static constexpr int kToolCount = 29;     // tool types 0 to 28
    static constexpr int kMaxPage = 99;       // page ids are 0 to this
    static constexpr int kProcessCount = 14;  // hit processes 0 to 13
    static constexpr int kMaxHits = 100;      // more hits than a child will give one target
    static constexpr double kMaxCoord = 100000;
    static constexpr int kClip = 6;  // its targets come into play when the pliers have pulled the tooth
    static constexpr int kHitNone = 7;  // these three never finish a target
    static constexpr int kHitColour = 10;
    static constexpr int kHitPattern = 11;
    static constexpr int kHitAnimation = 9;  // the target is done when its hit animation (and its reverse) ends
    static constexpr int kHitKill = 13;      // the target is done when its dying animation (idle id + 1) ends

    // The pages of targets by what they are for, as the mode table names them.
    struct Pages {
        std::set<int> modes;  // each treatment's own page
        int inner = -1;       // the inner tooth view's page; -1 none
        int tooth = -1;       // the tooth layer (one target per tooth, every treatment); -1 none
        // The pages a treatment must clear to go on: its own and the inner view's.
        bool mustClear(int page) const { return page == inner || modes.count(page) > 0; }
        bool known(int page) const { return page == tooth || mustClear(page); }
    };

    // One treatment of the mode table.
    struct ModeTool {
        std::string picture;  // the tool's picture in the mode's panel
        int type = 0;         // its tool type
    };
    struct ModeDef {
        int id = 0;              // the wheel's order
        int page = 0;            // its page of targets in "config/Monster.json"
        std::string panel;       // its tool panel on the game screen's first tray page
        std::vector<ModeTool> tools;
        std::string wheel;       // its picture on the mode wheel; empty for none
        std::string themeSheet;  // the sheet of its own tool pictures; empty when they are shared
        std::string sheets;      // the entry of "config/sheets.json" resident while it plays; empty none
    };
    struct ModeVerdict {
        std::vector<ModeDef> modes;  // the usable ones, by ascending id
        Pages pages;
        std::vector<RecordProblem> problems;
    };
    // The mode table, an object: "InnerPage" and "ToothPage" (page ids), "Modes" (an array of
    // treatments, each "ID", "Page", "Panel", "Tools" [{"Picture", "Type"}], "Wheel", "ThemeSheet",
    // "Sheets"). A treatment is refused when it is not an object, its "ID" or "Page" is no integer
    // 0 to 99 or repeats another's, its page is the inner view's or the tooth layer's, it has no
    // panel, or a tool that is not a picture name and a tool type; a text field of another type is
    // refused too. A null root was reported where it was read.
    static ModeVerdict checkModes(const rapidjson::Value* root);

    // What a target needs to know of the tool that treats it.
    struct Tool {
        int processId = 0;
        bool reaches = false;  // its trigger zone has an area
    };
    using Tools = std::map<int, Tool>;

    struct ItemVerdict {
        std::vector<bool> keep;  // by record index
        Tools tools;             // the kept tools by id
        std::vector<RecordProblem> problems;
    };
    // The behaviours a special tool may name in "Kind".
    static bool isToolKind(const std::string& kind);

    // Records of root (an array) that are refused: an "ID" that is no tool type or repeats an earlier
    // one (a record without "ID" is tool 0), a "ProcessId" outside 0 to 13, a "Trigger", "MoveRange",
    // "ConfigPos" or "HitParticlePos" holding a number that is not finite or beyond any screen, a
    // "Kind" that names no behaviour, a "Scrub" outside -1 to 1.
    static ItemVerdict checkItems(const rapidjson::Value& root);

    struct MonsterVerdict {
        std::vector<bool> keep;               // by record index
        std::map<size_t, int> appearMid;      // records whose "AppearMID" is read as this instead
        std::set<int> emptiedPages;           // pages to clear that had records and kept none (no line)
        std::vector<RecordProblem> problems;
    };
    // Records of root (an array) refused on their own: not an object, a page outside 0 to 99 or (with
    // the pages) none of the mode table's, an "ID" used before on the same page (one target's removal
    // would take the other's record with it), a "TrayPos" or "Loop" holding a number that is not
    // finite or beyond any screen, or a "Loop" whose numbers do not pair up into legs. With the
    // tools that will treat them, also the records that cannot be treated: a "Type" that names no
    // tool or one without a trigger zone, on the pages that must be cleared a tool whose hits never
    // finish a target, no picture, a "DoneNum" outside 1 to 100, and on the pages
    // that must be cleared (the treatments' and the inner view's) a "null" picture or a target that starts out of play and that no
    // target reveals; and an "AppearMID" that names no other target of the same page, or one another
    // record reveals, is read as 0 (none). With the animation records' ids as well, a target whose
    // tool finishes it through animations that are not there is left out too.
    static MonsterVerdict checkMonsters(const rapidjson::Value& root, const Tools* tools,
                                        const std::set<int>* animations = nullptr, const Pages* pages = nullptr);

    // The record's name in a problem line: "record N (ID x)".
    static std::string recordName(size_t index, const rapidjson::Value& record);
};
