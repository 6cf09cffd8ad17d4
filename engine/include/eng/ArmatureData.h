// Armature definitions as read from an armature file (format: assets/Ani/FORMAT.md). Plain structs
// with sane defaults; ArmatureDataManager owns them, Armature nodes are built from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "eng/Easing.h"
#include "eng/Types.h"

namespace eng {

// One picture a bone can show: a sheet frame, or nothing (an empty slot kept for index order).
struct ArmatureDisplayData {
    enum class Kind { Frame, Empty };
    Kind kind = Kind::Frame;
    std::string name;   // sprite frame name
    Vec2 offset;        // of the picture's centre in the bone's space
    float rotation = 0; // degrees, clockwise
    Vec2 scale{1, 1};
};

struct ArmatureBoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root bone
    Vec2 position;    // rest pose in the parent's space
    float rotation = 0;
    Vec2 scale{1, 1};
    int zOrder = 0;   // draw order among the bones (stable for equal values)
    int displayIndex = 0;  // -1 shows nothing
    std::vector<ArmatureDisplayData> displays;
};

// A key frame of one bone. Position and rotation add to the rest pose, scale multiplies it.
struct ArmatureKeyFrame {
    int frame = 0;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    uint8_t opacity = 255;
    Color3B color;
    int displayIndex = 0;  // -1 hides the bone's display; never tweened
    bool tween = true;     // false holds this frame's values until the next key frame
    tween::EaseType ease = tween::EaseType::Linear;
    float easeParam = 0;
    std::string event;     // frame event sent when the play head reaches this key frame
};

struct ArmatureBoneTimeline {
    int bone = -1;  // index into ArmatureData::bones
    std::vector<ArmatureKeyFrame> frames;  // sorted by frame
};

struct ArmatureMovementData {
    std::string name;
    int duration = 1;    // frames; the play head runs over frames 0 .. duration - 1
    int durationTo = 0;  // frames of blending from the previous pose when played with durationTo -1
    bool loop = false;   // used when played with loop -1
    float speed = 1;     // multiplies the file's frame rate
    std::vector<ArmatureBoneTimeline> timelines;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;  // frames per second
    std::vector<ArmatureBoneData> bones;  // parents before children
    std::vector<ArmatureMovementData> movements;

    int findBone(const std::string& boneName) const;
    int findMovement(const std::string& movementName) const;
};

}  // namespace eng
