// The live targets, grouped by page and by the tool that treats them. The list holds the records by
// value and hands each a TargetId; widgets keep the id and look the record up, so a removed record is
// simply not found. Removing the last target of a page posts "MonsterComplete".
#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/GameDefine.h"
#include "Entity/Monster.h"
#include "Entity/RecordRules.h"
#include "eng/Ref.h"

using MonsterVec = std::vector<Monster*>;        // one tool's targets on a page, in file order (held by the list)
using MonsterGroup = std::map<int, MonsterVec>;  // tool type -> targets

class MonsterList : public eng::Ref {
public:
    MonsterList() = default;
    ~MonsterList() override = default;

    // Loads "config/Monster.json" for the current patient, judged against the player's tools.
    void initMonsterList();
    // Makes sure every page of the mode table (when given) has a group, then appends every target of
    // root in file order that the record rules accept (against tools and pages, when given); each
    // refused one gives a line. Does not empty the list first.
    void initMonsterList(const rapidjson::Value* root, const RecordRules::Tools* tools = nullptr,
                         const std::set<int>* animations = nullptr, const RecordRules::Pages* pages = nullptr);

    // Null for a page (or a page's tool) that is not, or no longer, in the list. A record stays where
    // it is until it is removed; the group and its lists change with every removal on the page.
    const MonsterGroup* getMonsterType(int page) const;
    const MonsterVec* getMonsters(int page, int type) const;
    Monster* getMonster(int page, int type, int id) const;
    // Pages ascending, tools ascending, each list from the front.
    Monster* getMonsterByID(int id) const;
    // The target of the page with that id (the record rules keep ids unique on a page), or null.
    Monster* findOnPage(int page, int id) const;
    // The record a handle names; null once it has been removed.
    Monster* find(TargetId id) const;
    // Calls fn on every target of the page, tools ascending and each tool's targets in file order.
    // fn may remove targets, the page or everything: a target removed before its turn is skipped.
    void forEachTarget(int page, const std::function<void(Monster&)>& fn) const;

    // Removes every target of (page, type) with that id; a tool without targets leaves the group and
    // a page without tools leaves the list, and then "MonsterComplete" is posted.
    void removeMonster(int page, int type, int id);
    // Removes the one record the handle names, with the same consequences; nothing for a handle
    // whose record is gone.
    void removeMonster(TargetId id);
    // The same with the record's own handle (a record outside the list is left alone).
    void removeMonster(const Monster* target);
    // Removes every target of the page and, when the page was there, posts "MonsterComplete" as the
    // removal of its last target does (a page that cannot be played counts as cleared).
    void clearPage(int page);
    void releaseMonsterList();

    // True when the file had targets for the page and the record rules kept none of them.
    bool wasEmptied(int page) const { return emptied_.count(page) > 0; }

    // Number of targets on each page (the trace's state).
    std::map<int, size_t> countByPage() const;

private:
    // Removes the targets of (page, type) that match, then applies the page rule above.
    void removeWhere(int page, int type, const std::function<bool(const Monster&)>& match);

    mutable std::map<TargetId, Monster> records_;  // node-based: a record never moves while held
    std::map<int, MonsterGroup> pages_;            // the order of play, pointing into records_
    std::set<int> emptied_;
};
