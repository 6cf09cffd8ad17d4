// Records in file order, held by value and looked up by position; every element becomes an entry
// (no id check).
#pragma once
#include <vector>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"

template <class T>
class RecordVec {
public:
    void build(const rapidjson::Value* root) {
        clear();
        if (!jsonfield::checkRecords(root, T::kFile)) return;
        records_.reserve(root->Size());
        for (const auto& element : root->GetArray()) records_.emplace_back(element);
    }
    // The entry stays where it is until the list is rebuilt or cleared. Lookups on a const list hand
    // out editable entries, as the lists' callers expect.
    T* at(int index) const {
        if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
        return &records_[index];
    }
    int size() const { return static_cast<int>(records_.size()); }
    void clear() { records_.clear(); }

private:
    mutable std::vector<T> records_;
};
