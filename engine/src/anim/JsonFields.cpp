/*
 * Looks up a member's easing name; a missing or non-string member counts as "linear", and an
 * unrecognised name is logged.
 */
#include "anim/JsonFields.h"


namespace eng::anim {


tween::EaseType JsonFields::ease(const rapidjson::Value& obj, const char* key, const std::string& path) const {
    std::string name = string(obj, key, "linear", path);
    tween::EaseType t = tween::EaseType::Linear;
    if (!tween::easeFromName(name, t)) error(path + "." + key, "unknown easing, linear used");
    return t;
}

}  // namespace eng::anim
