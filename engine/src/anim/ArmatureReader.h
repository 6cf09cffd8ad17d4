// Reads our armature file format (assets/Ani/FORMAT.md) into ArmatureData definitions.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "eng/ArmatureData.h"

namespace eng::anim {

struct ArmatureFileData {
    std::vector<std::string> sheets;  // sprite sheets the displays take their frames from
    std::vector<ArmatureData> armatures;
};

// Limits on what a file may ask for; larger counts are refused with an error line.
constexpr int kMaxBones = 1024;
constexpr int kMaxDisplays = 256;
constexpr int kMaxMovements = 1024;
constexpr int kMaxFrames = 100000;  // duration and key frames per timeline

// Nullopt (one error line) when the text is not an armature file at all; bad fields are skipped.
[[nodiscard]] std::optional<ArmatureFileData> readArmatureFile(const std::string& text, const std::string& file);

}  // namespace eng::anim
