#include "anim/JsonFields.h"

#include <utility>

namespace eng::anim {

namespace {
using tween::EaseType;
const std::pair<const char*, EaseType> kEaseNames[] = {
    {"linear", EaseType::Linear},         {"in", EaseType::In},
    {"out", EaseType::Out},               {"inOut", EaseType::InOut},
    {"sineIn", EaseType::SineIn},         {"sineOut", EaseType::SineOut},
    {"sineInOut", EaseType::SineInOut},   {"quadIn", EaseType::QuadIn},
    {"quadOut", EaseType::QuadOut},       {"quadInOut", EaseType::QuadInOut},
    {"cubicIn", EaseType::CubicIn},       {"cubicOut", EaseType::CubicOut},
    {"cubicInOut", EaseType::CubicInOut}, {"expoIn", EaseType::ExpoIn},
    {"expoOut", EaseType::ExpoOut},       {"expoInOut", EaseType::ExpoInOut},
    {"backIn", EaseType::BackIn},         {"backOut", EaseType::BackOut},
    {"backInOut", EaseType::BackInOut},   {"bounceIn", EaseType::BounceIn},
    {"bounceOut", EaseType::BounceOut},   {"bounceInOut", EaseType::BounceInOut},
    {"elasticIn", EaseType::ElasticIn},   {"elasticOut", EaseType::ElasticOut},
    {"elasticInOut", EaseType::ElasticInOut},
};
}  // namespace

bool easeFromName(const std::string& name, tween::EaseType& out) {
    for (const auto& [n, t] : kEaseNames)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

tween::EaseType JsonFields::ease(const rapidjson::Value& obj, const char* key, const std::string& path) const {
    std::string name = string(obj, key, "linear", path);
    EaseType t = EaseType::Linear;
    if (!easeFromName(name, t)) error(path + "." + key, "unknown easing, linear used");
    return t;
}

}  // namespace eng::anim
