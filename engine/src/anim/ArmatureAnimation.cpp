/*
 * Plays one movement at a time on an armature's bones. startMovement sets up the state, update
 * moves the play head time_, counted in frames, and sends events on the way, and applyPose turns
 * the play head into animated values on the bones, which the armature then builds its transforms
 * from. Callbacks may start another movement at any point, so generation_ rises with each start
 * and the code compares it after a callback before it touches state again.
 */
#include "eng/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "eng/Armature.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Loop wraps handled one by one in a single update; beyond this the rest of a huge step is skipped
// modulo the duration, so a stalled frame cannot flood the listeners.
constexpr int kMaxWrapsPerUpdate = 64;

float lerp(float a, float b, float t) { return a + (b - a) * t; }
// The clamp is needed because back and elastic eases leave the 0 to 1 range: from 200 to 255 at t
// = 1.1 gives about 260, which would wrap round in a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::clamp(std::lround(float(a) + (float(b) - float(a)) * t), 0L, 255L));
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {}

int ArmatureAnimation::getMovementCount() const { return int(armature_->getArmatureData().movements.size()); }

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> out;
    for (const auto& m : armature_->getArmatureData().movements) out.push_back(m.name);
    return out;
}

const ArmatureMovementData* ArmatureAnimation::getMovementData(const std::string& name) const {
    const ArmatureData& d = armature_->getArmatureData();
    int i = d.findMovement(name);
    return i < 0 ? nullptr : &d.movements[size_t(i)];
}

int ArmatureAnimation::getMovementDuration(const std::string& name) const {
    const ArmatureMovementData* m = getMovementData(name);
    return m ? m->duration : 0;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // A static empty string, so the returned reference stays valid when no movement has been
    // played.
    static const std::string kNone;
    if (movement_ < 0) return kNone;
    return armature_->getArmatureData().movements[size_t(movement_)].name;
}

int ArmatureAnimation::getCurrentFrameIndex() const { return movement_ < 0 ? 0 : int(time_); }

int ArmatureAnimation::getRawDuration() const {
    return movement_ < 0 ? 0 : armature_->getArmatureData().movements[size_t(movement_)].duration;
}

// An unknown name is logged and changes nothing: the current movement goes on.
void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    int index = armature_->getArmatureData().findMovement(name);
    if (index < 0) {
        ENG_LOGE("anim", "%s: armature %s: no movement named %s", armature_->getFileName().c_str(),
                 armature_->getArmatureName().c_str(), name.c_str());
        return;
    }
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        ENG_LOGE("anim", "%s: armature %s: no movement with index %d", armature_->getFileName().c_str(),
                 armature_->getArmatureName().c_str(), index);
        return;
    }
    startMovement(index, durationTo, loop);
}

// The index must be valid; both callers check it. A negative durationTo or loop means the
// movement's own setting. For loop, 0 turns looping off and a positive value turns it on.
void ArmatureAnimation::startMovement(int index, int durationTo, int loop) {
    const ArmatureMovementData& m = armature_->getArmatureData().movements[size_t(index)];
    ++generation_;
    // Blending needs a pose to start from: only when something was shown before.
    bool canBlend = movement_ >= 0;
    movement_ = index;
    time_ = 0;
    loop_ = loop < 0 ? m.loop : loop > 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // START is sent by the next update and not from here, so play() itself never runs a callback.
    startPending_ = true;
    keyCursor_.assign(m.timelines.size(), 0);
    // Bones without a timeline in this movement are collected in restBones_. applyPose returns
    // them to their rest pose; otherwise they would keep whatever the previous movement left.
    std::vector<bool> keyed(armature_->getBones().size(), false);
    movementHasEvents_ = false;
    for (const ArmatureBoneTimeline& tl : m.timelines) {
        keyed[size_t(tl.bone)] = true;
        for (const ArmatureKeyFrame& k : tl.frames) movementHasEvents_ |= !k.event.empty();
    }
    restBones_.clear();
    for (size_t i = 0; i < keyed.size(); ++i)
        if (!keyed[i]) restBones_.push_back(int(i));
    int blend = durationTo < 0 ? m.durationTo : durationTo;
    // Counted in frames and capped at 100000. The first movement ever played has no earlier pose,
    // so it starts without a blend.
    blendTotal_ = canBlend ? float(std::min(blend, 100000)) : 0.f;
    blendTime_ = 0;
    if (blendTotal_ > 0) {
        const auto& bones = armature_->getBones();
        // The snapshot stays fixed for the whole blend. It also catches a pose that was itself
        // halfway through a blend, so an interrupted blend continues without a jump.
        blendFrom_.resize(bones.size());
        for (size_t i = 0; i < bones.size(); ++i) {
            const Bone* b = bones[i];
            blendFrom_[i] = {b->animPosition_, b->animRotation_, b->animScale_, b->animOpacity_, b->animColor_};
        }
    } else {
        // Without a blend the first frame is written at once. With one, the bones already hold the
        // pose that the blend starts from.
        applyPose();
    }
}

