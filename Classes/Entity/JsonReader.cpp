#include "Entity/JsonReader.h"

#include "eng/FileUtils.h"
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
    // Iterative parsing: a deeply nested broken file cannot overflow the stack.
    doc->Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc->HasParseError()) {
        ENG_LOGE("config", "%s: not valid JSON (error %d at offset %zu)", name.c_str(),
                 static_cast<int>(doc->GetParseError()), doc->GetErrorOffset());
        delete doc;
        return nullptr;
    }
    return doc;
}

void JsonReader::purgeAll() {
    for (auto& [path, doc] : cache_) delete doc;
    cache_.clear();
}
