// Checks the game's records ("config/Monster.json", "config/Item.json", "config/Ani.json") against
// what the game screen relies on and against the built asset tree: the record rules the game itself
// applies when it reads them (Entity/RecordRules), then tooth layer order, tooth numbers, animation
// and frame names, and that every treatment's targets and tools meet. Each problem is one line naming
// file, record and field.
#pragma once
#include <string>
#include <vector>

#include "Entity/RecordRules.h"

namespace molaroo::check {

// File, record, field and what is wrong; line() joins them as the game's own record lines do.
using DataProblem = RecordProblem;

// Checks the configuration files under assetRoot (a runtime asset tree: config/, picture/, Ani/ ...).
std::vector<DataProblem> checkGameData(const std::string& assetRoot);

}  // namespace molaroo::check
