// Checked reads of one JSON value. Each tells whether the value was absent, of the wanted kind (and
// within range) or not, so every reader reports a bad field in its own words and none trips the
// parser's assertions on a wrong type.
#pragma once
#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace eng::json {

enum class Read { Absent, Ok, WrongType, OutOfRange };

// The member `key` of obj; null when obj is not an object or has no such member.
inline const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// A finite number. Out of [lo, hi] it is still stored in out (the caller clamps or refuses it).
inline Read number(const rapidjson::Value* v, double& out, double lo = -DBL_MAX, double hi = DBL_MAX) {
    if (!v) return Read::Absent;
    if (!v->IsNumber() || !std::isfinite(v->GetDouble())) return Read::WrongType;
    out = v->GetDouble();
    return out < lo || out > hi ? Read::OutOfRange : Read::Ok;
}

// A 32-bit integer (no fraction). Out of [lo, hi] it is still stored in out.
inline Read integer(const rapidjson::Value* v, int& out, int lo = INT32_MIN, int hi = INT32_MAX) {
    if (!v) return Read::Absent;
    if (!v->IsInt()) return Read::WrongType;
    out = v->GetInt();
    return out < lo || out > hi ? Read::OutOfRange : Read::Ok;
}

inline Read boolean(const rapidjson::Value* v, bool& out) {
    if (!v) return Read::Absent;
    if (!v->IsBool()) return Read::WrongType;
    out = v->GetBool();
    return Read::Ok;
}

inline Read string(const rapidjson::Value* v, std::string& out) {
    if (!v) return Read::Absent;
    if (!v->IsString()) return Read::WrongType;
    out.assign(v->GetString(), v->GetStringLength());
    return Read::Ok;
}

}  // namespace eng::json
