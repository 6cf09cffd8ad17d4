#include "GUI/ScreenSheets.h"

#include "Entity/ConfigDataCenter.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"

namespace ScreenSheets {

namespace {
constexpr const char* kSceneLayer = "scene";
constexpr const char* kList = "config/sheets.json";
constexpr const char* kAhead = "ahead";

std::vector<std::string> texts(const rapidjson::Value& list, const std::string& screen) {
    std::vector<std::string> out;
    if (!list.IsArray()) {
        ENG_LOGE("ScreenSheets", "config/sheets.json: %s: a list of sheet files expected", screen.c_str());
        return out;
    }
    for (const auto& v : list.GetArray()) {
        if (v.IsString()) out.emplace_back(v.GetString(), v.GetStringLength());
        else ENG_LOGE("ScreenSheets", "config/sheets.json: %s: a sheet file name must be text", screen.c_str());
    }
    return out;
}

// The list's entry `key` in `object` (the root when null), or null.
const rapidjson::Value* entry(const std::string& key, const char* object = nullptr) {
    // A tree without the list (a test's own assets) has no per-screen sheets: everything loads on demand.
    if (!eng::FileUtils::getInstance()->isFileExist(kList)) return nullptr;
    const rapidjson::Value* all = ConfigDataCenter::getInstance()->sheets();
    if (all && all->IsObject() && object) {
        auto o = all->FindMember(object);
        all = o != all->MemberEnd() && o->value.IsObject() ? &o->value : nullptr;
    }
    if (!all || !all->IsObject()) return nullptr;
    auto it = all->FindMember(rapidjson::StringRef(key.c_str(), key.size()));
    return it == all->MemberEnd() ? nullptr : &it->value;
}
}  // namespace

std::vector<std::string> sheetsOf(const std::string& screen) {
    const rapidjson::Value* list = entry(screen);
    return list ? texts(*list, screen) : std::vector<std::string>{};
}

std::vector<std::string> sharedSheets() {
    std::vector<std::string> out;
    const rapidjson::Value* gather = ConfigDataCenter::getInstance()->gather();
    if (!gather || !gather->IsArray()) return out;
    for (const auto& entry : gather->GetArray()) {
        if (!entry.IsObject()) continue;
        auto file = entry.FindMember("File");
        if (file != entry.MemberEnd() && file->value.IsString())
            out.emplace_back(file->value.GetString(), file->value.GetStringLength());
    }
    return out;
}

void enterScene(const std::string& scene) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->setSharedSheets(sharedSheets());
    cache->setLayerSheets(kSceneLayer, sheetsOf(scene));
    // The screens that usually come next are decoded on the worker while this one runs, so entering
    // one only uploads.
    std::vector<std::string> ahead;
    const rapidjson::Value* next = entry(scene, kAhead);
    for (const std::string& screen : next ? texts(*next, "ahead " + scene) : std::vector<std::string>{})
        for (std::string& sheet : sheetsOf(screen)) ahead.push_back(std::move(sheet));
    if (!ahead.empty()) cache->preloadSheets(ahead);
}

void open(const std::string& layer, const std::string& screen) {
    std::vector<std::string> sheets = sheetsOf(screen);
    if (!sheets.empty()) eng::SpriteFrameCache::getInstance()->setLayerSheets(layer, sheets);
}

void close(const std::string& layer) { eng::SpriteFrameCache::getInstance()->clearLayer(layer); }

}  // namespace ScreenSheets
