#include "eng/ui/Timeline.h"

#include <algorithm>
#include <cmath>

#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

Timeline* Timeline::create(const std::string& name, std::vector<TimelineTrack> tracks, bool loop) {
    auto* t = new Timeline();
    t->name_ = name;
    t->loop_ = loop;
    for (auto& tr : tracks) {
        // sample searches by time and needs this order. The stable sort keeps keys of equal time
        // as given, so at a jump the later one takes over.
        std::stable_sort(tr.keys.begin(), tr.keys.end(),
                         [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
        // The last key of the longest track sets the length; shorter tracks hold their final value
        // until then.
        if (!tr.keys.empty()) t->duration_ = std::max(t->duration_, tr.keys.back().time);
    }
    t->tracks_ = std::move(tracks);
    t->autorelease();
    return t;
}

// Value of a track at t seconds. Times outside the keys hold the first or last value, and a track
// without keys gives a default Vec2. The two early returns also guarantee a key on either side of
// t for the search below.
Vec2 Timeline::sample(const TimelineTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    // The last key at or before t.
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float v, const TimelineKey& key) { return v < key.time; });
    const TimelineKey& a = *(it - 1);
    const TimelineKey& b = *it;
    // Visibility switches at its key and is not blended.
    if (track.property == TimelineProperty::VISIBLE) return a.value;
    const float span = b.time - a.time;
    // With keys at 1 s and 3 s, t = 1.5 gives f = 0.25; without easing, values 10 and 20 then give
    // 12.5. The earlier key's easing shapes the stretch up to the next key.
    const float f = span > 0 ? (t - a.time) / span : 1.f;
    const float e = tween::ease(a.ease, f, a.easeParam);
    return a.value + (b.value - a.value) * e;
}

void Timeline::scalePositions(float sx, float sy) {
    for (auto& track : tracks_) {
        if (track.property != TimelineProperty::POSITION) continue;
        for (auto& key : track.keys) key.value = Vec2(key.value.x * sx, key.value.y * sy);
    }
}

namespace {

// Steps every track of a timeline over the widgets it resolved at the first start.
class TimelineAction : public ActionInterval {
public:
    static TimelineAction* create(Timeline* timeline) {
        auto* a = new TimelineAction();
        a->timeline_ = timeline;
        a->initWithDuration(timeline->getDuration());
        a->autorelease();
        return a;
    }

    // The copy shares the timeline but starts unresolved, so it looks up widgets and bases again
    // on its own target.
    TimelineAction* clone() const override {
        auto* a = create(timeline_.get());
        return a;
    }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Taking bases again would make relative tracks drift: a widget at 100 moved by 20 would
        // begin its second pass from 120.
        if (resolved_) return;  // a repeat keeps the bases of the first pass
        resolved_ = true;
        auto* root = dynamic_cast<Widget*>(target);
        for (const auto& tr : timeline_->getTracks()) {
            // A name that is not found leaves a null node, which update skips; the other tracks
            // still play.
            Widget* w = root ? Helper::seekWidgetByName(root, tr.widget) : nullptr;
            Bound b;
            b.track = &tr;
            b.node = w;
            if (w) b.base = w->getPosition();
            bound_.push_back(std::move(b));
        }
    }

    void update(float t) override {
        // t is the fraction of the duration, while keys are in seconds.
        const float time = t * getDuration();
        for (const auto& b : bound_) {
            if (!b.node) continue;
            Node* n = b.node.get();
            const Vec2 v = Timeline::sample(*b.track, time);
            switch (b.track->property) {
                case TimelineProperty::POSITION:
                    n->setPosition(b.track->relative ? b.base + v : v);
                    break;
                case TimelineProperty::SCALE:
                    n->setScale(v.x, v.y);
                    break;
                case TimelineProperty::ROTATION:
                    n->setRotation(v.x);
                    break;
                case TimelineProperty::OPACITY:
                    // Rounded and limited before the narrowing, since 300 would otherwise wrap to
                    // 44.
                    n->setOpacity(uint8_t(std::clamp(std::lround(v.x), 0l, 255l)));
                    break;
                case TimelineProperty::VISIBLE:
                    n->setVisible(v.x != 0);
                    break;
            }
        }
    }

private:
    struct Bound {
        const TimelineTrack* track = nullptr;  // owned by timeline_
        RefPtr<Node> node;                     // held while the timeline plays
        Vec2 base;
    };
    RefPtr<Timeline> timeline_;
    std::vector<Bound> bound_;
    bool resolved_ = false;
};

}  // namespace

