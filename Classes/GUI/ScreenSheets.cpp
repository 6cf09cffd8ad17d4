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
constexpr const char* kGather = "config/gather.json";
// Where the tree keeps its sheets, for when the lists cannot say which to load.
constexpr const char* kSheetFolders[] = {"picture", "spine"};
constexpr const char* kAhead = "ahead";
constexpr const char* kIndexed = "indexed";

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

// A list file, or null when it cannot be used: missing, broken or not of its shape (an object, or
// an array). Said once a run; then every sheet of the tree is shared instead (see sharedSheets). A
// missing file is said only when reportMissing: a form made outside a running game (a test's own
// tree) asks for its sheets too, and has none.
const rapidjson::Value* usableList(const char* file, const rapidjson::Value* (ConfigDataCenter::*read)(),
                                   bool object, bool reportMissing) {
    auto* config = ConfigDataCenter::getInstance();
    if (config->complained(file)) return nullptr;
    const bool exists = eng::FileUtils::getInstance()->isFileExist(file);
    if (!exists && !reportMissing) return nullptr;
    const rapidjson::Value* list = exists ? (config->*read)() : nullptr;
    if (list && (object ? list->IsObject() : list->IsArray())) return list;
    config->complain(file);
    const char* why = !exists ? "missing"
                      : !list ? "unreadable"
                      : object ? "not an object of screens"
                               : "not an array of sheets";
    ENG_LOGE("ScreenSheets", "%s: %s; every sheet of the tree is loaded for every screen instead", file, why);
    return nullptr;
}

const rapidjson::Value* shippedList(bool reportMissing) {
    return usableList(kList, &ConfigDataCenter::sheets, true, reportMissing);
}
const rapidjson::Value* gatherList() { return usableList(kGather, &ConfigDataCenter::gather, false, true); }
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
        if (file != entry.MemberEnd()) addName(file->value, kGather, "File", out);
    }
    return out;
}

std::vector<std::string> sheetsOf(const std::string& screen) { return sheetsIn(shippedList(false), screen); }

std::vector<std::string> sharedSheets() {
    const rapidjson::Value* gather = gatherList();
    std::vector<std::string> out = sharedSheetsIn(gather);
    // Without both lists nothing says which screen draws which sheet: all of them stay resident, so
    // that every picture is still found.
    if (gather && shippedList(true)) return out;
    for (const char* folder : kSheetFolders)
        for (std::string& sheet : eng::FileUtils::getInstance()->listAssetFolder(folder, ".plist"))
            if (std::find(out.begin(), out.end(), sheet) == out.end()) out.push_back(std::move(sheet));
    return out;
}

std::vector<std::string> aheadOf(const std::string& screen) {
    std::vector<std::string> out;
    const rapidjson::Value* all = shippedList(false);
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
    // Sheets the scene's layouts name but draws only for some plays (one mode's tools of every
    // mode's tray): their frame names are known, their pages loaded only when a screen names them.
    const rapidjson::Value* all = shippedList(false);
    if (const rapidjson::Value* list = entryIn(all, scene, kIndexed)) {
        std::vector<std::string> sheets;
        for (const std::string& screen : texts(*list, kList, "indexed " + scene))
            for (std::string& sheet : sheetsIn(all, screen)) sheets.push_back(std::move(sheet));
        cache->indexSheets(sheets);
    }
    cache->setSharedSheets(sharedSheets());
    cache->setLayerSheets(kScene, sheetsOf(scene));
    // The screens that usually come next are decoded on the worker while this one runs, so entering
    // one only uploads.
    opened(scene);
    std::vector<std::string>& next = expected()[kScene];
    next = aheadIn(shippedList(false), scene);
    next.insert(next.end(), alsoAhead.begin(), alsoAhead.end());
    pushExpected(kScene);
}

void open(const std::string& layer, const std::string& screen) {
    opened(screen);
    std::vector<std::string> sheets = sheetsOf(screen);
    if (!sheets.empty()) eng::SpriteFrameCache::getInstance()->setLayerSheets(layer, sheets);
    std::vector<std::string> next = aheadIn(shippedList(false), screen);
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
