#include "OrbJniDesktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <rapidjson/document.h>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/JsonParse.h"
#include "eng/Log.h"

extern char** environ;

namespace {

constexpr const char* kTag = "OrbJni";

enum class AnswerType { Bool, String };

struct AnswerKey {
    const char* name;
    AnswerType type;
};

// The host's queries: the only methods with an answer.
constexpr AnswerKey kAnswerKeys[] = {
    {"isrequestEmail", AnswerType::Bool},   {"getCaptureImgPath", AnswerType::String},
    {"isNativeWithPop", AnswerType::Bool},  {"isNativeLoaded", AnswerType::Bool},
    {"canShowOptAD", AnswerType::Bool},     {"hasAccelerometer", AnswerType::Bool},
};

const AnswerKey* findKey(std::string_view name) {
    for (const AnswerKey& k : kAnswerKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The first photo-N.png in `dir` that does not exist yet, so earlier photos are never overwritten.
std::string nextPhotoPath(const std::filesystem::path& dir) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path p = dir / ("photo-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(p, ec)) return p.string();
    }
    // Every name taken: no path rather than one that would replace a photo.
    ENG_LOGE(kTag, "no free photo name left in %s", dir.c_str());
    return {};
}

// Why an answer cannot name the photo's file, or null when it can. A photo is only ever a new file
// with a picture name: never the settings or any other file the game keeps, never a file that
// exists, and, for a relative answer, never outside the writable directory or through a link in it.
// The write itself checks the same again (FileUtils::writeNewFile); this gives the one line.
const char* refusedPhotoAnswer(const std::string& answer, const std::filesystem::path& writable) {
    for (unsigned char c : answer)
        if (c < 0x20 || c == 0x7f) return "holds control characters";
    const bool relative = answer.front() != '/';
    if (relative && !eng::FileUtils::isAssetName(answer)) return "leaves the data folder";
    if (!eng::Image::isPictureName(answer)) return "is not a picture name (.png, .jpg or .jpeg)";
    const std::filesystem::path full = relative ? writable / answer : std::filesystem::path(answer);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(full, ec)))
        return "names a file that exists (a photo never replaces one)";
    if (relative) {
        std::filesystem::path at = writable;
        for (const std::filesystem::path& part : std::filesystem::path(answer).parent_path()) {
            at /= part;
            const std::filesystem::file_status st = std::filesystem::symlink_status(at, ec);
            if (!std::filesystem::exists(st)) break;  // the rest is made by the write
            if (std::filesystem::is_symlink(st)) return "passes through a link in the data folder";
            if (!std::filesystem::is_directory(st)) return "passes through a file";
        }
    }
    return nullptr;
}

}  // namespace

OrbJniDesktop::OrbJniDesktop(Options options) : options_(std::move(options)) {}

OrbJniDesktop::Answers OrbJniDesktop::parseAnswers(std::string_view json, std::vector<std::string>& errors) {
    Answers answers;
    rapidjson::Document doc;
    std::string error;
    if (!eng::json::parse(doc, json, error)) {
        errors.push_back("not JSON at " + error);
        return answers;
    }
    if (!doc.IsObject()) {
        errors.push_back("must be a JSON object keyed by host method name");
        return answers;
    }
    // By index: comparing RapidJSON's member iterators is ambiguous under C++20.
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
        const auto* it = &doc.MemberBegin()[i];
        std::string name(it->name.GetString(), it->name.GetStringLength());
        const AnswerKey* key = findKey(name);
        if (!key) {
            errors.push_back("unknown host answer \"" + name + "\"");
            continue;
        }
        if (key->type == AnswerType::Bool) {
            if (!it->value.IsBool()) {
                errors.push_back("host answer \"" + name + "\" must be true or false");
                continue;
            }
            answers[name] = it->value.GetBool();
        } else {
            if (!it->value.IsString()) {
                errors.push_back("host answer \"" + name + "\" must be a string");
                continue;
            }
            answers[name] = std::string(it->value.GetString(), it->value.GetStringLength());
        }
    }
    return answers;
}

