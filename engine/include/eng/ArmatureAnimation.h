// Plays the movements (named animations) of an armature: by name or index, with a blend time, a loop
// setting and a speed scale. Movement and frame events are delivered once each, in order, also when
// one update steps over several of them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "eng/ArmatureData.h"

namespace eng {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
using FrameEventCallback =
    std::function<void(Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex)>;

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature* armature);

    // durationTo: frames to blend from the current pose (-1: the movement's own value).
    // loop: -1 the movement's own setting, 0 play once, > 0 loop for ever.
    // An unknown name logs one line (file and movement) and leaves the current play unchanged.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Jumps the current movement to a frame (clamped to 0 .. duration - 1) and plays or holds there.
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    void pause();
    void resume();
    // Stops playing; the pose stays where it is.
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }

    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    int getMovementCount() const;
    std::vector<std::string> getMovementNames() const;
    const ArmatureMovementData* getMovementData(const std::string& name) const;
    // Frame count of a movement (0 when unknown).
    int getMovementDuration(const std::string& name) const;
    // "" before the first play.
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    int getRawDuration() const;  // frame count of the current movement

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    // Advances by dt seconds and poses the bones (the armature calls it every frame).
    void update(float dt);
    // Poses the bones at the current frame without advancing.
    void applyPose();

private:
    void startMovement(int index, int durationTo, int loop);
    void sendMovementEvent(MovementEventType type);
    // Sends the frame events of key frames in [from, to) of the current movement.
    void sendFrameEvents(float from, float to);

    Armature* armature_;  // not owned: the armature owns this
    int movement_ = -1;
    float time_ = 0;         // play head, in frames
    float blendTotal_ = 0;   // frames of the blend in progress (0: none)
    float blendTime_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    float speedScale_ = 1;
    unsigned generation_ = 0;  // bumped by every play, so callbacks that play again end the old step
    bool movementHasEvents_ = false;
    std::vector<int> restBones_;     // bones the current movement has no key frames for
    std::vector<size_t> keyCursor_;  // per timeline: last key frame found, to make lookups O(1)
    struct BlendFrom {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
        uint8_t opacity = 255;
        Color3B color;
    };
    std::vector<BlendFrom> blendFrom_;  // per bone
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace eng
