// The treatments of the game's mode table, for tests that visit each one or pick one.
#pragma once
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/EntityMgr.h"
#include "Entity/ModeList.h"
#include "Entity/Player.h"
#include "Entity/RecordRules.h"
#include "eng/FileUtils.h"

namespace testsupport {

// The mode ids in the wheel's order; empty before the player exists.
inline std::vector<int> modeIds() {
    std::vector<int> ids;
    Player* p = EntityMgr::getInstance()->player;
    if (!p || !p->modeList) return ids;
    for (int i = 0; i < static_cast<int>(p->modeList->size()); ++i) ids.push_back(p->modeList->modeAt(i)->id);
    return ids;
}

// The mode table of the asset tree the file utilities search, as the record rules read it.
inline RecordRules::ModeVerdict shippedModeTable() {
    rapidjson::Document d;
    d.Parse(eng::FileUtils::getInstance()->getStringFromFile(RecordRules::kModeFile).c_str());
    return RecordRules::checkModes(d.HasParseError() ? nullptr : &d);
}

}  // namespace testsupport
