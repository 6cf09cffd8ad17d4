// Reading JSON text into a document with a nesting limit. The parser works iteratively and refuses
// text nested deeper than any file of ours, so a hostile file can overflow the stack neither while it
// is parsed nor later in a reader that walks the tree recursively.
#pragma once
#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace eng::json {

// Deeper than every file we make (a layout nests two levels per widget level), with room to spare.
constexpr unsigned kMaxDepth = 256;

enum class Utf8 { Any, Validate };

// Parses text into doc. False when the text does not parse, is nested deeper than maxDepth or (with
// Utf8::Validate) is not valid UTF-8; then doc is null and error is "offset N: what".
[[nodiscard]] bool parse(rapidjson::Document& doc, std::string_view text, std::string& error,
                         Utf8 utf8 = Utf8::Any, unsigned maxDepth = kMaxDepth);

}  // namespace eng::json
