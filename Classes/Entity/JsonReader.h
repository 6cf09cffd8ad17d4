// Parsed JSON documents by path: each file is read and parsed once, then served from the cache.
#pragma once
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "Orb/Singleton.h"

class JsonReader : public orb::Singleton<JsonReader> {
public:
    JsonReader() = default;
    ~JsonReader() override;

    // The document of path (exactly as passed), or null when the file is missing or does not parse;
    // a failure is not cached, so a later call tries the file again.
    rapidjson::Document* open(const std::string& path);
    // Parses text the way open() does (a new document, or null with one error line naming `name`).
    static rapidjson::Document* parse(const std::string& text, const std::string& name);
    // Deletes every cached document.
    void purgeAll();
    size_t cachedCount() const { return cache_.size(); }

private:
    std::map<std::string, rapidjson::Document*> cache_;  // owned
};
