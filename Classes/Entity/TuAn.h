// A spray pattern from "config/Tuan.json".
#pragma once
#include <string>

#include <rapidjson/document.h>

class TuAn {
public:
    static constexpr const char* kFile = "config/Tuan.json";
    explicit TuAn(const rapidjson::Value& obj);

    // These defaults remain when the constructor's object check fails: id 0, empty img.
    int id = 0;
    std::string img;
};
