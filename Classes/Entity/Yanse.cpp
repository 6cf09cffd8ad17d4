/*
 * Keeps a colour's components as read and clamps them only in getColor.
 */
#include "Entity/Yanse.h"

#include <algorithm>

#include "Entity/JsonField.h"

namespace {
// Clamping comes before the cast, which would otherwise wrap: 300 becomes 255 rather than 44, and
// -5 becomes 0.
uint8_t channel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
}  // namespace

Yanse::Yanse(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    red = getInt(obj, "Red", kFile);
    green = getInt(obj, "Green", kFile);
    blue = getInt(obj, "Blue", kFile);
}

eng::Color3B Yanse::getColor() const { return {channel(red), channel(green), channel(blue)}; }
