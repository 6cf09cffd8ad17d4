// A treatment mode's record from "config/Mode.json".
#pragma once
#include <string>

#include <rapidjson/document.h>

class Mode {
public:
    static constexpr const char* kFile = "config/Mode.json";
    explicit Mode(const rapidjson::Value& obj);
    virtual ~Mode() = default;

    int id = 0;
    std::string panel;
};
