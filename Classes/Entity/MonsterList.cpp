#include "Entity/MonsterList.h"

#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/JsonField.h"
#include "Entity/ModeList.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"

namespace {
// Handles are unique across every list of the run, so one from a list that was rebuilt or replaced
// names nothing in the new one.
TargetId nextTargetId() {
    static uint32_t last = 0;
    if (++last == 0) ++last;
    return static_cast<TargetId>(last);
}
}  // namespace

void MonsterList::initMonsterList() {
    Player* player = EntityMgr::getInstance()->player;
    int roleId = player ? player->curRoleId : 0;
    RecordRules::Tools tools;
    std::set<int> animations;
    if (player && player->itemList) tools = player->itemList->toolRules();
    if (player && player->aniList) animations = player->aniList->ids();
    // Without a usable mode table (one line where it was read) no page is judged by what it is for.
    initMonsterList(ConfigDataCenter::getInstance()->monster(roleId), player && player->itemList ? &tools : nullptr,
                    player && player->aniList ? &animations : nullptr,
                    player && player->modeList && player->modeList->size() > 0 ? &player->modeList->pages() : nullptr);
}

void MonsterList::initMonsterList(const rapidjson::Value* root, const RecordRules::Tools* tools,
                                  const std::set<int>* animations, const RecordRules::Pages* pages) {
    if (pages) {
        std::set<int> all(pages->modes);
        for (int page : {pages->inner, pages->tooth})
            if (page != -1) all.insert(page);
        for (int page : all) pages_.try_emplace(page);
    }
    if (!jsonfield::checkRecords(root, Monster::kFile)) return;
    // A record that cannot be treated is left out, so that its page can still be cleared; a repeated
    // id would let one target's removal take another's record with it.
    const RecordRules::MonsterVerdict verdict = RecordRules::checkMonsters(*root, tools, animations, pages);
    for (const RecordProblem& p : verdict.problems) ENG_LOGE("config", "%s", p.line().c_str());
    emptied_.insert(verdict.emptiedPages.begin(), verdict.emptiedPages.end());
    for (rapidjson::SizeType i = 0; i < root->Size(); ++i) {
        Monster m((*root)[i]);
        if (!verdict.keep[i]) continue;
        if (auto fix = verdict.appearMid.find(i); fix != verdict.appearMid.end()) m.appearMid = fix->second;
        // Without the mode table a page gets its group with its first target.
        MonsterGroup& group = pages_[m.sceneId];
        m.listId = nextTargetId();
        Monster& held = records_.emplace(m.listId, std::move(m)).first->second;
        group[held.type].push_back(&held);
    }
}

const MonsterGroup* MonsterList::getMonsterType(int page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : &it->second;
}

const MonsterVec* MonsterList::getMonsters(int page, int type) const {
    const MonsterGroup* group = getMonsterType(page);
    if (!group) return nullptr;
    auto it = group->find(type);
    return it == group->end() ? nullptr : &it->second;
}

Monster* MonsterList::getMonster(int page, int type, int id) const {
    const MonsterVec* list = getMonsters(page, type);
    if (!list) return nullptr;
    for (Monster* m : *list) {
        if (m->id == id) return m;
    }
    return nullptr;
}

Monster* MonsterList::getMonsterByID(int id) const {
    for (const auto& [page, group] : pages_) {
        if (Monster* m = findOnPage(page, id)) return m;
    }
    return nullptr;
}

Monster* MonsterList::findOnPage(int page, int id) const {
    const MonsterGroup* group = getMonsterType(page);
    if (!group) return nullptr;
    for (const auto& [type, list] : *group) {
        for (Monster* m : list) {
            if (m->id == id) return m;
        }
    }
    return nullptr;
}

Monster* MonsterList::find(TargetId id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

void MonsterList::forEachTarget(int page, const std::function<void(Monster&)>& fn) const {
    // The order is taken first, so that fn may change the list under it.
    std::vector<TargetId> ids;
    if (const MonsterGroup* group = getMonsterType(page)) {
        for (const auto& [type, list] : *group) {
            for (const Monster* m : list) ids.push_back(m->listId);
        }
    }
    for (TargetId id : ids) {
        if (Monster* m = find(id)) fn(*m);
    }
}

void MonsterList::removeWhere(int page, int type, const std::function<bool(const Monster&)>& match) {
    auto pageIt = pages_.find(page);
    if (pageIt == pages_.end()) return;
    MonsterGroup& group = pageIt->second;
    if (auto typeIt = group.find(type); typeIt != group.end()) {
        MonsterVec& list = typeIt->second;
        for (auto it = list.begin(); it != list.end();) {
            if (match(**it)) {
                const TargetId gone = (*it)->listId;
                it = list.erase(it);
                records_.erase(gone);
            } else {
                ++it;
            }
        }
        if (list.empty()) group.erase(typeIt);
    }
    if (group.empty()) {
        // The page leaves the list before the post, so an observer that reads or changes the list
        // sees it complete.
        pages_.erase(pageIt);
        eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
    }
}

void MonsterList::removeMonster(int page, int type, int id) {
    removeWhere(page, type, [id](const Monster& m) { return m.id == id; });
}

void MonsterList::removeMonster(TargetId id) {
    const Monster* target = find(id);
    if (!target) return;
    removeWhere(target->sceneId, target->type, [id](const Monster& m) { return m.listId == id; });
}

void MonsterList::removeMonster(const Monster* target) {
    if (target) removeMonster(target->listId);
}

void MonsterList::clearPage(int page) {
    auto it = pages_.find(page);
    if (it == pages_.end()) return;
    for (const auto& [type, list] : it->second) {
        for (const Monster* m : list) {
            const TargetId gone = m->listId;
            records_.erase(gone);
        }
    }
    pages_.erase(it);
    eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
}

void MonsterList::releaseMonsterList() {
    pages_.clear();
    records_.clear();
    emptied_.clear();
}

std::map<int, size_t> MonsterList::countByPage() const {
    std::map<int, size_t> counts;
    for (const auto& [page, group] : pages_) {
        size_t n = 0;
        for (const auto& [type, list] : group) n += list.size();
        counts[page] = n;
    }
    return counts;
}
