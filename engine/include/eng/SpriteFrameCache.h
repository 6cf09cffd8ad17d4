// Sprite frames by name, from sheet files (.plist + PNG pages; format in assets/FORMAT-sheets.md).
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "eng/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads every frame of the sheet once (a second call is a no-op). False, with one error line naming
    // the file, when the sheet or its pages are missing or broken; frames of a page that loads still count.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same for sheet text already in memory; `plistPath` names the sheet and its folder holds the pages.
    bool addSpriteFramesWithData(const void* data, size_t size, const std::string& plistPath);
    bool isSheetLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and one assertion line when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

private:
    std::unordered_map<std::string, SpriteFrame*> frames_;  // retained
    std::unordered_map<std::string, std::unordered_set<std::string>> framesBySheet_;
};

}  // namespace eng