// Moves the play head without sending events for the frames jumped over, and drops any blend. The
// index is clamped: with duration 30, frame 99 becomes 29. Does nothing before the first play.
void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (movement_ < 0) return;
    int d = getRawDuration();
    time_ = float(std::clamp(frameIndex, 0, d - 1));
    blendTotal_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    applyPose();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    paused_ = true;
}

void ArmatureAnimation::pause() { paused_ = true; }
void ArmatureAnimation::resume() { paused_ = false; }

// Keeps the movement and the pose. resume() does not undo it, as it only clears paused_;
// gotoAndPlay or a new play sets playing_ again.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    blendTotal_ = 0;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Negative, infinite and NaN scales become 0, which holds the play head still, since update
    // returns when there is no advance.
    speedScale_ = std::isfinite(scale) && scale >= 0 ? scale : 0.f;
}

void ArmatureAnimation::sendMovementEvent(MovementEventType type) {
    if (!movementCallback_) return;
    std::string id = getCurrentMovementID();  // a copy: the callback may play another movement
    // The callback is copied too, so that it can replace or clear movementCallback_ while it runs.
    MovementEventCallback cb = movementCallback_;
    cb(armature_, type, id);
}

void ArmatureAnimation::sendFrameEvents(float from, float to) {
    // Events of key frames f with from <= f < to, in frame order (bone order for equal frames).
    if (!frameCallback_ || !movementHasEvents_ || movement_ < 0 || to <= from) return;
    const ArmatureMovementData& m = armature_->getArmatureData().movements[size_t(movement_)];
    struct Pending { int frame; size_t timeline; const std::string* event; };
    // Collected before any callback runs, because the timelines are stored per bone while events
    // must go out in frame order across all bones.
    std::vector<Pending> due;
    for (size_t t = 0; t < m.timelines.size(); ++t)
        for (const ArmatureKeyFrame& k : m.timelines[t].frames)
            if (!k.event.empty() && float(k.frame) >= from && float(k.frame) < to) due.push_back({k.frame, t, &k.event});
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
    unsigned gen = generation_;
    FrameEventCallback cb = frameCallback_;
    for (const Pending& p : due) {
        Bone* bone = armature_->getBones()[size_t(m.timelines[p.timeline].bone)];
        std::string ev = *p.event;
        // time_ is not moved until the events are out, so the last argument is the frame before
        // this step. Going from 3.5 to 6 with an event on frame 5 passes 5 and 3.
        cb(bone, ev, p.frame, getCurrentFrameIndex());
        // The callback started another movement, so the remaining events of the old one are
        // dropped.
        if (gen != generation_) return;
    }
}

