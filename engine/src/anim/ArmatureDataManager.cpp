/*
 * Parses armature files and keeps their armatures in one registry keyed by armature name, shared
 * by every file. Loading by path reads the text and hands it to the string loader, which loads the
 * sprite sheets the file lists and then stores each armature with the file it came from. A second
 * table maps each file to the names it added; it answers whether a file is registered and drives
 * removal.
 */
#include "eng/ArmatureDataManager.h"

#include "anim/ArmatureReader.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

// Linear search; with duplicate names the lowest index wins, and -1 means no match.
int ArmatureData::findBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

int ArmatureData::findMovement(const std::string& movementName) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return int(i);
    return -1;
}

namespace {
ArmatureDataManager* g_instance = nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

// Pointers from an earlier getInstance() dangle after this; the next call builds an empty
// registry.
void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& filePath) {
    if (isFileRegistered(filePath)) return true;
    // A path that failed once is refused without touching the disk or logging again, until
    // removeAll() clears the set. Registration is tested first, so text added under the same name
    // still counts as success.
    if (failedFiles_.count(filePath)) return false;
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(filePath)) {
        ENG_LOGE("anim", "%s: armature file not found", filePath.c_str());
        failedFiles_.insert(filePath);
        return false;
    }
    std::string text = fu->getStringFromFile(filePath);
    if (text.empty()) {
        ENG_LOGE("anim", "%s: armature file empty or unreadable", filePath.c_str());
        failedFiles_.insert(filePath);
        return false;
    }
    if (!addArmatureFileFromString(text, filePath)) {
        failedFiles_.insert(filePath);
        return false;
    }
    return true;
}

bool ArmatureDataManager::addArmatureFileFromString(const std::string& text, const std::string& fileName) {
    if (isFileRegistered(fileName)) return true;
    auto file = anim::readArmatureFile(text, fileName);
    if (!file) return false;
    auto* frames = SpriteFrameCache::getInstance();
    for (const std::string& sheet : file->sheets) {
        // An indexed sheet is made resident by the screens that draw it (one mode's tools of a file
        // holding every mode's); loading it here would keep it for good.
        if (FileUtils::isAssetName(sheet) && frames->isSheetIndexed(sheet)) continue;
        // A sheet that fails to load is only logged; the file's armatures are registered all the
        // same.
        if (!FileUtils::isAssetName(sheet) || !frames->addSpriteFramesWithFile(sheet))
            ENG_LOGE("anim", "%s: sheets: cannot load %.80s", fileName.c_str(), sheet.c_str());
    }
    // Creates the entry even if no armature gets added, which is what marks the file as
    // registered.
    std::vector<std::string>& names = namesByFile_[fileName];
    for (ArmatureData& a : file->armatures) {
        auto it = armatures_.find(a.name);
        if (it != armatures_.end()) {
            ENG_LOGE("anim", "%s: armature %s already registered from %s, the first kept", fileName.c_str(),
                     a.name.c_str(), it->second.file.c_str());
            continue;
        }
        names.push_back(a.name);
        // Copied before the move below, which empties a.name; the key must not depend on argument
        // evaluation order.
        std::string name = a.name;
        armatures_.emplace(name, Entry{std::make_shared<const ArmatureData>(std::move(a)), fileName});
    }
    return true;
}

bool ArmatureDataManager::isFileRegistered(const std::string& filePath) const {
    return namesByFile_.count(filePath) != 0;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& filePath) {
    auto it = namesByFile_.find(filePath);
    if (it == namesByFile_.end()) return;
    // The list holds only names this file really added, so a duplicate it lost to another file
    // stays. Callers still holding the shared data keep it alive.
    for (const std::string& name : it->second) armatures_.erase(name);
    namesByFile_.erase(it);
}

void ArmatureDataManager::removeAll() {
    armatures_.clear();
    namesByFile_.clear();
    failedFiles_.clear();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.data;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames(const std::string& filePath) const {
    auto it = namesByFile_.find(filePath);
    return it == namesByFile_.end() ? std::vector<std::string>() : it->second;
}

std::string ArmatureDataManager::getArmatureFile(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? std::string() : it->second.file;
}

}  // namespace eng
