// The saved-settings file: one JSON object of booleans, integers and floats by key.
// Floats are always written with a '.' or an exponent, so they read back as floats.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng::settings {

using Value = std::variant<bool, int, float>;
using Map = std::map<std::string, Value>;

// False (with `error` set) when the text is not a JSON object. Members of other types, numbers that
// fit no int or float, and keys that are not valid UTF-8 are skipped and counted in `skipped`.
[[nodiscard]] bool parse(std::string_view text, Map& out, std::string& error, int* skipped = nullptr);
// Every storable value; keys that are not valid UTF-8 and non-finite floats are left out and counted
// in `dropped`, so what is written always reads back.
std::string write(const Map& values, int* dropped = nullptr);
bool storable(const std::string& key, const Value& value);
// The value as JSON text: true/false, an integer, or a float (null when not finite).
std::string toJson(const Value& v);

}  // namespace eng::settings
