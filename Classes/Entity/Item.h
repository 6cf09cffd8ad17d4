// A dental tool's record from "config/Item.json".
#pragma once
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/GameDefine.h"
#include "eng/Types.h"

class Item {
public:
    static constexpr const char* kFile = "config/Item.json";
    explicit Item(const rapidjson::Value& obj);

    // The animation id of a slot; 0 (no animation) with an assertion line for a slot outside the list.
    int getAniID(EItemAniType slot) const;
    // The sound id of a slot; -1 (no sound) with an assertion line for a slot outside the list.
    int getSoundID(EItemSoundType slot) const;

    int id = 0;
    int triggerType = 0;
    int monsterType = 0;
    std::string tips;
    eng::Vec2 tipsPos;
    eng::Rect trigger;
    eng::Rect moveRange;
    std::vector<int> soundIds;
    std::vector<int> aniIds;
    eng::Vec2 configPos;
    int processId = 0;
    int roleAniType = 0;
};
