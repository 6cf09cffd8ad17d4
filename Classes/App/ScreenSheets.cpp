/*
 * Decides which sprite sheets are held for the shared set, the running scene and any further
 * layer, and passes the lists to the sprite frame cache. The lists come from two configuration
 * files: one names the shared sheets, the other maps each screen to its own. Scenes call
 * enterScene before they build their forms.
 */
#include "App/ScreenSheets.h"

#include "Entity/ConfigDataCenter.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"

namespace ScreenSheets {

namespace {
constexpr const char* kSceneLayer = "scene";
constexpr const char* kList = "config/sheets.json";
// Prefix of the list entries that name screens rather than sheets: "ahead:HomeScene" holds the
// screens to decode while HomeScene runs.
constexpr const char* kAheadKey = "ahead:";

// Reads sheet names and, for the "ahead:" entries, screen names. An element that is not text is
// logged and skipped; the rest are kept in order.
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
}  // namespace

std::vector<std::string> sheetsOf(const std::string& screen) {
    // A tree without the list (a test's own assets) has no per-screen sheets: everything loads on demand.
    if (!eng::FileUtils::getInstance()->isFileExist(kList)) return {};
    const rapidjson::Value* all = ConfigDataCenter::getInstance()->sheets();
    if (!all || !all->IsObject()) return {};
    auto it = all->FindMember(rapidjson::StringRef(screen.c_str(), screen.size()));
    return it == all->MemberEnd() ? std::vector<std::string>{} : texts(it->value, screen);
}

// Entries without a text "File" are skipped silently.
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
    // Passed on even when empty, so the scene layer is set anew on each entry, unlike in open().
    cache->setLayerSheets(kSceneLayer, sheetsOf(scene));
    // The screens that usually come next are decoded on the worker while this one runs, so entering
    // one only uploads.
    std::vector<std::string> ahead;
    // Two lookups: the "ahead:" entry gives screen names, and each name gives its sheets. A screen
    // without an entry adds nothing.
    for (const std::string& next : sheetsOf(std::string(kAheadKey) + scene))
        for (std::string& sheet : sheetsOf(next)) ahead.push_back(std::move(sheet));
    if (!ahead.empty()) cache->preloadSheets(ahead);
}

void open(const std::string& layer, const std::string& screen) {
    std::vector<std::string> sheets = sheetsOf(screen);
    // A screen with no sheets of its own leaves the layer as it was.
    if (!sheets.empty()) eng::SpriteFrameCache::getInstance()->setLayerSheets(layer, sheets);
}

void close(const std::string& layer) { eng::SpriteFrameCache::getInstance()->clearLayer(layer); }

}  // namespace ScreenSheets