// Works in this order: START, blend, then the play head with its events, and the pose last. Each
// early return after a callback leaves the state to whatever that callback set up.
void ArmatureAnimation::update(float dt) {
    if (movement_ < 0 || !playing_ || paused_) return;
    unsigned gen = generation_;
    if (startPending_) {
        startPending_ = false;
        sendMovementEvent(MovementEventType::START);
        if (gen != generation_ || !playing_ || paused_) return;
    }
    const ArmatureMovementData& m = armature_->getArmatureData().movements[size_t(movement_)];
    // Converts seconds to frames: 0.1 s at 60 frames per second, speed 1 and scale 0.5 advances 3
    // frames.
    float adv = dt * armature_->getArmatureData().frameRate * m.speed * speedScale_;
    // Written as a negated test so that NaN also ends the update here.
    if (!(adv > 0)) return;

    if (blendTotal_ > 0) {
        // The play head waits at its start while blending. Time beyond the end of the blend is
        // carried into the movement: 4 of 5 frames blended plus an advance of 3 leaves 2 frames to
        // play.
        blendTime_ += adv;
        if (blendTime_ < blendTotal_) {
            applyPose();
            return;
        }
        adv = blendTime_ - blendTotal_;
        blendTotal_ = 0;
    }

    const float d = float(m.duration);
    float target = time_ + adv;
    int wraps = 0;
    for (;;) {
        if (!loop_) {
            // Without looping the movement ends on its last frame: duration 30 stops at 29, not at
            // 30.
            const float last = d - 1;
            if (target >= last) {
                // Include the last frame's events: the play head stops on it.
                sendFrameEvents(time_, std::nextafter(last, last + 1));
                if (gen != generation_) return;
                time_ = last;
                // State and pose are final before COMPLETE goes out, so a callback that plays the
                // next movement is not overwritten afterwards.
                playing_ = false;
                complete_ = true;
                applyPose();
                sendMovementEvent(MovementEventType::COMPLETE);
                return;
            }
            sendFrameEvents(time_, target);
            if (gen != generation_) return;
            time_ = target;
            break;
        }
        // A looping movement runs the full duration, so its last frame is held for one frame
        // before the wrap. With duration 30, a target of 32 sends the events up to 30, wraps, and
        // then covers 0 to 2.
        if (target >= d) {
            sendFrameEvents(time_, d);
            if (gen != generation_) return;
            target -= d;
            time_ = 0;
            std::fill(keyCursor_.begin(), keyCursor_.end(), 0);
            sendMovementEvent(MovementEventType::LOOP_COMPLETE);
            if (gen != generation_ || !playing_) return;
            // After 64 wraps only the remainder counts: with duration 10, a target of 365 still
            // left becomes 5 and the loop ends there.
            if (++wraps >= kMaxWrapsPerUpdate) target = std::fmod(target, d);
            continue;
        }
        sendFrameEvents(time_, target);
        if (gen != generation_) return;
        time_ = target;
        break;
    }
    applyPose();
}

