// UTF-8 checks for text that must survive a JSON write and read: saved keys, trace strings.
#pragma once
#include <string>
#include <string_view>

namespace eng::utf8 {

// Length of the valid UTF-8 sequence at s[i] (i < s.size()), or 0 when it is not one. Overlong forms,
// surrogates (U+D800..U+DFFF) and values past U+10FFFF are not valid.
size_t sequenceLength(std::string_view s, size_t i);
bool isValid(std::string_view s);
// The text with each byte that starts no valid sequence replaced by U+FFFD.
std::string repaired(std::string_view s);

}  // namespace eng::utf8