// Starts the timeline on root and returns the running action, or null without a root. A looping
// timeline never finishes, so onFinished is dropped for it.
Action* Timeline::play(Widget* root, std::function<void()> onFinished) {
    if (!root) return nullptr;
    Action* action = nullptr;
    auto* body = TimelineAction::create(this);
    if (loop_) {
        action = RepeatForever::create(body);
    } else if (onFinished) {
        action = Sequence::create(body, CallFunc::create(std::move(onFinished)));
    } else {
        action = body;
    }
    // The tag goes on the outermost action, the one handed to the node; stopping by tag looks for
    // it there.
    action->setTag(actionTag_);
    return root->runAction(action);
}

// --- manager ----------------------------------------------------------------------------------------

TimelineManager* TimelineManager::getInstance() {
    // Never destroyed: widgets released during static destruction may still call forgetRoot.
    static auto* instance = new TimelineManager();
    return instance;
}

void TimelineManager::registerLayout(const std::string& file, Widget* root, std::vector<Timeline*> timelines) {
    if (!root) return;
    // A root has at most one entry, so registering it again replaces the old set.
    forgetRoot(root);
    Entry e;
    e.root = root;
    int index = 0;
    for (Timeline* t : timelines) {
        if (!t) continue;
        // Tags count up from kActionTag within one layout. Other layouts reuse the same numbers,
        // so a tag only identifies a timeline together with its root.
        t->setActionTag(Timeline::kActionTag + index++);
        auto [it, inserted] = e.timelines.emplace(t->getName(), t);
        if (inserted) {
            t->retain();
        } else {
            // The last timeline of a name wins. Retaining before releasing matters when the same
            // object is listed twice: the other order could free it.
            t->retain();
            it->second->release();
            it->second = t;
        }
    }
    // The stored name is what makes the widget's destructor call forgetRoot.
    root->setLayoutFile(file);
    entries_.emplace_back(file, std::move(e));
}

Action* TimelineManager::playActionByName(const std::string& file, const std::string& name,
                                          std::function<void()> onFinished) {
    Widget* root = getRoot(file);
    Timeline* t = getTimeline(file, name);
    if (!root || !t) {
        ENG_LOGE("ui", "%s: no timeline named \"%s\"", file.c_str(), name.c_str());
        return nullptr;
    }
    return t->play(root, std::move(onFinished));
}

void TimelineManager::stopActionByName(const std::string& file, const std::string& name) {
    Widget* root = getRoot(file);
    Timeline* t = getTimeline(file, name);
    if (!root || !t) return;
    root->stopAllActionsByTag(t->getActionTag());
}

// Searches from the newest entry, as several live roots may come from one file. The newest one
// decides alone: a name it lacks gives null, even if an older entry has it. getRoot picks the same
// entry, so root and timeline match. The caller gets no reference of its own.
Timeline* TimelineManager::getTimeline(const std::string& file, const std::string& name) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first != file) continue;
        auto f = it->second.timelines.find(name);
        return f == it->second.timelines.end() ? nullptr : f->second;
    }
    return nullptr;
}

Widget* TimelineManager::getRoot(const std::string& file) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->first == file) return it->second.root;
    return nullptr;
}

std::vector<std::string> TimelineManager::getTimelineNames(const std::string& file) const {
    std::vector<std::string> names;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first != file) continue;
        for (const auto& [name, t] : it->second.timelines) names.push_back(name);
        break;
    }
    return names;
}

void TimelineManager::releaseActions() {
    // The list is moved out first, so that a widget dying during the loop and calling forgetRoot
    // does not change what is being iterated.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& [file, e] : entries) {
        for (auto& [name, t] : e.timelines) {
            if (e.root) e.root->stopAllActionsByTag(t->getActionTag());
            t->release();
        }
        // With the name cleared, the widget's destructor no longer calls back here.
        if (e.root) e.root->setLayoutFile("");
    }
}

// Only compares the pointer, which makes it usable from the destructor of root. Running actions
// are not stopped; they hold their own reference to the timeline.
void TimelineManager::forgetRoot(Widget* root) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.root == root) {
            for (auto& [name, t] : it->second.timelines) t->release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::ui
