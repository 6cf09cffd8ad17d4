#include "GUI/ScreenSheets.h"

#include <algorithm>
#include <map>

#include "Entity/ConfigDataCenter.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"

namespace ScreenSheets {

const char* const kScene = "scene";

namespace {
constexpr const char* kList = "config/sheets.json";
constexpr const char* kAhead = "ahead";

// Adds the name v to out; `what` names it in the error lines. A name that would leave the asset tree
// (absolute, "..") is refused: the lists are data and name only files of the tree.
void addName(const rapidjson::Value& v, const char* file, const std::string& what, std::vector<std::string>& out) {
    if (!v.IsString()) {
        ENG_LOGE("ScreenSheets", "%s: %.80s: a name must be text", file, what.c_str());
        return;
    }
    std::string name(v.GetString(), v.GetStringLength());
    if (!eng::FileUtils::isAssetName(name)) {
        ENG_LOGE("ScreenSheets", "%s: %.80s: \"%.80s\" is not inside the asset tree; skipped", file, what.c_str(),
                 name.c_str());
        return;
    }
    out.push_back(std::move(name));
}

std::vector<std::string> texts(const rapidjson::Value& list, const char* file, const std::string& what) {
    std::vector<std::string> out;
    if (!list.IsArray()) {
        ENG_LOGE("ScreenSheets", "%s: %.80s: a list of names expected", file, what.c_str());
        return out;
    }
    for (const auto& v : list.GetArray()) addName(v, file, what, out);
    return out;
}

// The entry `key` of `all` (of its member object `object` when given), or null.
const rapidjson::Value* entryIn(const rapidjson::Value* all, const std::string& key, const char* object = nullptr) {
    if (all && all->IsObject() && object) {
        auto o = all->FindMember(object);
        all = o != all->MemberEnd() && o->value.IsObject() ? &o->value : nullptr;
    }
    if (!all || !all->IsObject()) return nullptr;
    auto it = all->FindMember(rapidjson::StringRef(key.c_str(), key.size()));
    return it == all->MemberEnd() ? nullptr : &it->value;
}

// The shipped list; a tree without it (a test's own assets) has no per-screen sheets, so everything
// loads on demand.
const rapidjson::Value* shippedList() {
    if (!eng::FileUtils::getInstance()->isFileExist(kList)) return nullptr;
    return ConfigDataCenter::getInstance()->sheets();
}
}  // namespace

std::vector<std::string> sheetsIn(const rapidjson::Value* all, const std::string& screen) {
    const rapidjson::Value* list = entryIn(all, screen);
    return list ? texts(*list, kList, screen) : std::vector<std::string>{};
}

std::vector<std::string> aheadIn(const rapidjson::Value* all, const std::string& scene) {
    const rapidjson::Value* list = entryIn(all, scene, kAhead);
    return list ? texts(*list, kList, "ahead " + scene) : std::vector<std::string>{};
}

std::vector<std::string> sharedSheetsIn(const rapidjson::Value* gather) {
    std::vector<std::string> out;
    if (!gather || !gather->IsArray()) return out;
    for (const auto& entry : gather->GetArray()) {
        if (!entry.IsObject()) continue;
        auto file = entry.FindMember("File");
        if (file != entry.MemberEnd()) addName(file->value, "config/gather.json", "File", out);
    }
    return out;
}

std::vector<std::string> sheetsOf(const std::string& screen) { return sheetsIn(shippedList(), screen); }

std::vector<std::string> sharedSheets() { return sharedSheetsIn(ConfigDataCenter::getInstance()->gather()); }

std::vector<std::string> aheadOf(const std::string& screen) {
    std::vector<std::string> out;
    const rapidjson::Value* all = shippedList();
    for (const std::string& next : aheadIn(all, screen))
        for (std::string& sheet : sheetsIn(all, next)) out.push_back(std::move(sheet));
    return out;
}

namespace {
// By layer, the screens expected after it that have not opened yet. A screen that opens is no longer
// expected, so its sheets are not decoded again when it closes unless another expected screen (a
// second picker on the same sheet) draws them too.
std::map<std::string, std::vector<std::string>>& expected() {
    static auto* m = new std::map<std::string, std::vector<std::string>>();
    return *m;
}

void pushExpected(const std::string& layer) {
    std::vector<std::string> sheets;
    for (const std::string& screen : expected()[layer])
        for (std::string& sheet : sheetsOf(screen))
            if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(std::move(sheet));
    eng::SpriteFrameCache::getInstance()->setLayerAhead(layer, sheets);
}

void opened(const std::string& screen) {
    for (auto& [layer, screens] : expected()) {
        auto it = std::find(screens.begin(), screens.end(), screen);
        if (it == screens.end()) continue;
        screens.erase(it);
        pushExpected(layer);
    }
}
}  // namespace

void enterScene(const std::string& scene, const std::vector<std::string>& alsoAhead) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->setSharedSheets(sharedSheets());
    cache->setLayerSheets(kScene, sheetsOf(scene));
    // The screens that usually come next are decoded on the worker while this one runs, so entering
    // one only uploads.
    opened(scene);
    std::vector<std::string>& next = expected()[kScene];
    next = aheadIn(shippedList(), scene);
    next.insert(next.end(), alsoAhead.begin(), alsoAhead.end());
    pushExpected(kScene);
}

void open(const std::string& layer, const std::string& screen) {
    opened(screen);
    std::vector<std::string> sheets = sheetsOf(screen);
    if (!sheets.empty()) eng::SpriteFrameCache::getInstance()->setLayerSheets(layer, sheets);
    std::vector<std::string> next = aheadIn(shippedList(), screen);
    if (next.empty() && !expected().count(layer)) return;
    expected()[layer] = std::move(next);
    pushExpected(layer);
}

void ahead(const std::string& layer, const std::vector<std::string>& screens) {
    std::vector<std::string>& mine = expected()[layer];
    mine.insert(mine.end(), screens.begin(), screens.end());
    pushExpected(layer);
}

void forgetExpected() { expected().clear(); }

void close(const std::string& layer) {
    expected().erase(layer);
    eng::SpriteFrameCache::getInstance()->clearLayer(layer);
}

}  // namespace ScreenSheets
