// Records in file order, looked up by position; every element becomes an entry (no id check).
#pragma once
#include <vector>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"

// Owns one heap object for each array element. T needs a static kFile and a constructor taking a
// JSON value.
template <class T>
class RecordVec {
public:
    RecordVec() = default;
    // A copy would delete the same records twice.
    RecordVec(const RecordVec&) = delete;
    RecordVec& operator=(const RecordVec&) = delete;
    ~RecordVec() { clear(); }

    void build(const rapidjson::Value* root) {
        // Done before the check, so a rejected root leaves no old records.
        clear();
        if (!jsonfield::checkRecords(root, T::kFile)) return;
        for (const auto& element : root->GetArray()) records_.push_back(new T(element));
    }
    T* at(int index) const {
        // With 3 records, 0 to 2 are valid; -1 and 3 give null.
        if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
        return records_[index];
    }
    int size() const { return static_cast<int>(records_.size()); }
    void clear() {
        for (T* r : records_) delete r;
        records_.clear();
    }

private:
    std::vector<T*> records_;  // owned
};
