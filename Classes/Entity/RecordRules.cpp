/*
 * Judges the parsed tables of tools, treatments and targets, and returns verdicts saying what to
 * keep and which problems to report. The checks neither change the JSON nor log anything; that is
 * left to the callers. checkMonsters builds on the other two tables: it takes the tools' hit
 * processes and reach, and the pages the treatments use. Within a table, a record claims its id
 * only once it has passed its own checks, so a refused record does not block a later one with the
 * same id.
 */
#include "Entity/RecordRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Empty parts are skipped, so a problem of the whole table reads as just the file and the text,
// while one in a record adds, for example, "record 3 (ID 7)" and the field in quotes.
std::string RecordProblem::line() const {
    std::string s = file;
    if (!record.empty()) s += ": " + record;
    if (!field.empty()) s += ": field \"" + field + "\"";
    return s + ": " + what;
}

namespace {

// The integer member key; fallback when it is absent or not a 32-bit integer.
int intOf(const rapidjson::Value& o, const char* key, int fallback = 0) {
    // FindMember requires an object, so callers test IsObject first. RapidJSON does not count 3.0
    // as an int, so it gives the fallback as well.
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsInt()) ? it->value.GetInt() : fallback;
}

std::string strOf(const rapidjson::Value& o, const char* key) {
    auto it = o.FindMember(key);
    // A member of another type looks the same as a missing one: both give an empty text.
    return (it != o.MemberEnd() && it->value.IsString()) ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                         : std::string();
}

// Tells a stored 0 from a missing member, which intOf with its default fallback cannot.
bool hasInt(const rapidjson::Value& o, const char* key) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsInt();
}

// The numbers of a brace text such as "{10,20,30,40}", as the game's readers scan them.
std::vector<double> numbersOf(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        // strtod also accepts "inf" and "nan", which is why badNumber has to test the results. A
        // text "12,abc,5" gives just 12.
        const double v = std::strtod(p, &end);
        if (end == p) break;  // not a number: the scan stops here, the rest stays 0
        out.push_back(v);
        p = end;
    }
    return out;
}

// The first value of numbers that is not finite or lies beyond any screen, as text; empty when none.
std::string badNumber(const std::vector<double>& numbers) {
    for (double v : numbers) {
        // The isfinite test is needed for NaN, since comparing NaN with the limit is false.
        if (!std::isfinite(v) || std::fabs(v) > RecordRules::kMaxCoord) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v);
            return buf;
        }
    }
    return {};
}

}  // namespace

// The index is the position in the array, counted from 0. The ID is added only when it can be
// read, so this works for records that are not objects too.
std::string RecordRules::recordName(size_t index, const rapidjson::Value& record) {
    std::string s = "record " + std::to_string(index);
    if (record.IsObject() && hasInt(record, "ID")) s += " (ID " + std::to_string(intOf(record, "ID")) + ")";
    return s;
}

bool RecordRules::isToolKind(const std::string& kind) {
    static const std::set<std::string> kinds = {"tweezers", "pliers", "clip", "crown", "needle", "endoscope"};
    return kinds.count(kind) > 0;
}

