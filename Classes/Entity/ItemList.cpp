/*
 * Owns the tool records in a map keyed by id, emptied before each rebuild, so a root that is
 * refused leaves the list empty.
 */
#include "Entity/ItemList.h"

#include "Entity/JsonField.h"

ItemList::ItemList(const rapidjson::Value* root) { initItemList(root); }

ItemList::~ItemList() { releaseItemList(); }

void ItemList::initItemList(const rapidjson::Value* root) {
    releaseItemList();
    if (!jsonfield::checkRecords(root, Item::kFile)) return;
    for (const auto& element : root->GetArray()) {
        auto* item = new Item(element);
        // For ids 3, 5, 3 the third insert fails, and the map never took that record, so it is
        // deleted here.
        if (!items_.emplace(item->id, item).second) delete item;
    }
}

Item* ItemList::getItemByID(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

void ItemList::releaseItemList() {
    for (auto& [id, item] : items_) delete item;
    items_.clear();
}
