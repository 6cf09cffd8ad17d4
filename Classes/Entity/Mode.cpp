/*
 * Holds the accepted treatments as records that are looked up by id or position. Loading clears
 * the old table, reports each problem, then takes over what checkModes kept, already in ascending
 * id order.
 */
#include "Entity/ModeList.h"

#include "eng/Log.h"

void ModeList::initModeList(const rapidjson::Value* root) {
    releaseModeList();
    RecordRules::ModeVerdict verdict = RecordRules::checkModes(root);
    for (const RecordProblem& p : verdict.problems) ENG_LOGE("config", "%s", p.line().c_str());
    for (RecordRules::ModeDef& def : verdict.modes) modes_.emplace_back(std::move(def));
    pages_ = std::move(verdict.pages);
}

const Mode* ModeList::getModeByID(int id) const {
    for (const Mode& m : modes_)
        if (m.id == id) return &m;
    return nullptr;
}

const Mode* ModeList::modeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(modes_.size())) return nullptr;
    return &modes_[size_t(index)];
}

// Pointers handed out by getModeByID and modeAt point into modes_, so they dangle afterwards.
void ModeList::releaseModeList() {
    modes_.clear();
    pages_ = {};
}

int ModeList::pageOf(int modeId) const {
    const Mode* m = getModeByID(modeId);
    return m ? m->page : -1;
}
