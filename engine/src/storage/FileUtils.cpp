#include "eng/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "eng/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "FileUtils";

// An empty string stays empty: in the search list it stands for the asset root itself, and a slash
// would turn it into the filesystem root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" gives "/a" and then, once pos
        // is npos, the whole "/a/b".
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        // EEXIST also comes back when a plain file has the name, so the stat at the end decides
        // whether a directory is there.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// write may take fewer bytes than asked, so the loop advances by what was taken. With n == 0 it
// succeeds without touching p, which lets an empty file be written from a null pointer.
bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Temps an interrupted write left beside `base` (NAME.tmp and NAME.tmp.XXXXXX). Unlinking removes a
// planted link itself, never what it points to.
void removeStaleTemps(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + ".tmp";
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix &&
            (name.size() == prefix.size() || name[prefix.size()] == '.'))
            stale.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((std::filesystem::path(dir) / name).c_str());
}

#ifndef __EMSCRIPTEN__
// The temp files a new-file write leaves when its process is killed mid-write ("NAME.tmp.PID.N"):
// those of processes that no longer run are removed from the folder of dfd. A live process's (this
// one's included) are left alone, so a write in flight is never touched.
void removeDeadWritersTemps(int dfd) {
    const int dup = ::dup(dfd);
    if (dup < 0) return;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return;
    }
    const pid_t self = ::getpid();
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        const size_t mark = name.rfind(".tmp.");
        if (mark == std::string_view::npos || mark == 0) continue;
        const std::string_view rest = name.substr(mark + 5);
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) continue;
        const std::string_view pid = rest.substr(0, dot), serial = rest.substr(dot + 1);
        auto digits = [](std::string_view s) { return s.size() <= 10 && std::all_of(s.begin(), s.end(), ::isdigit); };
        if (!digits(pid) || !digits(serial)) continue;
        const long p = std::strtol(std::string(pid).c_str(), nullptr, 10);
        if (p <= 0 || p == self) continue;
        if (::kill(pid_t(p), 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlinkat(dfd, name.c_str(), 0);
}
#endif

}  // namespace

