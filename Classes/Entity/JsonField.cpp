#include "Entity/JsonField.h"

#include "eng/JsonValue.h"
#include "eng/Log.h"

namespace jsonfield {

bool checkObject(const rapidjson::Value& obj, const char* file) {
    if (obj.IsObject()) return true;
    ENG_LOGE("config", "%s: a record is not an object; its fields take their defaults", file);
    return false;
}

int getInt(const rapidjson::Value& obj, const char* key, const char* file) {
    int v = 0;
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