// Walks the records once, and each failed check reports one problem and moves on to the next
// record. The first record to pass every check owns its ID, and later ones with that ID are
// refused.
RecordRules::ItemVerdict RecordRules::checkItems(const rapidjson::Value& root) {
    ItemVerdict v;
    if (!root.IsArray()) return v;
    // The marks start false and match the array by index, as RecordMap::fill expects; a record is
    // kept only where the code sets its mark.
    v.keep.assign(root.Size(), false);
    std::map<int, size_t> seen;
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const rapidjson::Value& o = root[i];
        const std::string rec = recordName(i, o);
        // Only reports: the caller still has to skip the record itself.
        auto refuse = [&](const char* field, const std::string& what) {
            v.problems.push_back({kItemFile, rec, field, what + "; the tool is left out"});
        };
        // A record that is not an object, or has no "ID", is read as tool 0 with defaults (the reader
        // says so in its own line).
        const int id = o.IsObject() ? intOf(o, "ID") : 0;
        if (!o.IsObject()) {
            // The first such record takes tool 0 if no earlier one holds it, and a later object
            // with ID 0 is then refused as a repeat. It gets no entry in v.tools.
            if (seen.emplace(0, i).second) v.keep[i] = true;
            continue;
        }
        if (id < 0 || id >= kToolCount) {
            refuse("ID", "tool " + std::to_string(id) + " is not 0 to 28");
            continue;
        }
        if (auto it = seen.find(id); it != seen.end()) {
            refuse("ID", "repeats the ID of record " + std::to_string(it->second));
            continue;
        }
        const int process = intOf(o, "ProcessId");
        if (process < 0 || process >= kProcessCount) {
            refuse("ProcessId", "hit process " + std::to_string(process) + " is not 0 to 13");
            continue;
        }
        // The inner break leaves only the loop over the fields, so this flag carries the refusal
        // out to the record loop.
        bool ok = true;
        for (const char* field : {"Trigger", "MoveRange", "ConfigPos", "HitParticlePos"}) {
            const std::string bad = badNumber(numbersOf(strOf(o, field)));
            if (!bad.empty()) {
                refuse(field, bad + " is not a finite position on the screen");
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        // An absent or empty Kind is accepted; the empty text is not among the known kinds, so it
        // has to be let through before the lookup.
        if (const std::string kind = strOf(o, "Kind"); !kind.empty() && !isToolKind(kind)) {
            refuse("Kind", "\"" + kind + "\" names no tool behaviour");
            continue;
        }
        if (const int scrub = intOf(o, "Scrub"); scrub < -1 || scrub > 1) {
            refuse("Scrub", std::to_string(scrub) + " is not -1, 0 or 1");
            continue;
        }
        seen.emplace(id, i);
        v.keep[i] = true;
        const std::vector<double> zone = numbersOf(strOf(o, "Trigger"));
        // The tool reaches targets only if the zone's third and fourth numbers are both above 0:
        // "{10,20,30,40}" does, while "{10,20,0,40}" or a text with fewer than four numbers does
        // not.
        v.tools[id] = {process, zone.size() >= 4 && zone[2] > 0 && zone[3] > 0};
    }
    return v;
}

// Settles the two named pages first, then judges each treatment against them and against those
// already accepted. A null root gives an empty verdict without a line, whereas a table without a
// "Modes" list gets one.
RecordRules::ModeVerdict RecordRules::checkModes(const rapidjson::Value* root) {
    ModeVerdict v;
    if (!root) return v;
    auto whole = [&](const std::string& what) { v.problems.push_back({kModeFile, "", "", what}); };
    const rapidjson::Value* listed = nullptr;
    if (root->IsObject()) {
        auto it = root->FindMember("Modes");
        if (it != root->MemberEnd() && it->value.IsArray()) listed = &it->value;
    }
    if (!listed) {
        whole("the top level is not an object with a \"Modes\" list; no treatment can be chosen");
        return v;
    }
    // A named page that is missing leaves that part out of every treatment, with one line.
    auto namedPage = [&](const char* key, const char* part) {
        auto it = root->FindMember(key);
        if (it != root->MemberEnd() && it->value.IsInt() && it->value.GetInt() >= 0 && it->value.GetInt() <= kMaxPage)
            return it->value.GetInt();
        v.problems.push_back({kModeFile, "", key, std::string("not a page 0 to 99; no treatment has ") + part});
        return -1;
    };
    // Both pages must be known before the loop below, which refuses any treatment that claims one
    // of them.
    v.pages.inner = namedPage("InnerPage", "the inner tooth view");
    v.pages.tooth = namedPage("ToothPage", "the tooth layer");
    // The test for -1 keeps two missing pages from being reported as a clash.
    if (v.pages.inner != -1 && v.pages.inner == v.pages.tooth) {
        v.problems.push_back({kModeFile, "", "ToothPage", "the inner tooth view's page too; no treatment has the tooth layer"});
        v.pages.tooth = -1;
    }

    const rapidjson::Value& list = *listed;
    // Both map an accepted value to its record index, so that a refusal can name the earlier
    // record.
    std::map<int, size_t> ids, pages;
    // Sorted by id, so the treatments come out in ascending order whatever the file's order: 5, 2,
    // 9 becomes 2, 5, 9.
    std::map<int, ModeDef> byId;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& o = list[i];
        const std::string rec = recordName(i, o);
        auto refuse = [&](const char* field, const std::string& what) {
            v.problems.push_back({kModeFile, rec, field, what + "; the treatment is left out"});
        };
        if (!o.IsObject()) {
            refuse("", "is not an object");
            continue;
        }
        ModeDef m;
        // Leaves out unchanged when the member is missing, not an integer or outside 0 to
        // kMaxPage.
        auto number = [&](const char* key, int& out) {
            if (!hasInt(o, key) || intOf(o, key) < 0 || intOf(o, key) > kMaxPage) return false;
            out = intOf(o, key);
            return true;
        };
        if (!number("ID", m.id)) {
            refuse("ID", "missing or not an integer 0 to 99");
            continue;
        }
        if (auto it = ids.find(m.id); it != ids.end()) {
            refuse("ID", "repeats the ID of record " + std::to_string(it->second));
            continue;
        }
        if (!number("Page", m.page)) {
            refuse("Page", "missing or not a page 0 to 99");
            continue;
        }
        // m.page is at least 0 here, so a named page that was set to -1 matches no treatment.
        if (m.page == v.pages.inner || m.page == v.pages.tooth) {
            refuse("Page", "page " + std::to_string(m.page) + " is the " + (m.page == v.pages.inner ? "inner tooth view's" : "tooth layer's"));
            continue;
        }
        if (auto it = pages.find(m.page); it != pages.end()) {
            refuse("Page", "page " + std::to_string(m.page) + " is record " + std::to_string(it->second) + "'s already");
            continue;
        }
        // Text fields: absent is empty, another type is refused.
        bool ok = true;
        // Each pair ties a key to the field of m that receives its text; the first member of a
        // wrong type ends the loop and refuses the treatment.
        for (auto [key, out] : {std::pair<const char*, std::string*>{"Panel", &m.panel}, {"Wheel", &m.wheel},
                                {"ThemeSheet", &m.themeSheet}, {"Sheets", &m.sheets}}) {
            auto it = o.FindMember(key);
            if (it == o.MemberEnd()) continue;
            if (!it->value.IsString()) {
                refuse(key, "not a text");
                ok = false;
                break;
            }
            *out = std::string(it->value.GetString(), it->value.GetStringLength());
        }
        if (!ok) continue;
        if (m.panel.empty()) {
            refuse("Panel", "missing: no tools to treat with");
            continue;
        }
        auto tools = o.FindMember("Tools");
        if (tools == o.MemberEnd() || !tools->value.IsArray()) {
            refuse("Tools", "not a list of tools");
            continue;
        }
        // One bad tool refuses the whole treatment and ends the loop, so a treatment gives at most
        // one line here. An empty list passes.
        for (rapidjson::SizeType k = 0; k < tools->value.Size() && ok; ++k) {
            const rapidjson::Value& t = tools->value[k];
            const std::string picture = t.IsObject() ? strOf(t, "Picture") : std::string();
            // The fallback of -1 makes a missing type fail the range test; with 0 it would pass as
            // tool 0.
            const int type = t.IsObject() ? intOf(t, "Type", -1) : -1;
            if (picture.empty() || type < 0 || type >= kToolCount) {
                refuse("Tools", "tool " + std::to_string(k) + " is not a picture name and a tool type 0 to 28");
                ok = false;
            }
            m.tools.push_back({picture, type});
        }
        if (!ok) continue;
        // Claimed only now that every check has passed. m is moved away last, after its page has
        // been noted.
        ids.emplace(m.id, i);
        pages.emplace(m.page, i);
        v.pages.modes.insert(m.page);
        byId.emplace(m.id, std::move(m));
    }
    for (auto& [id, m] : byId) v.modes.push_back(std::move(m));
    if (v.modes.empty()) whole("no treatment to choose");
    return v;
}

