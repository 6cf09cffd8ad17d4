#include "eng/UserDefault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "SettingsFormat.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "UserDefault";
// Settings are a handful of values; anything bigger is not ours.
constexpr size_t kMaxSettingsFile = 1u << 20;

UserDefault* gInstance = nullptr;

// Held outside the instance, so a hook stays installed across destroyInstance() and can be set
// before the first getInstance().
std::function<void(const std::string&, const std::string&)>& writeHook() {
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

// Lets a key be read as another type than it was stored: 2.9 reads as int 2, and any nonzero
// number as true.
template <class T>
T convert(const std::variant<bool, int, float>& v) {
    return std::visit(
        [](auto x) -> T {
            if constexpr (std::is_same_v<decltype(x), float> && std::is_same_v<T, int>) {
                if (!std::isfinite(x)) return 0;
                // Casting a float beyond the int range is undefined, so it is clamped first: 1e10
                // gives 2147483647. The clamp runs in double because float cannot hold INT32_MAX
                // exactly.
                return int(std::clamp(double(x), double(INT32_MIN), double(INT32_MAX)));
            } else {
                return T(x);
            }
        },
        v);
}

// The first free name for a damaged copy. Past the last number the oldest numbered copy is reused.
std::string asideName(const std::string& path) {
    constexpr int kMaxCopies = 100;
    std::string name = path + ".broken";
    struct stat st;
    // lstat also counts a dangling link as taken. The names run from ".broken" through ".broken.1"
    // up to ".broken.99", which is returned without a check.
    for (int n = 1; n < kMaxCopies && ::lstat(name.c_str(), &st) == 0; ++n) name = path + ".broken." + std::to_string(n);
    return name;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!gInstance) gInstance = new UserDefault();
    return gInstance;
}

// The next getInstance() builds a new instance and reads the file again, so pointers kept from
// before must not be used.
void UserDefault::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

UserDefault::UserDefault() {
    path_ = (std::filesystem::path(FileUtils::getInstance()->getWritablePath()) / "UserDefault.json").string();
    load();
}

UserDefault::~UserDefault() { unlock(); }

void UserDefault::unlock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    readOnly_ = false;
}

bool UserDefault::lockFolder() {
#ifdef __EMSCRIPTEN__
    // A page has one copy of the game per settings store; there is no one to lock out.
    return true;
#else
    unlock();
    if (path_.empty()) return true;
    const std::string dir = std::filesystem::path(path_).parent_path().string();
    // The folder, not the file: the file is replaced by every flush. Not inherited by programs the
    // game starts, which must not keep the folder locked after it ends.
    const int fd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // no folder yet: nothing to keep apart
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return true;  // a file system without locks: as before
        readOnly_ = true;
        ENG_LOGW(kTag, "another copy is running on %s; this one does not save its settings", dir.c_str());
        return false;
    }
    lockFd_ = fd;
    // What the last holder saved before letting go.
    load();
    return true;
#endif
}

void UserDefault::load() {
    values_.clear();
    // An empty path means no file at all: the settings live in memory, and flush() reports
    // failure.
    if (path_.empty()) return;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) ENG_LOGE(kTag, "cannot read %s: %s", path_.c_str(), std::strerror(errno));
        return;  // first run: defaults
    }
    std::string error;
    std::optional<std::vector<uint8_t>> data;
    // Exactly one of `data` and `error` is set here, unless the read itself fails; then both are
    // empty and the reason becomes "unreadable".
    if (!S_ISREG(st.st_mode))
        error = "not a file";
    else if (uint64_t(st.st_size) > kMaxSettingsFile)
        error = "larger than " + std::to_string(kMaxSettingsFile) + " bytes";
    else
        data = FileUtils::getInstance()->getDataFromFile(path_, kMaxSettingsFile);
    if (data) {
        std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
        int skipped = 0;
        if (settings::parse(text, values_, error, &skipped)) {
            if (skipped > 0)
                ENG_LOGW(kTag, "%s: %d values that cannot be kept (unknown type or key not UTF-8) ignored",
                         path_.c_str(), skipped);
            return;
        }
    } else if (error.empty()) {
        error = "unreadable";
    }
    // Keep the damaged file for inspection instead of overwriting it with the next flush; an earlier
    // damaged copy is kept too (NAME.broken, NAME.broken.1, ...).
    std::string aside = asideName(path_);
    if (::rename(path_.c_str(), aside.c_str()) == 0)
        ENG_LOGE(kTag, "%s is damaged (%s); moved to %s, using defaults", path_.c_str(), error.c_str(),
                 aside.c_str());
    else
        ENG_LOGE(kTag, "%s is damaged (%s) and cannot be moved aside (%s); using defaults", path_.c_str(),
                 error.c_str(), std::strerror(errno));
    values_.clear();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!key) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : convert<bool>(it->second);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : convert<int>(it->second);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    if (!key) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : convert<float>(it->second);
}

// Changes memory and calls the hook; nothing reaches the disk until flush(). A null key is
// ignored.
void UserDefault::set(const char* key, const settings::Value& value) {
    if (!key) return;
    if (!settings::storable(key, value)) {
        // Kept, it would make the settings file unreadable; every other value still saves.
        ENG_LOGW(kTag, "a value that cannot be saved (key not UTF-8 or number not finite) is dropped");
        // The previous value goes too, so the key reads as its default from now on. The hook is
        // not told.
        values_.erase(key);
        return;
    }
    values_[key] = value;
    if (writeHook()) writeHook()(key, settings::toJson(value));
}

// Each setter fixes the type held in the variant, so a float set to 2 is saved as "2.0" and loads
// as a float again.
void UserDefault::setBoolForKey(const char* key, bool value) { set(key, value); }
void UserDefault::setIntegerForKey(const char* key, int value) { set(key, value); }
void UserDefault::setFloatForKey(const char* key, float value) { set(key, value); }

bool UserDefault::flush() {
    if (readOnly_) return false;  // said once, by lockFolder
    if (path_.empty()) {
        ENG_LOGE(kTag, "no settings file to write");
        return false;
    }
    int dropped = 0;
    std::string text = settings::write(values_, &dropped);
    if (dropped > 0) ENG_LOGW(kTag, "%d values that cannot be saved were left out of %s", dropped, path_.c_str());
    std::string why;
    if (!FileUtils::getInstance()->writeStringToFile(text, path_, &why)) {
        // A disk that refuses one write usually refuses them all: one line says so, not one per
        // change. The values stay in memory and every later flush tries again.
        if (!failing_)
            ENG_LOGE(kTag, "the settings cannot be saved (%s); changes last until the game ends", why.c_str());
        failing_ = true;
        return false;
    }
    if (failing_) ENG_LOGI(kTag, "the settings are saved again to %s", path_.c_str());
    failing_ = false;
    return true;
}

void UserDefault::setFilePath(const std::string& path) {
    unlock();
    path_ = path;
    failing_ = false;
    // Relative to the working directory, never to the asset search paths.
    if (!path_.empty() && path_.front() != '/') {
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(path_, ec);
        if (!ec) path_ = full.string();
    }
    load();
}

void UserDefault::setWriteHook(std::function<void(const std::string& key, const std::string& json)> hook) {
    writeHook() = std::move(hook);
}

}  // namespace eng
