// A skeleton-plus-atlas animation node: bones, slots drawn in order with region attachments, polygon
// bounding boxes for hit tests, and animation tracks that play, queue and loop animations.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/LiveCount.h"
#include "eng/Node.h"
#include "eng/SkeletonData.h"

namespace eng {

class Skeleton;

struct SkeletonBone {
    const SkeletonBoneData* data = nullptr;
    int parent = -1;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    AffineTransform world;  // bone space to the skeleton node's space
};

struct SkeletonSlot {
    const SkeletonSlotData* data = nullptr;
    int bone = 0;
    Color4B color;
    int attachment = -1;  // index into data->attachments, -1 none
    const std::string& getName() const { return data->name; }
    const SkeletonAttachmentData* getAttachment() const;
};

// One animation playing (or queued) on a track.
class TrackEntry {
public:
    const std::string& getAnimationName() const { return animation_->name; }
    const SkeletonAnimationData* getAnimation() const { return animation_; }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    float getTrackTime() const { return time_; }
    float getDelay() const { return delay_; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

private:
    friend class Skeleton;
    const SkeletonAnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float time_ = 0;
    float delay_ = 0;
    float timeScale_ = 1;
    int completions_ = 0;
    bool started_ = false;
};

using TrackListener = std::function<void(TrackEntry* entry)>;

class Skeleton : public Node {
public:
    // Reads "x.json" and "x.atlas" through FileUtils. Null, with one error line naming the file, when
    // either is missing or the skeleton cannot be read.
    static Skeleton* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                    float scale = 1.f);
    static Skeleton* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                        float scale = 1.f) {
        return createWithFile(jsonFile, atlasFile, scale);
    }
    static Skeleton* createWithData(std::shared_ptr<SkeletonData> data);
    ~Skeleton() override;

    const SkeletonData& getData() const { return *data_; }

    // Replaces what plays on the track (and its queue). Unknown name: one error line, null.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the last entry of the track. delay > 0: seconds after that entry starts;
    // delay <= 0: when that entry reaches its duration, plus delay. Plays at once on an empty track.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // The entry playing on the track, or null.
    TrackEntry* getCurrent(int track = 0) const;
    void clearTrack(int track);
    void clearTracks();
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Called when an entry starts, each time it reaches its duration (every loop), and when it ends
    // (replaced or cleared). Listeners may set animations.
    void setStartListener(TrackListener l) { startListener_ = std::move(l); }
    void setCompleteListener(TrackListener l) { completeListener_ = std::move(l); }
    void setEndListener(TrackListener l) { endListener_ = std::move(l); }

    // Advances the tracks by dt seconds (0 just poses) and updates the world transforms.
    void update(float dt) override;
    void setToSetupPose();

    SkeletonBone* findBone(const std::string& name);
    SkeletonSlot* findSlot(const std::string& name);
    const std::vector<SkeletonSlot>& getSlots() const { return slots_; }
    const std::vector<SkeletonBone>& getBones() const { return bones_; }
    // Shows an attachment of the slot ("" hides it). False when either name is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    // Polygon of a bounding-box attachment in the node's space, as of the last pose; empty when the
    // slot has no such attachment. attachmentName "" means the slot's current attachment.
    std::vector<Vec2> getBoundingBoxPolygon(const std::string& slotName,
                                            const std::string& attachmentName = "") const;
    // Whether a world point lies inside that polygon (false when there is none).
    bool containsPoint(const std::string& slotName, const Vec2& worldPoint,
                       const std::string& attachmentName = "") const;
    // Even-odd rule; points on an edge may fall either way.
    static bool polygonContainsPoint(const std::vector<Vec2>& polygon, const Vec2& point);
    // Skeletons alive now, for leak checks.
    static int liveCount() { return LiveCount<Skeleton>::live(); }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void onEnter() override;
    void onExit() override;

private:
    Skeleton() = default;
    bool initWithData(std::shared_ptr<SkeletonData> data);
    // The slot's bounding-box attachment and its bone's world transform, or null.
    const SkeletonAttachmentData* boundingBoxOf(const std::string& slotName, const std::string& attachmentName,
                                                const AffineTransform** world) const;
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
    };
    Track* track(int index, bool create);
    std::unique_ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop);
    void endEntry(std::unique_ptr<TrackEntry> entry);
    void applyAnimation(const SkeletonAnimationData& anim, float time);
    void updateWorldTransforms();

    std::shared_ptr<SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    TrackListener startListener_, completeListener_, endListener_;
    std::vector<Quad> quads_;  // scratch for drawing
    std::vector<std::unique_ptr<TrackEntry>> disposed_;  // ended while listeners may still hold them
    LiveCount<Skeleton> live_;
};

// The bounding boxes of a posed skeleton, taken once (they do not follow later motion).
class SkeletonBounds {
public:
    struct Box {
        std::string slot, attachment;
        std::vector<Vec2> polygon;  // node space
    };
    // Takes every shown bounding box; with updateAabb also their joint axis-aligned box.
    void update(const Skeleton& skeleton, bool updateAabb);
    const std::vector<Box>& getBoxes() const { return boxes_; }
    // Null when no box of that slot and attachment was taken.
    const std::vector<Vec2>* getPolygon(const std::string& slot, const std::string& attachment) const;
    bool aabbContainsPoint(const Vec2& p) const { return hasAabb_ && aabb_.containsPoint(p); }
    const Rect& getAabb() const { return aabb_; }
    // First box containing the point (node space), or null.
    const Box* containsPoint(const Vec2& p) const;

private:
    std::vector<Box> boxes_;
    Rect aabb_;
    bool hasAabb_ = false;
};

}  // namespace eng
