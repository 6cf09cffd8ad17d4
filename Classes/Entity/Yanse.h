// A spray colour from "config/Yanse.json".
#pragma once
#include <rapidjson/document.h>

#include "eng/Types.h"

class Yanse {
public:
    static constexpr const char* kFile = "config/Yanse.json";
    explicit Yanse(const rapidjson::Value& obj);

    // The 8-bit tint; components outside 0 to 255 are clamped.
    eng::Color3B getColor() const;

    int id = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};
