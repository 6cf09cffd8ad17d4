// Records by id built from a JSON array, held by value; a repeated id keeps the first record. Shared
// by the id-keyed record lists.
#pragma once
#include <map>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"

template <class T>
class RecordMap {
public:
    // Replaces every record by those of root.
    void build(const rapidjson::Value* root) {
        clear();
        if (jsonfield::checkRecords(root, T::kFile)) fill(*root);
    }
    // Adds the records of array (already checked to be one); with keep (by element index), only the
    // elements it marks. Every element is read, so a bad field is reported even in one left out.
    void fill(const rapidjson::Value& array, const std::vector<bool>* keep = nullptr) {
        for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
            T record(array[i]);
            if (keep && (i >= keep->size() || !(*keep)[i])) continue;
            const int id = record.id;
            records_.emplace(id, std::move(record));
        }
    }
    // The record stays where it is until the map is rebuilt or cleared. Lookups on a const list hand
    // out editable records, as the lists' callers expect.
    T* find(int id) const {
        auto it = records_.find(id);
        return it == records_.end() ? nullptr : &it->second;
    }
    void clear() { records_.clear(); }
    size_t size() const { return records_.size(); }
    const std::map<int, T>& all() const { return records_; }

private:
    mutable std::map<int, T> records_;
};
