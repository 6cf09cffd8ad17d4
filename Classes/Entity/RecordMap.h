// Records by id built from a JSON array; a repeated id keeps the first record. Shared by the
// id-keyed record lists.
#pragma once
#include <map>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"

template <class T>
class RecordMap {
public:
    RecordMap() = default;
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;
    ~RecordMap() { clear(); }

    void build(const rapidjson::Value* root) {
        clear();
        if (!jsonfield::checkRecords(root, T::kFile)) return;
        for (const auto& element : root->GetArray()) {
            T* record = new T(element);
            if (!records_.emplace(record->id, record).second) delete record;
        }
    }
    T* find(int id) const {
        auto it = records_.find(id);
        return it == records_.end() ? nullptr : it->second;
    }
    void clear() {
        for (auto& [id, record] : records_) delete record;
        records_.clear();
    }
    size_t size() const { return records_.size(); }
    const std::map<int, T*>& all() const { return records_; }

private:
    std::map<int, T*> records_;  // owned
};
