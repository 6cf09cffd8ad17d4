// A skeletal animation's record from "config/Ani.json": file, armature and movement.
#pragma once
#include <string>

#include <rapidjson/document.h>

class Ani {
public:
    static constexpr const char* kFile = "config/Ani.json";
    explicit Ani(const rapidjson::Value& obj);

    int id = 0;
    std::string filePath;
    std::string fileName;
    std::string aniName;
};