void FileUtils::ignoreFileSizeSignal() {
    struct sigaction old {};
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

FileUtils* FileUtils::getInstance() {
    // Never destroyed: objects freed during static destruction may still read files.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() = default;

// Relative directories are taken from the working directory once, when set, so later lookups and
// writes never depend on where the process happens to be.
static std::string absoluteDir(const std::string& dir) {
    // Empty must stay empty: getWritablePath() reads an empty writable_ as not set yet.
    if (dir.empty() || dir.front() == '/') return dir;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(dir, ec);
    return ec ? dir : full.string();
}

void FileUtils::setAssetRoot(const std::string& dir) { root_ = withSlash(absoluteDir(dir)); }

// Entries are compared with their slash added, so "UI" and "UI/" are one entry. Adding a listed
// path again leaves its place alone unless front is set, which moves it to the head.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    auto it = std::find(searchPaths_.begin(), searchPaths_.end(), p);
    if (it != searchPaths_.end()) {
        if (!front) return;
        searchPaths_.erase(it);
    }
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    // The first of several equal entries keeps its place: "a", "b", "a/" becomes "a/", "b/".
    for (const std::string& p : paths) {
        std::string s = withSlash(p);
        if (std::find(searchPaths_.begin(), searchPaths_.end(), s) == searchPaths_.end()) searchPaths_.push_back(s);
    }
    // The asset root itself stays searchable, last when not listed.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), "") == searchPaths_.end()) searchPaths_.push_back("");
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    // c_str() stops at an embedded NUL, so the file tested would have a shorter name than the
    // string returned.
    if (filename.empty() || filename.find('\0') != std::string::npos) return "";
    if (filename.front() == '/') return isRegularFile(filename) ? filename : "";
    for (const std::string& sp : searchPaths_) {
        // With root "/g/" and search path "UI/", "a.json" becomes "/g/UI/a.json"; an absolute
        // search path leaves the root out.
        std::string candidate = (!sp.empty() && sp.front() == '/') ? sp + filename : root_ + sp + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

// Judges the text alone, not whether the file exists. Each part between slashes must be non-empty
// and not "..": "ui/a.png" passes; "ui//a.png", "ui/" and "../a.png" do not.
bool FileUtils::isAssetName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the set; from the bare literal the view would hold
    // just the backslash.
    if (name.empty() || name.front() == '/' || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Stricter than fullPathForFilename(), which takes absolute names and "..". An empty result means
// refused or not found; `from` serves the log message.
std::string FileUtils::fullPathForAssetName(const std::string& name, const std::string& from) const {
    if (!isAssetName(name)) {
        // Cut: the name is data and may be any length.
        ENG_LOGE(kTag, "%s: \"%.80s\" is not a name inside the asset tree; refused", from.c_str(), name.c_str());
        return "";
    }
    return fullPathForFilename(name);
}

// nullopt means a failure that has been logged; an empty file gives an empty vector instead.
std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& filename, size_t maxSize) const {
    maxSize = std::min(maxSize, SIZE_MAX - 1);  // maxSize + 1 below must not wrap
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        ENG_LOGE(kTag, "file not found: %s", filename.c_str());
        return std::nullopt;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ENG_LOGE(kTag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st;
    // Asked of the open descriptor, so the answer concerns the file being read even if the path
    // was replaced after the lookup.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ENG_LOGE(kTag, "not a regular file: %s", path.c_str());
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size < 0 || uint64_t(st.st_size) > maxSize) {
        ENG_LOGE(kTag, "%s is %lld bytes, more than the limit of %zu", path.c_str(), (long long)st.st_size, maxSize);
        ::close(fd);
        return std::nullopt;
    }
    // The size from stat is only a hint (the file may change under us); the limit is enforced on
    // what is actually read.
    std::vector<uint8_t> data;
    // The extra byte leaves room for the read that returns 0: a 10-byte file gets 11 bytes, and
    // its end is seen without growing the buffer.
    data.resize(size_t(st.st_size) + 1 <= maxSize ? size_t(st.st_size) + 1 : maxSize + 1);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // A full buffer of maxSize + 1 bytes already proves the file too big; the check after
            // the loop refuses it.
            if (data.size() > maxSize) break;
            data.resize(std::min(maxSize + 1, std::max<size_t>(data.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ENG_LOGE(kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxSize) {
        ENG_LOGE(kTag, "%s grew past the limit of %zu bytes while being read", path.c_str(), maxSize);
        return std::nullopt;
    }
    data.resize(got);
    return data;
}

// A failed read and an empty file both give "", so callers that must tell them apart need
// getDataFromFile().
std::string FileUtils::getStringFromFile(const std::string& filename, size_t maxSize) const {
    auto data = getDataFromFile(filename, maxSize);
    if (!data) return "";
    return std::string(data->begin(), data->end());
}

// The path is worked out once and kept, but the directory is checked on each call and made again
// if it has gone. If that fails, the path is still returned.
std::string FileUtils::getWritablePath() const {
    if (writable_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // The XDG rules ignore a relative XDG_DATA_HOME.
        if (xdg && xdg[0] == '/') {
            writable_ = withSlash(xdg) + dataFolder_ + "/";
        } else {
            std::string h = (home && home[0] == '/') ? home : "";
            if (h.empty())
                if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
            if (h.empty()) h = "/tmp";
            writable_ = withSlash(h) + ".local/share/" + dataFolder_ + "/";
        }
    }
    struct stat st;
    if (::stat(writable_.c_str(), &st) != 0 && !makeDirs(writable_.substr(0, writable_.size() - 1)))
        ENG_LOGE(kTag, "cannot create the writable directory %s: %s", writable_.c_str(), std::strerror(errno));
    return writable_;
}

// An empty dir unsets the path, and the next getWritablePath() works out the default again.
void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSlash(absoluteDir(dir)); }

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath,
                                std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        else ENG_LOGE(kTag, "%s", why.c_str());
        return false;
    };
    if (fullPath.empty() || fullPath.back() == '/' || (size > 0 && !data))
        return fail("cannot write to \"" + fullPath + "\"");
    ignoreFileSizeSignal();
    size_t slash = fullPath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : fullPath.substr(0, slash));
    std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    removeStaleTemps(dir, base);
    // A fresh temp name, created exclusively: a file or link planted in its place is never opened or
    // followed, so the write can only land in a file this call made.
    std::string tmp = fullPath + ".tmp.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temp file for " + fullPath + ": " + std::strerror(errno));
    if (::fchmod(fd, 0644) != 0) ENG_LOGW(kTag, "cannot set the mode of %s: %s", tmp.c_str(), std::strerror(errno));
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + fullPath + ": " + std::strerror(err));
    }
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + fullPath + ": " + std::strerror(err));
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        if (::fsync(dfd) != 0 && errno != EINVAL && errno != EROFS)
            ENG_LOGW(kTag, "cannot sync the directory %s: %s", dir.c_str(), std::strerror(errno));
        ::close(dfd);
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath, std::string* error) const {
    return writeDataToFile(text.data(), text.size(), fullPath, error);
}

