// One accessor per configuration file; each returns the file's root value (null when the file is
// missing or broken). The documents are owned and cached by JsonReader.
#pragma once
#include <rapidjson/document.h>

#include <set>
#include <string>

#include "Orb/Singleton.h"

class ConfigDataCenter : public orb::Singleton<ConfigDataCenter> {
public:
    ConfigDataCenter() = default;
    // Frees every cached document (the reader itself stays).
    ~ConfigDataCenter() override;

    const rapidjson::Value* gather();
    // Which sprite sheets each screen draws (see GUI/ScreenSheets.h).
    const rapidjson::Value* sheets();
    // The first element of the root array: the object of message entries (null when there is none).
    const rapidjson::Value* messageBox();
    const rapidjson::Value* item();
    // One file for every patient: each target names its page and tool.
    const rapidjson::Value* monster(int roleId);
    const rapidjson::Value* animation();
    const rapidjson::Value* role();
    const rapidjson::Value* mode();
    const rapidjson::Value* tuAn();
    const rapidjson::Value* yanse();

    // A file's trouble is told once a run: true the first time it is called for file, then false.
    bool complain(const std::string& file) { return complained_.insert(file).second; }
    bool complained(const std::string& file) const { return complained_.count(file) != 0; }

private:
    std::set<std::string> complained_;
};
