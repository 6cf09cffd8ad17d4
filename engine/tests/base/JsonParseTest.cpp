/*
 * Feeds JSON text to eng::json::parse and checks its result, the document it fills and its error
 * text. One test runs a table of inputs around the nesting limit; the other reuses one document
 * across calls to check the optional UTF-8 check and the reset after failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/JsonParse.h"

namespace {

// Writes open n times, inner once, then close n times, so a pair that opens two levels, such as an
// object holding an array, nests 2n deep.
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += open;
    s += inner;
    for (int i = 0; i < n; ++i) s += close;
    return s;
}

TEST(JsonParse, RefusesTextNestedDeeperThanTheLimitAndKeepsEverythingElse) {
    // The rows scale with this limit, but the expected messages spell out 256, so changing it
    // means editing them too. Offsets count from zero: bracket 257 sits at offset 256.
    const unsigned max = eng::json::kMaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* error;  // a part of the error text
    } cases[] = {
        {"a record list", R"([{"ID": 1, "Pos": "{1,2}"}, {"ID": 2}])", true, ""},
        {"arrays at the limit", nested("[", "1", "]", int(max)), true, ""},
        {"objects at the limit", nested("{\"a\":", "1", "}", int(max)), true, ""},
        {"arrays one deeper", nested("[", "1", "]", int(max) + 1), false, "nested deeper than 256 levels"},
        {"200,000 unclosed brackets", std::string(200000, '['), false, "offset 256: nested deeper than 256 levels"},
        {"deep objects in an array", "[" + nested("{\"a\":[", "", "]}", 60000), false, "nested deeper"},
        {"broken text", R"({"a": tru})", false, "offset 9: Invalid value."},
        {"nothing", "", false, "empty"},
        {"trailing text", "[1] x", false, "not be followed by other values"},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string error;
        EXPECT_EQ(eng::json::parse(doc, c.text, error), c.ok) << c.name << ": " << error;
        if (c.ok) {
            EXPECT_FALSE(doc.IsNull()) << c.name;
        } else {
            EXPECT_TRUE(doc.IsNull()) << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(JsonParse, ValidatesUtf8OnlyWhenAsked) {
    // The byte 0xff cannot occur in valid UTF-8.
    const std::string text = "{\"k\": \"\xff\"}";
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(eng::json::parse(doc, text, error));
    EXPECT_FALSE(eng::json::parse(doc, text, error, eng::json::Utf8::Validate));
    EXPECT_NE(error.find("Invalid encoding"), std::string::npos) << error;
    // A document that parsed before is reset by a failed parse, not left half filled.
    EXPECT_TRUE(eng::json::parse(doc, "[1, 2]", error));
    EXPECT_FALSE(eng::json::parse(doc, "[1, [2", error));
    EXPECT_TRUE(doc.IsNull());
}

}  // namespace
