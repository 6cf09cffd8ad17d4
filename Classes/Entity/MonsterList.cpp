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
void deleteGroup(MonsterGroup* group) {
    for (auto& [type, list] : *group) {
        for (Monster* m : *list) delete m;
        delete list;
    }
    delete group;
}
}  // namespace

MonsterList::~MonsterList() { releaseMonsterList(); }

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
        for (int page : all)
            if (!pages_.count(page)) pages_[page] = new MonsterGroup();
    }
    if (!jsonfield::checkRecords(root, Monster::kFile)) return;
    // A record that cannot be treated is left out, so that its page can still be cleared; a repeated
    // id would let one target's removal take another's record with it.
    const RecordRules::MonsterVerdict verdict = RecordRules::checkMonsters(*root, tools, animations, pages);
    for (const RecordProblem& p : verdict.problems) ENG_LOGE("config", "%s", p.line().c_str());
    emptied_.insert(verdict.emptiedPages.begin(), verdict.emptiedPages.end());
    for (rapidjson::SizeType i = 0; i < root->Size(); ++i) {
        auto* m = new Monster((*root)[i]);
        if (!verdict.keep[i]) {
            delete m;
            continue;
        }
        if (auto fix = verdict.appearMid.find(i); fix != verdict.appearMid.end()) m->appearMid = fix->second;
        // Without the mode table a page gets its group with its first target.
        MonsterGroup*& group = pages_[m->sceneId];
        if (!group) group = new MonsterGroup();
        MonsterVec*& list = (*group)[m->type];
        if (!list) list = new MonsterVec();
        list->push_back(m);
    }
}

MonsterGroup* MonsterList::getMonsterType(int page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second;
}

MonsterVec* MonsterList::getMonsters(int page, int type) const {
    MonsterGroup* group = getMonsterType(page);
    if (!group) return nullptr;
    auto it = group->find(type);
    return it == group->end() ? nullptr : it->second;
}

Monster* MonsterList::getMonster(int page, int type, int id) const {
    MonsterVec* list = getMonsters(page, type);
    if (!list) return nullptr;
    for (Monster* m : *list) {
        if (m->id == id) return m;
    }
    return nullptr;
}

Monster* MonsterList::getMonsterByID(int id) const {
    for (const auto& [page, group] : pages_) {
        for (const auto& [type, list] : *group) {
            for (Monster* m : *list) {
                if (m->id == id) return m;
            }
        }
    }
    return nullptr;
}

void MonsterList::removeMonster(int page, int type, int id) {
    auto pageIt = pages_.find(page);
    if (pageIt == pages_.end()) return;
    MonsterGroup* group = pageIt->second;
    auto typeIt = group->find(type);
    if (typeIt != group->end()) {
        MonsterVec* list = typeIt->second;
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->id == id) {
                delete *it;
                it = list->erase(it);
            } else {
                ++it;
            }
        }
        if (list->empty()) {
            delete list;
            group->erase(typeIt);
        }
    }
    if (group->empty()) {
        // The page leaves the list before the post, so an observer that reads or changes the list
        // sees it complete and cannot free the group twice.
        pages_.erase(pageIt);
        delete group;
        eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
    }
}

void MonsterList::removeMonster(Monster* target) {
    if (!target) return;
    // Copied first: the call deletes the target.
    int page = target->sceneId, type = target->type, id = target->id;
    removeMonster(page, type, id);
}

void MonsterList::clearPage(int page) {
    auto it = pages_.find(page);
    if (it == pages_.end()) return;
    MonsterGroup* group = it->second;
    pages_.erase(it);
    deleteGroup(group);
    eng::NotificationCenter::getInstance()->postNotification(notify::kMonsterComplete);
}

void MonsterList::releaseMonsterList() {
    for (auto& [page, group] : pages_) deleteGroup(group);
    pages_.clear();
    emptied_.clear();
}

std::map<int, size_t> MonsterList::countByPage() const {
    std::map<int, size_t> counts;
    for (const auto& [page, group] : pages_) {
        size_t n = 0;
        for (const auto& [type, list] : *group) n += list->size();
        counts[page] = n;
    }
    return counts;
}
