/*
 * Reads record members with a fallback value in place of a parser assertion, logging the file and
 * key when a type is wrong. A loader calls checkRecords on the whole list first, then each record
 * calls checkObject before its getInt and getString reads.
 */
#include "Entity/JsonField.h"

#include "eng/JsonValue.h"
#include "eng/Log.h"

namespace jsonfield {

bool checkObject(const rapidjson::Value& obj, const char* file) {
    if (obj.IsObject()) return true;
    ENG_LOGE("config", "%s: a record is not an object; its fields take their defaults", file);
    return false;
}

bool checkRecords(const rapidjson::Value* root, const char* file, bool reportIds) {
    if (!root) return false;
    if (!root->IsArray()) {
        ENG_LOGE("config", "%s: the top level is not an array of records; none read", file);
        return false;
    }
    // An empty array is logged but still accepted, so the caller goes on with no records.
    if (root->Empty()) {
        ENG_LOGE("config", "%s: the list of records is empty", file);
        return true;
    }
    if (!reportIds) return true;
    rapidjson::SizeType index = 0;
    for (const auto& record : root->GetArray()) {
        // HasMember needs an object, so other elements are passed over here; they still advance
        // the index, which counts from 0.
        if (record.IsObject() && !record.HasMember("ID"))
            ENG_LOGE("config", "%s: record %u has no \"ID\"", file, unsigned(index));
        ++index;
    }
    return true;
}

int getInt(const rapidjson::Value& obj, const char* key, const char* file) {
    int v = 0;
    // Only WrongType is logged; an absent member leaves v at 0 and returns it silently.
    if (eng::json::integer(eng::json::member(obj, key), v) == eng::json::Read::WrongType) {
        ENG_LOGE("config", "%s: \"%s\" is not a 32-bit integer; read as 0", file, key);
        return 0;
    }
    return v;
}

std::string getString(const rapidjson::Value& obj, const char* key, const char* file) {
    std::string s;
    if (eng::json::string(eng::json::member(obj, key), s) == eng::json::Read::WrongType) {
        ENG_LOGE("config", "%s: \"%s\" is not a string; read as empty", file, key);
        return {};
    }
    return s;
}

}  // namespace jsonfield
