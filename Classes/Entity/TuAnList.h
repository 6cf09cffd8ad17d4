// Spray patterns by position.
#pragma once
#include <rapidjson/document.h>

#include "Entity/RecordVec.h"
#include "Entity/TuAn.h"
#include "eng/Ref.h"

class TuAnList : public eng::Ref {
public:
    explicit TuAnList(const rapidjson::Value* root) { initItemList(root); }
    ~TuAnList() override = default;

    void initItemList(const rapidjson::Value* root) { list_.build(root); }
    // The entry at position index (from 0), or null.
    TuAn* getTuAnByID(int index) const { return list_.at(index); }
    int getTuAnNum() const { return list_.size(); }
    void releaseTuAnList() { list_.clear(); }

private:
    RecordVec<TuAn> list_;
};
