// Named timelines of a layout file: per widget, key frames of position, scale, rotation, opacity and
// visibility with easing. A timeline plays as an action on the layout root; it holds the widgets it
// moves while it plays, so removing one mid-play is safe.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "eng/Easing.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {
class Action;
class Node;
}

namespace eng::ui {

class Widget;

enum class TimelineProperty { POSITION, SCALE, ROTATION, OPACITY, VISIBLE };

struct TimelineKey {
    float time = 0;            // seconds from the start
    Vec2 value;                // position / scale (x, y); rotation, opacity and visibility use x
    tween::EaseType ease = tween::EaseType::Linear;  // curve from this key to the next
    float easeParam = 0;
};

struct TimelineTrack {
    std::string widget;        // name of the widget (first match under the root)
    TimelineProperty property = TimelineProperty::POSITION;
    // Position keys are offsets from where the widget is when play starts, not layout positions.
    bool relative = false;
    std::vector<TimelineKey> keys;  // sorted by time
};

class Timeline : public Ref {
public:
    static Timeline* create(const std::string& name, std::vector<TimelineTrack> tracks, bool loop = false);

    const std::string& getName() const { return name_; }
    const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
    // The time of the last key of any track.
    float getDuration() const { return duration_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool isLoop() const { return loop_; }

    // Value of a track at time t: the first key's value before it, the last key's after it,
    // eased between (visibility steps: it holds each key's value until the next key).
    static Vec2 sample(const TimelineTrack& track, float t);
    // Multiplies every position key by (sx, sy): the motions of a layout whose positions a screen
    // has rescaled by the same factors.
    void scalePositions(float sx, float sy);

    // Starts the timeline on `root` (widgets found by name below it). Looping timelines run until
    // stopped and never call `onFinished`; others call it once after the last key. Tracks whose
    // widget is missing are skipped. Null when root is null. The action is tagged getActionTag().
    Action* play(Widget* root, std::function<void()> onFinished = {});
    static constexpr int kActionTag = 0x7131e000;
    // The manager gives each timeline of a file its own tag (kActionTag + its index) so one can be
    // stopped alone.
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }

private:
    Timeline() = default;
    std::string name_;
    std::vector<TimelineTrack> tracks_;
    float duration_ = 0;
    bool loop_ = false;
    int actionTag_ = kActionTag;
};

// The timelines of every loaded layout, by file and timeline name. The reader registers a file's
// timelines with its root; a root's timelines go when the root is destroyed.
class TimelineManager {
public:
    static TimelineManager* getInstance();

    void registerLayout(const std::string& file, Widget* root, std::vector<Timeline*> timelines);
    // Plays timeline `name` of the most recently loaded live root of `file`. Null, with one error
    // line, when there is no such file or timeline.
    Action* playActionByName(const std::string& file, const std::string& name,
                             std::function<void()> onFinished = {});
    void stopActionByName(const std::string& file, const std::string& name);
    Timeline* getTimeline(const std::string& file, const std::string& name) const;
    Widget* getRoot(const std::string& file) const;
    // Names of the timelines of the most recently loaded live root of `file`.
    std::vector<std::string> getTimelineNames(const std::string& file) const;
    // Stops every playing timeline and forgets every layout.
    void releaseActions();
    // Called by a root widget's destructor.
    void forgetRoot(Widget* root);

private:
    struct Entry {
        Widget* root = nullptr;  // not owned; dropped by forgetRoot
        std::map<std::string, Timeline*> timelines;  // retained
    };
    std::vector<std::pair<std::string, Entry>> entries_;
};

}  // namespace eng::ui