// Works in two stages: each record is judged on its own, then the kept ones together, by following
// which target reveals which. A null tools, animations or pages means the checks that need it are
// skipped; without tools only the first stage runs, and only in part.
RecordRules::MonsterVerdict RecordRules::checkMonsters(const rapidjson::Value& root, const Tools* tools,
                                                       const std::set<int>* animations, const Pages* pages) {
    MonsterVerdict v;
    if (!root.IsArray()) return v;
    const size_t n = root.Size();
    v.keep.assign(n, false);
    auto refuse = [&](size_t i, const char* field, const std::string& what) {
        v.problems.push_back({kMonsterFile, recordName(i, root[rapidjson::SizeType(i)]), field, what + "; the target is left out"});
    };
    auto at = [&](size_t i) -> const rapidjson::Value& { return root[rapidjson::SizeType(i)]; };

    // Records that can be treated at all, each on its own.
    std::map<std::pair<int, int>, size_t> byId;  // (page, id) -> record
    std::set<int> pagesInFile;
    int noAnimation = 0;  // targets left out because there are no animation records at all
    // A null tools means there is nothing to judge by, but an empty one means no target could be
    // treated, so everything is refused with a single line.
    if (tools && tools->empty() && n > 0) {
        // Reported where the tools were read; one line here instead of one per target.
        v.problems.push_back({kMonsterFile, "", "", "no tool record to treat any target with; every target is left out"});
        return v;
    }
    for (size_t i = 0; i < n; ++i) {
        const rapidjson::Value& o = at(i);
        if (!o.IsObject()) {
            refuse(i, "", "is not an object");
            continue;
        }
        const int id = intOf(o, "ID"), page = intOf(o, "SceneID"), type = intOf(o, "Type");
        if (page < 0 || page > kMaxPage) {
            refuse(i, "SceneID", "page " + std::to_string(page) + " is outside 0 to 99");
            continue;
        }
        if (pages && !pages->known(page)) {
            refuse(i, "SceneID", "page " + std::to_string(page) + " is no treatment's, nor the inner view's or the tooth layer's");
            continue;
        }
        // Noted before the remaining checks, so that a page whose targets are all refused can
        // still be recognised as emptied at the end.
        pagesInFile.insert(page);
        std::string badPlace;
        for (const char* field : {"TrayPos", "Loop"}) {
            if (const std::string bad = badNumber(numbersOf(strOf(o, field))); !bad.empty()) {
                refuse(i, field, bad + " is not a finite position on the screen");
                badPlace = field;
                break;
            }
        }
        if (!badPlace.empty()) continue;
        if (numbersOf(strOf(o, "Loop")).size() % 2 != 0) {
            refuse(i, "Loop", "its numbers do not pair up into legs");
            continue;
        }
        // The key includes the page, so the same ID may appear on two pages; only a repeat within
        // one page is refused.
        if (auto it = byId.find({page, id}); it != byId.end()) {
            refuse(i, "ID", "page " + std::to_string(page) + " already has a target with ID " + std::to_string(id) +
                                " (record " + std::to_string(it->second) + ")");
            continue;
        }
        if (!tools) {  // the record alone: only what keeps the list sound
            byId.emplace(std::make_pair(page, id), i);
            v.keep[i] = true;
            continue;
        }
        // False without a mode table. On a page that need not be cleared, a target may have a tool
        // without a trigger zone, a tool that never finishes it, a "null" picture or missing
        // animations.
        const bool mustClear = pages && pages->mustClear(page);
        if (type < 0 || type >= kToolCount || !tools->count(type)) {
            refuse(i, "Type", "tool " + std::to_string(type) + " names no tool");
            continue;
        }
        if (!tools->at(type).reaches && mustClear) {
            refuse(i, "Type", "tool " + std::to_string(type) + " has no trigger zone to reach it with");
            continue;
        }
        const int process = tools->at(type).processId;
        if (mustClear && (process == kHitNone || process == kHitColour || process == kHitPattern)) {
            refuse(i, "Type", "tool " + std::to_string(type) + " never finishes a target (hit process " + std::to_string(process) + ")");
            continue;
        }
        const std::string picture = strOf(o, "Picture");
        if (picture.empty() || (picture == "null" && mustClear)) {
            refuse(i, "Picture", picture.empty() ? "missing: nothing to treat" : "\"null\": nothing to treat");
            continue;
        }
        // A missing DoneNum reads as 0 and is refused here.
        const int hits = intOf(o, "DoneNum");
        if (hits < 1 || hits > kMaxHits) {
            refuse(i, "DoneNum", std::to_string(hits) + " hits: a target needs 1 to " + std::to_string(kMaxHits));
            continue;
        }
        if (animations && mustClear) {
            auto has = [&](int a) { return animations->count(a) > 0; };
            const int hit = intOf(o, "AniID"), idle = intOf(o, "OriginalAniID");
            // Without any animation record (reported where they were read) one line says it for all.
            if (process == kHitAnimation && !(has(hit) && has(hit + 1))) {
                if (animations->empty()) {
                    ++noAnimation;
                } else {
                    refuse(i, "AniID", "animation record " + std::to_string(hit) + " or " + std::to_string(hit + 1) +
                                           " is missing, and only its end finishes the target");
                }
                continue;
            }
            // The dying animation is the record after the idle one, so OriginalAniID 20 requires
            // 20 and 21. The test for -1 stops a target without an idle animation from passing on
            // the strength of record 0.
            if (process == kHitKill && !(idle != -1 && has(idle) && has(idle + 1))) {
                if (animations->empty()) {
                    ++noAnimation;
                } else {
                    refuse(i, "OriginalAniID", "dying animation record " + std::to_string(idle + 1) +
                                                   " is missing, and only its end finishes the target");
                }
                continue;
            }
        }
        byId.emplace(std::make_pair(page, id), i);
        v.keep[i] = true;
    }

    // One line with the count stands in for a line per target, as the cause is the same for all of
    // them.
    if (noAnimation > 0) {
        v.problems.push_back({kMonsterFile, "", "", "no animation record to finish " + std::to_string(noAnimation) +
                                                        " targets with (their tools finish them by animations); they are left out"});
    }
    if (!tools) return v;

    // Chains: a target reveals another of its own page when it is done.
    auto pageOf = [&](size_t i) { return intOf(at(i), "SceneID"); };
    std::map<size_t, int> reveals;  // record -> the record index it reveals
    // The reverse direction, target to revealer, ensures that a target is revealed by one record
    // at most; the first in file order wins.
    std::map<size_t, size_t> revealedBy;
    for (size_t i = 0; i < n; ++i) {
        if (!v.keep[i]) continue;
        const int next = intOf(at(i), "AppearMID");
        // Both 0 and -1 mean that the target reveals nothing.
        if (next == 0 || next == -1) continue;
        // byId holds only records kept by the first stage, so naming a refused target is reported
        // as naming none.
        auto it = byId.find({pageOf(i), next});
        std::string why;
        if (next == intOf(at(i), "ID")) {
            why = "names the target itself";
        } else if (it == byId.end()) {
            why = "no target with ID " + std::to_string(next) + " on page " + std::to_string(pageOf(i));
        } else if (auto by = revealedBy.find(it->second); by != revealedBy.end()) {
            why = "target " + std::to_string(next) + " is revealed by record " + std::to_string(by->second) + " already";
        }
        if (!why.empty()) {
            v.problems.push_back({kMonsterFile, recordName(i, at(i)), "AppearMID", why + "; it reveals nothing"});
            // The target itself stays; MonsterList puts this 0 in place of the id read from the
            // file.
            v.appearMid[i] = 0;
        } else {
            reveals[i] = int(it->second);
            revealedBy[it->second] = i;
        }
    }

    // On the pages that must be cleared, every target has to come into play: from the start, by a
    // chain from one that does, or (the clip's) once the pliers have pulled its tooth.
    auto inPlay = [&](size_t i) {
        const rapidjson::Value& o = at(i);
        if (intOf(o, "Type") == kClip) return true;
        const bool shown = intOf(o, "Visible") != 0 && intOf(o, "Valid") != 0;
        // On the inner view's page a target must also have IsLoad set; elsewhere Visible and Valid
        // are enough.
        return pages && pageOf(i) == pages->inner ? shown && intOf(o, "IsLoad") != 0 : shown;
    };
    // Starts from the targets in play and follows the reveals. If 1 is in play, reveals 2, and 2
    // reveals 3, all three are reached; if 4 and 5 reveal only each other and both start out of
    // play, neither is.
    std::vector<bool> reached(n, false);
    std::vector<size_t> todo;
    for (size_t i = 0; i < n; ++i) {
        // Targets on pages that need not be cleared count as reached from the start, so they are
        // not refused below.
        if (v.keep[i] && (!(pages && pages->mustClear(pageOf(i))) || inPlay(i))) {
            reached[i] = true;
            todo.push_back(i);
        }
    }
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        auto it = reveals.find(i);
        // Skipping targets already reached ends the walk even when reveals form a ring.
        if (it != reveals.end() && !reached[size_t(it->second)]) {
            reached[size_t(it->second)] = true;
            todo.push_back(size_t(it->second));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (v.keep[i] && !reached[i]) {
            // Names the first field that keeps the target out, in the order Valid, Visible,
            // IsLoad.
            refuse(i, intOf(at(i), "Valid") == 0 ? "Valid" : (intOf(at(i), "Visible") == 0 ? "Visible" : "IsLoad"),
                   "never comes into play: it starts out of play and no target reveals it");
            // The mark was set in the first stage and refuse does not touch it, so it is cleared
            // here.
            v.keep[i] = false;
        }
    }
    // Gathered only after the reach test, since that can remove the last target of a page.
    std::set<int> keptPages;
    for (size_t i = 0; i < n; ++i)
        if (v.keep[i]) keptPages.insert(pageOf(i));
    for (int page : pagesInFile) {
        // A page with no records in the file is not listed: emptied means that it had targets and
        // lost them all.
        if (pages && pages->mustClear(page) && !keptPages.count(page)) v.emptiedPages.insert(page);
    }
    return v;
}
