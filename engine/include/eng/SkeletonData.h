// Skeleton definitions as read from a skeleton file and its atlas (format: assets/spine/FORMAT.md).
// Plain structs with defaults; Skeleton nodes pose and draw them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Easing.h"
#include "eng/SpriteFrame.h"
#include "eng/Types.h"

namespace eng {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise (y up)
    Vec2 scale{1, 1};
};

struct SkeletonAttachmentData {
    enum class Kind { Region, BoundingBox };
    Kind kind = Kind::Region;
    std::string name;
    // Region: a picture of the atlas centred at `position` in the bone's space.
    std::string region;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Size size;                      // 0: the region's own size
    RefPtr<SpriteFrame> frame;      // resolved through the atlas; null draws nothing
    // BoundingBox: polygon in the bone's space.
    std::vector<Vec2> vertices;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    Color4B color;
    std::string attachment;  // shown at setup ("" none)
    bool additive = false;
    std::vector<SkeletonAttachmentData> attachments;
    int findAttachment(const std::string& attachmentName) const;
};

// Curve of a key: linear, stepped (hold) or one of the easing curves.
struct SkeletonCurve {
    bool stepped = false;
    tween::EaseType ease = tween::EaseType::Linear;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    struct Key { float time = 0; float x = 0, y = 0; SkeletonCurve curve; };
    std::vector<Key> rotate;     // x = degrees added to the setup rotation
    std::vector<Key> translate;  // added to the setup position
    std::vector<Key> scale;      // multiply the setup scale
};

struct SkeletonSlotTimeline {
    int slot = 0;
    struct AttachmentKey { float time = 0; std::string name; };  // "" hides the slot
    struct ColorKey { float time = 0; Color4B color; SkeletonCurve curve; };
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;  // seconds: the last key of any timeline
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

struct SkeletonData {
    std::string file;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;  // in draw order
    std::vector<SkeletonAnimationData> animations;
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findAnimation(const std::string& name) const;
};

// Reads a skeleton and its atlas (both as text). Null, with one error line, when the skeleton cannot
// be used at all; rejected fields log one line each and are skipped. `scale` multiplies lengths.
[[nodiscard]] std::shared_ptr<SkeletonData> readSkeletonData(const std::string& jsonText,
                                                             const std::string& atlasText,
                                                             const std::string& jsonFile,
                                                             const std::string& atlasFile, float scale);

}  // namespace eng
