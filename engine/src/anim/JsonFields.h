// Small checked readers for JSON members: each bad value logs one line with the file and the field
// path and yields the default, so one broken field never stops a whole file.
#pragma once
#include <rapidjson/document.h>

#include <cmath>
#include <string>

#include "eng/Easing.h"
#include "eng/JsonValue.h"
#include "eng/Log.h"
#include "eng/Types.h"

namespace eng::anim {

// The path argument names the parent object and the key is appended for the log: path "bones[2]"
// with key "length" reports "bones[2].length". The object holds only its own copy of the file
// name, so one instance can serve a whole read.
class JsonFields {
public:
    explicit JsonFields(const std::string& file) : file_(file) {}
    const std::string& file() const { return file_; }

    void error(const std::string& field, const char* what) const {
        ENG_LOGE("anim", "%s: %s: %s", file_.c_str(), field.c_str(), what);
    }

    // Null when the member is absent; callers must test for that before using the value.
    const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) const {
        return json::member(obj, key);
    }

    // A value outside lo..hi is replaced by def, not clamped to the nearer limit.
    float number(const rapidjson::Value& obj, const char* key, float def, const std::string& path,
                 float lo = -1e7f, float hi = 1e7f) const {
        return ranged<float>(obj, key, def, path, lo, hi);
    }

    // The value is read as a double and then cast, so a fraction that passes json::number is cut
    // off: 2.7 gives 2.
    int integer(const rapidjson::Value& obj, const char* key, int def, const std::string& path, int lo,
                int hi) const {
        return ranged<int>(obj, key, def, path, lo, hi);
    }

    bool boolean(const rapidjson::Value& obj, const char* key, bool def, const std::string& path) const {
        const rapidjson::Value* v = member(obj, key);
        bool b = def;
        if (json::boolean(v, b) != json::Read::WrongType) return b;
        // Numbers are accepted as flags too: 0 is false and anything else is true.
        if (v->IsNumber()) return v->GetDouble() != 0;
        error(path + "." + key, "not a boolean");
        return def;
    }

    std::string string(const rapidjson::Value& obj, const char* key, const std::string& def,
                       const std::string& path) const {
        std::string s = def;
        if (json::string(member(obj, key), s) == json::Read::WrongType) {
            error(path + "." + key, "not a string");
            return def;
        }
        return s;
    }

    // [r, g, b] bytes.
    Color3B color3(const rapidjson::Value& obj, const char* key, Color3B def, const std::string& path) const {
        const rapidjson::Value* v = member(obj, key);
        if (!v) return def;
        if (!v->IsArray() || v->Size() != 3) {
            error(path + "." + key, "not an [r, g, b] array");
            return def;
        }
        uint8_t c[3];
        for (unsigned i = 0; i < 3; ++i) {
            const auto& e = (*v)[i];
            // Checked before the cast below, since converting a double that does not fit a uint8_t
            // is undefined. One bad component rejects the whole colour, and fractions are cut off:
            // 127.9 gives 127.
            if (!e.IsNumber() || e.GetDouble() < 0 || e.GetDouble() > 255) {
                error(path + "." + key, "colour component not in 0..255");
                return def;
            }
            c[i] = uint8_t(e.GetDouble());
        }
        return {c[0], c[1], c[2]};
    }

    tween::EaseType ease(const rapidjson::Value& obj, const char* key, const std::string& path) const;

private:
    // A finite number within [lo, hi] converted to T; anything else logs and yields def.
    template <class T>
    T ranged(const rapidjson::Value& obj, const char* key, T def, const std::string& path, double lo,
             double hi) const {
        // lo and hi must fit in T, because they are what keeps the cast in the Ok case defined.
        double d = 0;
        switch (json::number(member(obj, key), d, lo, hi)) {
            case json::Read::Absent: return def;
            case json::Read::Ok: return T(d);
            case json::Read::WrongType: error(path + "." + key, "not a number"); return def;
            case json::Read::OutOfRange: error(path + "." + key, "out of range"); return def;
        }
        // Reached only if json::number returns a value outside the listed cases.
        return def;
    }

    std::string file_;
};

}  // namespace eng::anim