bool FileUtils::writeNewFile(const void* data, size_t size, const std::string& fullPath, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        else ENG_LOGE(kTag, "%s", why.c_str());
        return false;
    };
    if (fullPath.empty() || fullPath.front() != '/' || fullPath.back() == '/' ||
        fullPath.find('\0') != std::string::npos || (size > 0 && !data))
        return fail("cannot write to \"" + fullPath + "\"");
    // Below the writable directory every folder is opened without following links, so a link planted
    // there cannot send the file elsewhere. Any other folder is the caller's choice and is taken as
    // it is (made when missing).
    const std::string& w = writable_;
    std::string anchor;
    if (w.size() > 1 && fullPath.size() > w.size() && fullPath.compare(0, w.size(), w) == 0) {
        anchor = w.substr(0, w.size() - 1);
    } else {
        const size_t slash = fullPath.rfind('/');
        anchor = slash == 0 ? "/" : fullPath.substr(0, slash);
        if (!makeDirs(anchor)) return fail("cannot make the folder " + anchor + ": " + std::strerror(errno));
    }
    std::vector<std::string> parts;
    for (size_t start = anchor.size() == 1 ? 1 : anchor.size() + 1; start < fullPath.size();) {
        size_t slash = fullPath.find('/', start);
        if (slash == std::string::npos) slash = fullPath.size();
        std::string part = fullPath.substr(start, slash - start);
        if (part == "." || part == "..") return fail("cannot write " + fullPath + ": \".\" and \"..\" are not allowed");
        if (!part.empty()) parts.push_back(std::move(part));
        start = slash + 1;
    }
    if (parts.empty()) return fail("cannot write to \"" + fullPath + "\"");
    ignoreFileSizeSignal();
    int dfd = ::open(anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("cannot open the folder " + anchor + ": " + std::strerror(errno));
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* part = parts[i].c_str();
        int next = ::openat(dfd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && (::mkdirat(dfd, part, 0755) == 0 || errno == EEXIST))
            next = ::openat(dfd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        ::close(dfd);
        if (next < 0) {
            if (err == ELOOP || err == ENOTDIR)
                return fail("cannot write " + fullPath + ": " + parts[i] + " is a link or not a folder");
            return fail("cannot write " + fullPath + ": " + std::strerror(err));
        }
        dfd = next;
    }
    const std::string& name = parts.back();
    auto done = [&](bool ok) {
        ::close(dfd);
        return ok;
    };
#ifdef __EMSCRIPTEN__
    // The browser's file system is memory and has no hard links: the file is made under its name
    // directly, exclusively, and removed again when the write fails.
    const std::string& tmp = name;
    int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
#else
    // A temp file of this process's own, made exclusively, then given its name only if that name is
    // still free: the file appears whole or not at all, and never in place of another. What killed
    // writers left behind in the folder goes first.
    removeDeadWritersTemps(dfd);
    static std::atomic<unsigned> serial{0};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = name + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
#endif
    if (fd < 0) {
        if (errno == EEXIST) return done(fail("cannot write " + fullPath + ": a file of that name exists"));
        return done(fail("cannot create " + fullPath + ": " + std::strerror(errno)));
    }
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
#ifdef __EMSCRIPTEN__
    if (!ok) ::unlinkat(dfd, tmp.c_str(), 0);
#else
    if (ok) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
        int r = ::renameat2(dfd, tmp.c_str(), dfd, name.c_str(), RENAME_NOREPLACE);
        // A file system without the no-replace rename: a hard link fails the same way on a taken name.
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) r = ::linkat(dfd, tmp.c_str(), dfd, name.c_str(), 0);
#else
        int r = ::linkat(dfd, tmp.c_str(), dfd, name.c_str(), 0);
#endif
        ok = r == 0;
        err = errno;
    }
    // After the rename the temp name is gone already; after a link or a failure it goes here.
    ::unlinkat(dfd, tmp.c_str(), 0);
#endif
    if (!ok) {
        if (err == EEXIST) return done(fail("cannot write " + fullPath + ": a file of that name exists"));
        return done(fail("cannot write " + fullPath + ": " + std::strerror(err)));
    }
    // Make the new name durable; a folder that cannot be synced still holds the file.
    (void)::fsync(dfd);
    return done(true);
}

std::vector<std::string> FileUtils::listAssetFolder(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    if (!isAssetName(folder)) return out;
    DIR* d = ::opendir((root_ + folder).c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            out.push_back(folder + "/" + std::string(name));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
