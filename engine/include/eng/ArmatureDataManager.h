// The store of armature definitions: registers each armature file once and hands out its armatures by
// name. Registering a file also loads the sprite sheets it lists into the SpriteFrameCache.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/ArmatureData.h"

namespace eng {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads the file through FileUtils on the first call; later calls for the same path do nothing.
    // False (one error line naming the file, on the first call only) when it is missing or not an
    // armature file. Armatures of
    // a file that is partly broken are still registered; each rejected field logs one line.
    bool addArmatureFileInfo(const std::string& filePath);
    // The same from text in memory; `fileName` is used in error lines and as the registration key.
    bool addArmatureFileFromString(const std::string& text, const std::string& fileName);
    bool isFileRegistered(const std::string& filePath) const;
    // Forgets the file's armatures (armatures already made keep their own copy).
    void removeArmatureFileInfo(const std::string& filePath);
    void removeAll();

    // Null when no registered file has an armature of that name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Names of the armatures registered from a file, in file order.
    std::vector<std::string> getArmatureNames(const std::string& filePath) const;
    // The file an armature came from ("" when unknown); used in error lines.
    std::string getArmatureFile(const std::string& name) const;

private:
    ArmatureDataManager() = default;
    struct Entry {
        std::shared_ptr<const ArmatureData> data;
        std::string file;
    };
    std::unordered_map<std::string, Entry> armatures_;
    std::unordered_map<std::string, std::vector<std::string>> namesByFile_;
    std::unordered_set<std::string> failedFiles_;  // reported once, not read again
};

}  // namespace eng
