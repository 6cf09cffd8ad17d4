// Mode records by id.
#pragma once
#include <rapidjson/document.h>

#include "Entity/Mode.h"
#include "Entity/RecordMap.h"
#include "eng/Ref.h"

class ModeList : public eng::Ref {
public:
    explicit ModeList(const rapidjson::Value* root) { initModeList(root); }
    ~ModeList() override = default;

    // Replaces the whole content: the old records are deleted first, so pointers from an earlier
    // getModeByID must not be used after it.
    void initModeList(const rapidjson::Value* root) { modes_.build(root); }
    // Null for an unknown id.
    Mode* getModeByID(int id) const { return modes_.find(id); }
    void releaseModeList() { modes_.clear(); }
    size_t size() const { return modes_.size(); }

private:
    RecordMap<Mode> modes_;
};
