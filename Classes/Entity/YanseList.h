// Spray colours by position.
#pragma once
#include <rapidjson/document.h>

#include "Entity/RecordVec.h"
#include "Entity/Yanse.h"
#include "eng/Ref.h"

class YanseList : public eng::Ref {
public:
    explicit YanseList(const rapidjson::Value* root) { initYanseList(root); }
    ~YanseList() override = default;

    void initYanseList(const rapidjson::Value* root) { list_.build(root); }
    // The entry at position index (from 0), or null.
    Yanse* getYanseByID(int index) const { return list_.at(index); }
    int getYanseNum() const { return list_.size(); }
    void releaseYanseList() { list_.clear(); }

private:
    RecordVec<Yanse> list_;
};
