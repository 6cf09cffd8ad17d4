// Feeds arbitrary bytes as one configuration file to its record reader, then exercises every lookup.
// MOLAROO_CONFIG_KIND picks the file: 0 Item, 1 Monster, 2 Role, 3 Mode, 4 Ani, 5 Yanse, 6 Tuan,
// 7 messages (the first element of the root array), 8 brace lists, points and rectangles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/JsonReader.h"
#include "Entity/ModeList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "Entity/TuAnList.h"
#include "Entity/YanseList.h"
#include "Orb/Utils.h"
#include "eng/Log.h"

namespace {

// The ranges start at -1, so a negative id and a negative slot are looked up too. A null item
// skips the slot calls.
void exerciseItems(const rapidjson::Value* root) {
    ItemList list(root);
    for (int id = -1; id < 32; ++id) {
        if (Item* item = list.getItemByID(id)) {
            for (int slot = -1; slot < 5; ++slot) {
                (void)item->getAniID(static_cast<EItemAniType>(slot));
                (void)item->getSoundID(static_cast<EItemSoundType>(slot));
            }
        }
    }
    // The list was already constructed from this root, so this call loads the same records into an
    // object that has been used.
    list.initItemList(root);
}

// Loads the same root twice into one list, then empties it page by page, so removal runs on the
// result of a repeated load.
void exerciseMonsters(const rapidjson::Value* root) {
    MonsterList list;
    list.initMonsterList(root);
    list.initMonsterList(root);
    for (int page = -1; page < 10; ++page) {
        // Half the pages lose their targets during the walk, the others tool by tool.
        if (page % 2 == 0) {
            // Page -1 does not come here, as -1 % 2 is -1 in C++; pages 0, 2, 4, 6 and 8 do.
            list.forEachTarget(page, [&](Monster& m) {
                // The id is copied first because m may not outlive its removal; afterwards the id
                // must find nothing, or the run aborts.
                const TargetId id = m.listId;
                (void)list.findOnPage(page, m.id);
                list.removeMonster(id);
                if (list.find(id)) std::abort();
            });
        }
        for (int type = -1; type < 30; ++type) {
            if (const MonsterVec* v = list.getMonsters(page, type)) {
                // Takes the front monster until the list is empty. The vector is looked up again
                // after each removal, as the old pointer may no longer hold, and a null result
                // ends the loop.
                while (!v->empty()) {
                    Monster* m = v->front();
                    (void)list.getMonsterByID(m->id);
                    list.removeMonster(m);
                    v = list.getMonsters(page, type);
                    if (!v) break;
                }
            }
            // Asks for index 0 once the loop above has left nothing there, or where no list was
            // found.
            list.removeMonster(page, type, 0);
        }
    }
}

void exerciseRoles(const rapidjson::Value* root) {
    RoleList list(root);
    for (int id = -1; id < 8; ++id) {
        if (Role* r = list.getRoleByID(id)) {
            for (int e = -1; e < 8; ++e) (void)r->getAniID(e);
        }
    }
}

void exerciseSmallLists(const rapidjson::Value* root, int kind) {
    switch (kind) {
        case 3: {
            ModeList list(root);
            for (int id = -1; id < 8; ++id) (void)list.getModeByID(id);
            // Runs from one before the first index to one past the last: with 3 modes, i goes from
            // -1 to 3.
            for (int i = -1; i <= static_cast<int>(list.size()); ++i) {
                if (const Mode* m = list.modeAt(i)) (void)list.pageOf(m->id);
            }
            break;
        }
        case 4: {
            AniList list(root);
            for (int id = -1; id < 64; ++id) (void)list.getAniByID(id);
            break;
        }
        case 5: {
            YanseList list(root);
            for (int i = -1; i <= list.getYanseNum(); ++i) {
                if (Yanse* y = list.getYanseByID(i)) (void)y->getColor();
            }
            break;
        }
        case 6: {
            TuAnList list(root);
            for (int i = -1; i <= list.getTuAnNum(); ++i) (void)list.getTuAnByID(i);
            break;
        }
        case 7: {
            // The order matters: element 0 may be read only once root is known to be a non-empty
            // array.
            if (root && root->IsArray() && !root->Empty() && (*root)[0].IsObject()) {
                for (const auto& m : (*root)[0].GetObject()) (void)m.value.IsString();
            }
            break;
        }
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogLevel(eng::LogPriority::Error);
        eng::setLogSink([](eng::LogPriority, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    // The input has no terminating zero, so the copy is made by length and keeps embedded zero
    // bytes.
    std::string text(reinterpret_cast<const char*>(data), size);
    constexpr int kind = MOLAROO_CONFIG_KIND;
    // These readers take plain text, so this kind returns before a document is allocated.
    if (kind == 8) {
        (void)Utils::SplitString(text, ",");
        (void)Utils::SplitStringToInt(text, ",");
        (void)Utils::SplitString(text, "");
        (void)Utils::PointFromString(text);
        (void)Utils::RectFromString(text);
        return 0;
    }
    rapidjson::Document* doc = JsonReader::parse(text, "fuzz");
    const rapidjson::Value* root = doc;
    switch (kind) {
        case 0: exerciseItems(root); break;
        case 1: exerciseMonsters(root); break;
        case 2: exerciseRoles(root); break;
        default: exerciseSmallLists(root, kind); break;
    }
    // The lists are locals of the exercise functions, so they are destroyed before the tree they
    // were built from.
    delete doc;
    return 0;
}
