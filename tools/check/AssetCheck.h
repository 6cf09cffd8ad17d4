// Validity checks for the text assets copied into the runtime tree.
#pragma once

#include <string>

namespace molaroo::check {

// True when the file's name asks for a check (.json, .ExportJson, .plist).
bool needsCheck(const std::string& path);

// Checks text as the file named path (the name picks JSON or plist). On failure returns false
// and sets error to "path:LINE: reason".
[[nodiscard]] bool checkText(const std::string& path, const std::string& text, std::string& error);

// Reads, checks and copies src to dst (through a temporary file renamed into place).
[[nodiscard]] bool checkAndCopy(const std::string& src, const std::string& dst, std::string& error);

}  // namespace molaroo::check
