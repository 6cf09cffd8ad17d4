#include "Entity/JsonReader.h"

#include "eng/FileUtils.h"
#include "eng/JsonParse.h"
#include "eng/Log.h"

namespace {
// Configuration files are small; anything bigger than this is not one of ours.
constexpr size_t kMaxConfigSize = 4u << 20;
}

JsonReader::~JsonReader() { purgeAll(); }

rapidjson::Document* JsonReader::open(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;

    // A missing or unreadable file is reported once, by the file layer; only text that was read is parsed.
    auto data = eng::FileUtils::getInstance()->getDataFromFile(path, kMaxConfigSize);
    if (!data) return nullptr;
    std::string text(data->begin(), data->end());
    rapidjson::Document* doc = parse(text, path);
    if (doc) cache_[path] = doc;
    return doc;
}

rapidjson::Document* JsonReader::parse(const std::string& text, const std::string& name) {
    auto* doc = new rapidjson::Document();
    std::string error;
    if (!eng::json::parse(*doc, text, error)) {
        ENG_LOGE("config", "%s: not valid JSON (%s)", name.c_str(), error.c_str());
        delete doc;
        return nullptr;
    }
    return doc;
}

void JsonReader::purgeAll() {
    for (auto& [path, doc] : cache_) delete doc;
    cache_.clear();
}
