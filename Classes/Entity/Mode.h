// A treatment of the mode table ("config/Mode.json"): its page of targets, its tool panel and tools,
// its pictures and sheets. The record rules read and judge it.
#pragma once
#include "Entity/RecordRules.h"

class Mode : public RecordRules::ModeDef {
public:
    static constexpr const char* kFile = RecordRules::kModeFile;
    explicit Mode(RecordRules::ModeDef def) : RecordRules::ModeDef(std::move(def)) {}
};
