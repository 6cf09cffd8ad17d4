// Checks the game's records ("config/Monster.json", "config/Item.json", "config/Ani.json") against
// what the game screen relies on and against the built asset tree: the record rules the game itself
// applies when it reads them (Entity/RecordRules), then tooth layer order, tooth numbers, animation
// and frame names, and that every treatment's targets and tools meet. Each problem is one line naming
// file, record and field.
#pragma once
#include <string>
#include <vector>

namespace molaroo::check {

struct DataProblem {
    std::string file;    // e.g. "config/Monster.json"
    std::string record;  // e.g. "record 17 (ID 701)"; empty for the whole file
    std::string field;   // e.g. "YaID"; empty when no single field is at fault
    std::string what;
    std::string line() const;
};

// Checks the configuration files under assetRoot (a runtime asset tree: config/, picture/, Ani/ ...).
std::vector<DataProblem> checkGameData(const std::string& assetRoot);

}  // namespace molaroo::check
