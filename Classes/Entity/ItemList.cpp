#include "Entity/ItemList.h"

#include "Entity/JsonField.h"
#include "eng/Log.h"

ItemList::ItemList(const rapidjson::Value* root) { initItemList(root); }

ItemList::~ItemList() { releaseItemList(); }

void ItemList::initItemList(const rapidjson::Value* root) {
    releaseItemList();
    if (!jsonfield::checkRecords(root, Item::kFile)) return;
    // A tool the rules refuse is left out, and with it every target it would have to treat.
    const RecordRules::ItemVerdict verdict = RecordRules::checkItems(*root);
    for (const RecordProblem& p : verdict.problems) ENG_LOGE("config", "%s", p.line().c_str());
    for (rapidjson::SizeType i = 0; i < root->Size(); ++i) {
        // Read first, so that a bad field is reported even in a record that is left out.
        auto* item = new Item((*root)[i]);
        if (!verdict.keep[i] || !items_.emplace(item->id, item).second) delete item;
    }
}

RecordRules::Tools ItemList::toolRules() const {
    RecordRules::Tools tools;
    for (const auto& [id, item] : items_)
        tools[id] = {item->processId, item->trigger.size.width > 0 && item->trigger.size.height > 0};
    return tools;
}

Item* ItemList::getItemByID(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

void ItemList::releaseItemList() {
    for (auto& [id, item] : items_) delete item;
    items_.clear();
}
