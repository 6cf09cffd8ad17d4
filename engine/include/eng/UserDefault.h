// Saved settings: booleans, integers and floats by key. flush() writes a temp file, fsyncs it and
// renames it over the old one, so a crash at any moment leaves the old or the new file. A file that
// does not parse is moved aside (".broken", then ".broken.1", ...) with an error line, and defaults are
// used. A key that is not UTF-8 or a float that is not finite cannot be stored: it is dropped with a line.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the instance (the next getInstance() reads the file again).
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    // Writes every value to the file atomically. False when it could not: the first failure gives an
    // error line, later ones are silent until a flush succeeds again.
    bool flush();

    // Makes this process the only writer of the settings file while the instance lives: an exclusive
    // lock on the folder that holds it (released when the instance goes or the path changes), then
    // the file is read again. When another process holds the lock (a second copy on one folder), one
    // warning says so and flush() writes nothing: no copy ever writes its values over those another
    // copy saved after it read them. False in that case. Call it before any value is set.
    bool lockFolder();

    // Default: <writable path>/UserDefault.json. Setting it reloads from that file.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return path_; }

    // Called for every set*ForKey with the key and the value as JSON text (the trace's save events).
    static void setWriteHook(std::function<void(const std::string& key, const std::string& json)> hook);

private:
    UserDefault();
    ~UserDefault();
    void load();
    void unlock();
    using Value = std::variant<bool, int, float>;
    void set(const char* key, const Value& value);
    std::map<std::string, Value> values_;
    std::string path_;
    bool failing_ = false;  // the last flush failed (and said so)
    int lockFd_ = -1;       // the locked folder
    bool readOnly_ = false; // another process holds the folder: nothing is written
};

}  // namespace eng