// Computes the pose from time_ and the blend state alone, so it can be called again after any
// jump. It sends no events.
void ArmatureAnimation::applyPose() {
    if (movement_ < 0) return;
    const ArmatureData& data = armature_->getArmatureData();
    const ArmatureMovementData& m = data.movements[size_t(movement_)];
    const auto& bones = armature_->getBones();
    for (int i : restBones_) {
        Bone* b = bones[size_t(i)];
        const ArmatureBoneData& bd = data.bones[size_t(i)];
        b->animPosition_ = bd.position;
        b->animRotation_ = bd.rotation;
        b->animScale_ = bd.scale;
        b->animOpacity_ = 255;
        b->animColor_ = Color3B{};
    }
    const float t = time_;
    if (keyCursor_.size() != m.timelines.size()) keyCursor_.assign(m.timelines.size(), 0);
    for (size_t ti = 0; ti < m.timelines.size(); ++ti) {
        const ArmatureBoneTimeline& tl = m.timelines[ti];
        const auto& fr = tl.frames;
        const size_t n = fr.size();
        size_t k = keyCursor_[ti];
        // The search resumes at the key found last time, which makes steady playback cheap. It
        // restarts at 0 when the play head has moved back. With keys at 0, 10 and 20, t = 12 gives
        // key 1.
        if (k >= n || float(fr[k].frame) > t) k = 0;
        while (k + 1 < n && float(fr[k + 1].frame) <= t) ++k;
        keyCursor_[ti] = k;
        const ArmatureKeyFrame& a = fr[k];
        Bone* b = bones[size_t(tl.bone)];
        const ArmatureBoneData& bd = data.bones[size_t(tl.bone)];
        Vec2 pos = a.position;
        float rot = a.rotation;
        Vec2 scale = a.scale;
        uint8_t opacity = a.opacity;
        Color3B color = a.color;
        // Before the first key and after the last one the nearest key is held. The next key lies
        // after t here, so the divisor below cannot be 0, even with several keys on one frame.
        if (a.tween && k + 1 < n && t > float(a.frame)) {
            const ArmatureKeyFrame& nb = fr[k + 1];
            // Share of the way to the next key: t = 12.5 between keys 10 and 20 gives 0.25.
            float p = (t - float(a.frame)) / float(nb.frame - a.frame);
            float e = a.ease == tween::EaseType::Linear ? p : tween::ease(a.ease, p, a.easeParam);
            pos = {lerp(a.position.x, nb.position.x, e), lerp(a.position.y, nb.position.y, e)};
            rot = lerp(a.rotation, nb.rotation, e);
            scale = {lerp(a.scale.x, nb.scale.x, e), lerp(a.scale.y, nb.scale.y, e)};
            if (a.opacity != nb.opacity) opacity = lerpByte(a.opacity, nb.opacity, e);
            if (!(a.color == nb.color))
                color = {lerpByte(a.color.r, nb.color.r, e), lerpByte(a.color.g, nb.color.g, e),
                         lerpByte(a.color.b, nb.color.b, e)};
        }
        // Key values are relative to the rest pose: rest x 10 with key x 5 gives 15, and rest
        // scale 2 with key scale 0.5 gives 1.
        b->animPosition_ = bd.position + pos;
        b->animRotation_ = bd.rotation + rot;
        b->animScale_ = {bd.scale.x * scale.x, bd.scale.y * scale.y};
        b->animOpacity_ = opacity;
        b->animColor_ = color;
        // The display switches at the key and is never tweened. A display forced on the bone has
        // priority over the key frames.
        if (!b->displayForced_ && b->displayIndex_ != a.displayIndex) {
            b->displayIndex_ = a.displayIndex < b->getDisplayCount() ? a.displayIndex : -1;
            b->tintDirty_ = true;
        }
    }
    // Runs last, since it mixes the fresh pose written above with the snapshot: 2 of 8 blend
    // frames gives a quarter of the new pose. Displays are not blended and switch at once.
    if (blendTotal_ > 0 && blendFrom_.size() == bones.size()) {
        float e = std::clamp(blendTime_ / blendTotal_, 0.f, 1.f);
        for (size_t i = 0; i < bones.size(); ++i) {
            Bone* b = bones[i];
            const BlendFrom& f = blendFrom_[i];
            b->animPosition_ = {lerp(f.position.x, b->animPosition_.x, e), lerp(f.position.y, b->animPosition_.y, e)};
            // Plain interpolation without taking the shorter way round: 350 to 10 turns back
            // through 180.
            b->animRotation_ = lerp(f.rotation, b->animRotation_, e);
            b->animScale_ = {lerp(f.scale.x, b->animScale_.x, e), lerp(f.scale.y, b->animScale_.y, e)};
            b->animOpacity_ = lerpByte(f.opacity, b->animOpacity_, e);
            b->animColor_ = {lerpByte(f.color.r, b->animColor_.r, e), lerpByte(f.color.g, b->animColor_.g, e),
                             lerpByte(f.color.b, b->animColor_.b, e)};
        }
    }
}

}  // namespace eng
