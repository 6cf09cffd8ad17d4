// The live targets, grouped by page and by the tool that treats them. Removing the last target of a
// page posts "MonsterComplete".
#pragma once
#include <map>
#include <set>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/GameDefine.h"
#include "Entity/Monster.h"
#include "Entity/RecordRules.h"
#include "eng/Ref.h"

using MonsterVec = std::vector<Monster*>;        // one tool's targets on a page, in file order
using MonsterGroup = std::map<int, MonsterVec*>;  // tool type -> targets

class MonsterList : public eng::Ref {
public:
    MonsterList() = default;
    ~MonsterList() override;

    // Loads "config/Monster.json" for the current patient, judged against the player's tools.
    void initMonsterList();
    // Makes sure every page of the mode table (when given) has a group, then appends every target of
    // root in file order that the record rules accept (against tools and pages, when given); each
    // refused one gives a line. Does not empty the list first.
    void initMonsterList(const rapidjson::Value* root, const RecordRules::Tools* tools = nullptr,
                         const std::set<int>* animations = nullptr, const RecordRules::Pages* pages = nullptr);

    MonsterGroup* getMonsterType(int page) const;
    MonsterVec* getMonsters(int page, int type) const;
    Monster* getMonster(int page, int type, int id) const;
    // Pages ascending, tools ascending, each list from the front.
    Monster* getMonsterByID(int id) const;

    // Deletes every target of (page, type) with that id; a tool without targets leaves the group and
    // a page without tools leaves the list, and then "MonsterComplete" is posted.
    void removeMonster(int page, int type, int id);
    // The same with the target's own page, tool and id (the target is deleted).
    void removeMonster(Monster* target);
    // Deletes every target of the page and, when the page was there, posts "MonsterComplete" as the
    // removal of its last target does (a page that cannot be played counts as cleared).
    void clearPage(int page);
    void releaseMonsterList();

    // True when the file had targets for the page and the record rules kept none of them.
    bool wasEmptied(int page) const { return emptied_.count(page) > 0; }

    // Number of targets on each page (the trace's state).
    std::map<int, size_t> countByPage() const;

private:
    std::map<int, MonsterGroup*> pages_;  // owned, with their lists and targets
    std::set<int> emptied_;
};