std::string OrbJniDesktop::picturesDirectory() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : ".";
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) return env;
    // user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Pictures".
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path dirs =
        std::filesystem::path(config && *config ? config : homeDir + "/.config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        const std::string prefix = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = homeDir + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeDir + "/Pictures";
}

bool OrbJniDesktop::callVoid(const char* method, const char*, const std::vector<HostArg>& args) {
    const std::string_view m = method;
    auto firstText = [&]() -> std::string {
        if (!args.empty())
            if (const std::string* s = std::get_if<std::string>(&args[0])) return *s;
        return {};
    };
    if (m == "ExitAD") {
        if (!options_.confirmQuit || options_.confirmQuit()) eng::Director::getInstance()->end();
    } else if (m == "sendEmail") {
        sendEmail(firstText());
    } else if (m == "comment") {
        ENG_LOGI(kTag, "store rating is not available on this computer");
    } else if (m == "showParentsMail") {
        ENG_LOGI(kTag, "the parents' page is not available on this computer");
    } else if (m == "share") {
        ENG_LOGI(kTag, "sharing is not available on this computer");
    } else if (m == "flushCameraEnviroment") {
        ENG_LOGI(kTag, "photo saved: %s", firstText().c_str());
    }
    // Ads and the "more" page have nothing to show here.
    return true;
}

std::optional<bool> OrbJniDesktop::callBool(const char* method, const char*) {
    auto it = options_.answers.find(std::string_view(method));
    if (it != options_.answers.end())
        if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    // No ad network here: nothing is ready; e-mail goes through xdg-email; no motion sensor.
    // The whole asset tree is on disk.
    if (std::string_view(method) == "isrequestEmail" || std::string_view(method) == "isContentReady") return true;
    return false;
}

std::optional<std::string> OrbJniDesktop::callString(const char* method, const char*) {
    if (std::string_view(method) != "getCaptureImgPath") return std::nullopt;
    const std::filesystem::path writable = eng::FileUtils::getInstance()->getWritablePath();
    auto it = options_.answers.find(std::string_view(method));
    if (it == options_.answers.end()) {
        if (options_.interactive) return nextPhotoPath(std::filesystem::path(picturesDirectory()) / "Molaroo");
        return nextPhotoPath(writable / "photos");
    }
    const std::string& answer = std::get<std::string>(it->second);
    // An empty answer stands for a host that has no place for photos: nothing is written.
    if (answer.empty()) return answer;
    // A relative answer lies under the writable directory, whatever the working directory.
    const std::filesystem::path path = answer.front() == '/' ? std::filesystem::path(answer) : writable / answer;
    if (const char* why = refusedPhotoAnswer(answer, writable)) {
        // The answer is shown cut; the log writes any control character in it as an escape.
        ENG_LOGE(kTag, "getCaptureImgPath: \"%.80s\" %s; the photo goes to photos/", answer.c_str(), why);
        return nextPhotoPath(writable / "photos");
    }
    return path.string();
}

void OrbJniDesktop::sendEmail(const std::string& path) {
    if (!options_.interactive) {
        ENG_LOGI(kTag, "e-mail of %s not sent (no desktop)", path.c_str());
        return;
    }
#ifdef __EMSCRIPTEN__
    // A browser page starts no programs (its own host offers photos as downloads).
    ENG_LOGW(kTag, "no mail program here; the photo stays at %s", path.c_str());
#else
    // An argument vector, never a shell: the path is passed as it is, whatever it contains.
    std::string subject = "A photo from Molaroo";
    std::vector<char*> argv = {const_cast<char*>("xdg-email"), const_cast<char*>("--subject"), subject.data(),
                               const_cast<char*>("--attach"), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        ENG_LOGW(kTag, "cannot start xdg-email (%s); the photo stays at %s", std::strerror(err), path.c_str());
        return;
    }
    // Reap the child when it ends so it leaves no zombie; the game does not wait for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
#endif
}
