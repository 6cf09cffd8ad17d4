// Asset lookup over search paths, the writable directory and bounded whole-file reads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();
    static constexpr size_t kDefaultMaxFileSize = 64u << 20;

    // The runtime asset tree; relative search paths are taken from it.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return root_; }
    // Search paths are tried in order; the list starts as {""}, the asset root itself.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first match, or "" when none. An absolute path is returned when it exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // The rule for file names read from data (layouts, sheets, configs, atlases): relative, no ".."
    // or empty parts, no backslash or NUL, so the name resolves inside the asset tree only.
    static bool isAssetName(std::string_view name);
    // fullPathForFilename for a name read from data: "" with one error line (naming `from`, the file
    // that gave the name) when the name would leave the asset tree.
    std::string fullPathForAssetName(const std::string& name, const std::string& from) const;
    // Whole file, refused (nullopt with an error line) when missing, unreadable or larger than maxSize.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& filename,
                                                        size_t maxSize = kDefaultMaxFileSize) const;
    std::string getStringFromFile(const std::string& filename, size_t maxSize = kDefaultMaxFileSize) const;
    // Names ("folder/x.plist") of the files directly in folder of the asset tree that end in suffix,
    // sorted; empty when there is no such folder.
    std::vector<std::string> listAssetFolder(const std::string& folder, const std::string& suffix) const;

    // Directory for saved settings and photos, ending in '/'; created on first use.
    // Default: $XDG_DATA_HOME/<data folder>/ (or ~/.local/share/<data folder>/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // The folder name the default writable directory uses; the host names its application here.
    void setDataFolderName(const std::string& name) { dataFolder_ = name.empty() ? "eng-app" : name; }
    // Atomic write: temp file in the same directory, fsync, rename, fsync the directory. On failure
    // the reason goes to *error when given (the caller reports it in its own line), else to the log.
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath,
                         std::string* error = nullptr) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath, std::string* error = nullptr) const;
    // Writes a file that must not exist yet (a photo): never replaces a file, never follows a link
    // in a folder below the writable directory (missing folders are made), and leaves no temp file
    // behind whatever fails. The reason goes to *error when given, else to the log. Touches no shared
    // state but the writable path set at start, so it may run on any thread.
    bool writeNewFile(const void* data, size_t size, const std::string& fullPath, std::string* error = nullptr) const;

    // A file-size limit (ulimit -f) smaller than a file would end the process with SIGXFSZ in the
    // middle of a write; ignored, the write fails with EFBIG and is reported like a full disk. The
    // writes above call it first (a disposition reset later is caught too); a host calls it before
    // writing files of its own. A handler the host installed is left alone.
    static void ignoreFileSizeSignal();

private:
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_{""};
    mutable std::string writable_;
    std::string dataFolder_ = "eng-app";
};

}  // namespace eng
