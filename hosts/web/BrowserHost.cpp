#include "BrowserHost.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string_view>

#include "eng/Director.h"
#include "eng/Log.h"

namespace {

constexpr const char* kTag = "BrowserHost";
// Photos live in memory only until they are handed to the browser: never in the saved settings.
constexpr const char* kPhotoDir = "/tmp/photos";

// Offers the file as a download named `name` and removes it from memory (pre.js). False when it
// cannot be read.
EM_JS(int, offerDownload, (const char* path, const char* name), {
    return Module.molarooOfferPhoto(UTF8ToString(path), UTF8ToString(name)) ? 1 : 0;
});

// The page asks "Quit Molaroo?" without blocking; a yes calls molaroo_quit.
EM_JS(void, askQuit, (), {
    if (Module.onQuitAsked) Module.onQuitAsked();
    else Module._molaroo_quit();
});

// Whether the later screens' data has been mounted (pre.js).
EM_JS(int, restReady, (), { return Module.molarooRestReady() ? 1 : 0; });
// Whether the browser has sent a motion sample with values (pre.js).
EM_JS(int, motionSeen, (), { return Module.molarooHasMotion && Module.molarooHasMotion() ? 1 : 0; });

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void molaroo_quit() { eng::Director::getInstance()->end(); }

bool BrowserHost::callVoid(const char* method, const char*, const std::vector<HostArg>& args) {
    const std::string_view m = method;
    std::string path;
    if (!args.empty())
        if (const std::string* s = std::get_if<std::string>(&args[0])) path = *s;
    if (m == "ExitAD") {
        askQuit();
    } else if (m == "flushCameraEnviroment") {
        const std::string name = "molaroo-" + std::filesystem::path(path).filename().string();
        if (!offerDownload(path.c_str(), name.c_str())) ENG_LOGE(kTag, "the photo %s cannot be offered", path.c_str());
    } else if (m == "sendEmail") {
        ENG_LOGI(kTag, "no e-mail from the browser; the photo was offered as a download");
    } else if (m == "comment" || m == "showParentsMail" || m == "share") {
        ENG_LOGI(kTag, "%s is not available in the browser", method);
    }
    // Ads and the "more" page have nothing to show here.
    return true;
}

std::optional<bool> BrowserHost::callBool(const char* method, const char*) {
    if (std::string_view(method) == "isContentReady") return restReady() != 0;
    if (std::string_view(method) == "hasAccelerometer") return motionSeen() != 0;
    // The photo's e-mail button still offers the photo (as a download); no ad is ever ready.
    return std::string_view(method) == "isrequestEmail";
}

std::optional<std::string> BrowserHost::callString(const char* method, const char*) {
    if (std::string_view(method) != "getCaptureImgPath") return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(kPhotoDir, ec);
    if (ec) {
        ENG_LOGE(kTag, "cannot create %s: %s", kPhotoDir, ec.message().c_str());
        return std::string();
    }
    return std::string(kPhotoDir) + "/photo-" + std::to_string(++photos_) + ".png";
}
