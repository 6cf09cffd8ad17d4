// Feeds arbitrary bytes as the per-screen sheet list and as the shared gather list: every name the
// readers hand on must be a name inside the asset tree, whatever the file says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Entity/JsonReader.h"
#include "GUI/ScreenSheets.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace {

void check(const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (!eng::FileUtils::isAssetName(n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogPriority, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    rapidjson::Document* doc = JsonReader::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    const rapidjson::Value* root = doc;
    check(ScreenSheets::sharedSheetsIn(root));
    std::vector<std::string> screens{"HomeScene", "GameScene", "", "ahead"};
    if (root && root->IsObject()) {
        for (const auto& m : root->GetObject()) screens.emplace_back(m.name.GetString(), m.name.GetStringLength());
        auto ahead = root->FindMember("ahead");
        if (ahead != root->MemberEnd() && ahead->value.IsObject())
            for (const auto& m : ahead->value.GetObject()) screens.emplace_back(m.name.GetString(), m.name.GetStringLength());
    }
    for (const std::string& s : screens) {
        check(ScreenSheets::sheetsIn(root, s));
        check(ScreenSheets::aheadIn(root, s));
    }
    delete doc;
    return 0;
}
