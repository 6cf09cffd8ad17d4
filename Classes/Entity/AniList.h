// Animation records by id.
#pragma once
#include <rapidjson/document.h>

#include <set>

#include "Entity/Ani.h"
#include "Entity/RecordMap.h"
#include "eng/Ref.h"

// Keeps animation records in a RecordMap behind a reference-counted object. Construction and
// reloading share initAniList, and lookups go straight to the map, while ids() copies the keys
// into a sorted set of its own that outlives a release of the records.
class AniList : public eng::Ref {
public:
    explicit AniList(const rapidjson::Value* root) { initAniList(root); }
    ~AniList() override = default;

    void initAniList(const rapidjson::Value* root) { anis_.build(root); }
    Ani* getAniByID(int id) const { return anis_.find(id); }
    void releaseItemList() { anis_.clear(); }
    size_t size() const { return anis_.size(); }
    std::set<int> ids() const {
        std::set<int> out;
        for (const auto& [id, ani] : anis_.all()) out.insert(id);
        return out;
    }

private:
    RecordMap<Ani> anis_;
};
