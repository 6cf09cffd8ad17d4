#include "Entity/ItemList.h"

#include "Entity/JsonField.h"
#include "eng/Log.h"

ItemList::ItemList(const rapidjson::Value* root) { initItemList(root); }

void ItemList::initItemList(const rapidjson::Value* root) {
    items_.clear();
    if (!jsonfield::checkRecords(root, Item::kFile)) return;
    // A tool the rules refuse is left out, and with it every target it would have to treat.
    const RecordRules::ItemVerdict verdict = RecordRules::checkItems(*root);
    for (const RecordProblem& p : verdict.problems) ENG_LOGE("config", "%s", p.line().c_str());
    items_.fill(*root, &verdict.keep);
}

RecordRules::Tools ItemList::toolRules() const {
    RecordRules::Tools tools;
    for (const auto& [id, item] : items_.all())
        tools[id] = {item.processId, item.trigger.size.width > 0 && item.trigger.size.height > 0};
    return tools;
}
