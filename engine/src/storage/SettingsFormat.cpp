/*
 * Turns a map of settings into one line of JSON text and back. write() passes each entry through
 * storable() and then toJson(), and parse() rebuilds the map, choosing int or float by how each
 * number is spelled. Both count the entries they leave out instead of failing over them, and no
 * state is kept between calls.
 */
#include "SettingsFormat.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "base/Utf8.h"
#include "eng/JsonParse.h"
#include "eng/NumberText.h"

namespace eng::settings {

std::string toJson(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    float f = std::get<float>(v);
    if (!std::isfinite(f)) return "null";
    std::string s = shortestDecimal(f);
    // A float whose text is "3" becomes "3.0"; without the suffix parse() would see an integer and
    // store an int.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

bool storable(const std::string& key, const Value& value) {
    if (!utf8::isValid(key)) return false;
    const float* f = std::get_if<float>(&value);
    return !f || std::isfinite(*f);
}

std::string write(const Map& values, int* dropped) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    int bad = 0;
    w.StartObject();
    for (const auto& [key, value] : values) {
        // Written, it would not read back (and would cost the whole file on the next read).
        if (!storable(key, value)) {
            ++bad;
            continue;
        }
        w.Key(key.data(), rapidjson::SizeType(key.size()));
        std::string json = toJson(value);
        // The text goes in exactly as toJson() spelled it, so the writer cannot format the float
        // its own way and lose the ".0".
        w.RawValue(json.data(), json.size(), rapidjson::kNumberType);
    }
    w.EndObject();
    if (dropped) *dropped = bad;
    std::string out(buf.GetString(), buf.GetSize());
    out += '\n';
    return out;
}

bool parse(std::string_view text, Map& out, std::string& error, int* skipped) {
    rapidjson::Document doc;
    if (!json::parse(doc, text, error, json::Utf8::Validate)) return false;
    if (!doc.IsObject()) {
        error = "the top level is not an object";
        return false;
    }
    int bad = 0;
    Map values;
    const rapidjson::Document& object = doc;  // const iterators compare without C++20 ambiguity
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        // An escaped lone surrogate ("\\udc00") parses into bytes that are not UTF-8.
        if (!utf8::isValid(key)) {
            ++bad;
            continue;
        }
        const rapidjson::Value& v = it->value;
        if (v.IsBool()) {
            values[key] = v.GetBool();
        } else if (v.IsInt()) {
            values[key] = v.GetInt();
        } else if (v.IsNumber()) {
            // Also takes integers that do not fit an int: 3000000000 is stored as a float. The
            // range is checked before the cast, because converting a double beyond float's range
            // is undefined; 1e39 is counted as skipped.
            double d = v.GetDouble();
            if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()))
                values[key] = float(d);
            else
                ++bad;
        } else {
            ++bad;
        }
    }
    // Replaces the whole map, and only on success; the early returns leave `out` as it was.
    out = std::move(values);
    if (skipped) *skipped = bad;
    return true;
}

}  // namespace eng::settings
