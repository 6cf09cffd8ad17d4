// A patient's record from "config/Role.json".
#pragma once
#include <string>
#include <vector>

#include <rapidjson/document.h>

class Role {
public:
    static constexpr const char* kFile = "config/Role.json";
    explicit Role(const rapidjson::Value& obj);

    // The animation id of an expression 0 to 6; 0 (no animation) with an assertion line for an
    // expression outside 0 to 6 or beyond the record's list.
    int getAniID(int expression) const;

    int id = 0;
    bool lock = false;
    std::string checkImg;
    std::string unCheckImg;
    std::vector<int> ani;
    std::string modeSelectImg;
};
