// Tool records by id, built from the root of "config/Item.json".
#pragma once
#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "Entity/RecordMap.h"
#include "Entity/RecordRules.h"
#include "eng/Ref.h"

class ItemList : public eng::Ref {
public:
    // Null root: an empty list.
    explicit ItemList(const rapidjson::Value* root);
    ~ItemList() override = default;

    // Replaces every record by those of root (an array) that the record rules accept, each refused
    // one with a line; a repeated id keeps the first record.
    void initItemList(const rapidjson::Value* root);
    // What the target rules need to know of each tool held.
    RecordRules::Tools toolRules() const;
    Item* getItemByID(int id) const { return items_.find(id); }
    void releaseItemList() { items_.clear(); }
    size_t size() const { return items_.size(); }

private:
    RecordMap<Item> items_;
};
