// Tool records by id, built from the root of "config/Item.json".
#pragma once
#include <map>

#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "Entity/RecordRules.h"
#include "eng/Ref.h"

class ItemList : public eng::Ref {
public:
    // Null root: an empty list.
    explicit ItemList(const rapidjson::Value* root);
    ~ItemList() override;

    // Replaces every record by those of root (an array) that the record rules accept, each refused
    // one with a line; a repeated id keeps the first record.
    void initItemList(const rapidjson::Value* root);
    // What the target rules need to know of each tool held.
    RecordRules::Tools toolRules() const;
    Item* getItemByID(int id) const;
    void releaseItemList();
    size_t size() const { return items_.size(); }

private:
    std::map<int, Item*> items_;  // owned
};
