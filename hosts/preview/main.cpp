// molaroo_layout_preview UI_X.json out.png [--size WxH] [--assets DIR] [--sheet FILE.plist]...
//                        [--text NAME=TEXT]... [--timeline NAME] [--seconds S] [--no-placeholders]
// Renders one layout headless so layouts and art can be checked by eye. The asset tree defaults to
// the one this build made; without --sheet every sheet of config/gather.json is loaded, as the
// game's loading screen does. Frames that no loaded sheet holds are drawn as flat stand-ins (listed
// on stderr) unless --no-placeholders is given.
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "eng/FileUtils.h"
#include "eng/JsonParse.h"
#include "eng/ui/Preview.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: molaroo_layout_preview LAYOUT.json OUT.png [--size WxH] [--assets DIR]\n"
                 "       [--sheet FILE.plist]... [--text NAME=TEXT]... [--timeline NAME] [--seconds S]\n"
                 "       [--no-placeholders]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    eng::ui::PreviewOptions o;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192)
                return usage();
        } else if (a == "--assets") {
            const char* v = next();
            if (!v) return usage();
            o.assetRoot = v;
        } else if (a == "--sheet") {
            const char* v = next();
            if (!v) return usage();
            o.sheets.push_back(v);
        } else if (a == "--text") {
            const char* v = next();
            const char* eq = v ? std::strchr(v, '=') : nullptr;
            if (!eq) return usage();
            o.texts.emplace_back(std::string(v, eq), std::string(eq + 1));
        } else if (a == "--timeline") {
            const char* v = next();
            if (!v) return usage();
            o.timeline = v;
        } else if (a == "--seconds") {
            const char* v = next();
            if (!v) return usage();
            o.seconds = std::strtof(v, nullptr);
        } else if (a == "--no-placeholders") {
            o.placeholders = false;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (positional == 0) {
            o.layout = a, ++positional;
        } else if (positional == 1) {
            o.output = a, ++positional;
        } else {
            return usage();
        }
    }
    if (positional != 2) return usage();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (o.assetRoot.empty()) {
        // build/<preset>/hosts/preview/molaroo_layout_preview -> build/<preset>/assets
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) o.assetRoot = (exe.parent_path().parent_path().parent_path() / "assets").string();
    }
    o.assetRoot = fs::absolute(o.assetRoot, ec).string();
    auto* fu = eng::FileUtils::getInstance();
    fu->setAssetRoot(o.assetRoot);
    // Without a sheet list: the shared sheets and every screen's own.
    auto config = [fu](const char* path) {
        rapidjson::Document doc;
        if (!fu->isFileExist(path)) return doc;
        const std::string text = fu->getStringFromFile(path);
        std::string error;
        if (!eng::json::parse(doc, text, error)) std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return doc;
    };
    if (o.sheets.empty()) {
        const rapidjson::Document gather = config("config/gather.json"), screens = config("config/sheets.json");
        if (gather.IsArray())
            for (const auto& e : gather.GetArray())
                if (e.IsObject() && e.HasMember("File") && e["File"].IsString()) o.sheets.push_back(e["File"].GetString());
        if (screens.IsObject())
            for (const auto& screen : screens.GetObject())
                if (screen.value.IsArray())
                    for (const auto& s : screen.value.GetArray())
                        if (s.IsString()) o.sheets.push_back(s.GetString());
    }
    const eng::ui::PreviewResult r = eng::ui::previewLayout(o);
    for (const auto& f : r.placeholderFrames) std::fprintf(stderr, "placeholder: %s\n", f.c_str());
    if (!r.ok) return 1;
    std::fprintf(stderr, "%s: %u layout error(s); wrote %s\n", o.layout.c_str(), r.layoutErrors, o.output.c_str());
    return 0;
}
