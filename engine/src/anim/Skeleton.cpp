/*
 * Plays keyframed animations on a bone hierarchy, draws the slots' pictures as quads and answers
 * hit tests on bounding boxes. The definition sits in a shared SkeletonData, while each instance
 * keeps its own bones_ and slots_ pointing into it. update runs the tracks and their listeners,
 * rebuilds the bones from the setup pose, applies the current animations in track order and
 * refreshes the world transforms that drawing and hit tests read. Code that changes a bone
 * directly must call updateWorldTransforms before those readers see it. Retired track entries wait
 * in disposed_, so that pointers given to listeners stay valid until update ends.
 */
#include "eng/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Completions sent one by one in a single update; a larger step skips the rest.
constexpr int kMaxCompletionsPerUpdate = 64;

// Translate, rotate counter-clockwise, scale.
AffineTransform localTransform(Vec2 pos, float degrees, Vec2 scale) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, pos.x, pos.y};
}

// Turns progress p between two keys into a blend weight. A stepped curve gives 0, which holds the
// first key's value until the next key is reached.
float curveValue(const SkeletonCurve& c, float p) {
    if (c.stepped) return 0;
    return c.ease == tween::EaseType::Linear ? p : tween::ease(c.ease, p);
}

// Index of the last key with time <= t, or -1 before the first.
template <class Key>
int findKey(const std::vector<Key>& keys, float t) {
    // Needs keys sorted by time. With times 0, 0.5 and 1, t = 0.5 gives index 1: a key takes
    // effect exactly at its own time, and among keys with equal times the last one wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return int(it - keys.begin()) - 1;
}

// Value of a two-component bone timeline at t.
Vec2 sample(const std::vector<SkeletonBoneTimeline::Key>& keys, float t) {
    // keys must not be empty, which applyAnimation checks first. Outside the keyed range the first
    // or last key's value is held.
    int k = findKey(keys, t);
    if (k < 0) return {keys[0].x, keys[0].y};
    const auto& a = keys[size_t(k)];
    if (size_t(k) + 1 >= keys.size()) return {a.x, a.y};
    const auto& b = keys[size_t(k) + 1];
    float span = b.time - a.time;
    // Keys at times 1 and 3 with x 10 and 20 give p = 0.25 at t = 1.5, so x is 12.5 when linear.
    // The span test avoids dividing by zero.
    float p = span > 0 ? curveValue(a.curve, (t - a.time) / span) : 0;
    return {a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p};
}

uint8_t lerpByte(uint8_t a, uint8_t b, float p) {
    // Worked in float so that falling values do not wrap: 200 to 100 at p = 0.25 gives 175. The
    // clamp catches easings that overshoot 0..1.
    return uint8_t(std::clamp(std::lround(float(a) + (float(b) - float(a)) * p), 0L, 255L));
}

}  // namespace

// The index -1 stands for an empty slot, so callers must expect null.
const SkeletonAttachmentData* SkeletonSlot::getAttachment() const {
    if (attachment < 0 || size_t(attachment) >= data->attachments.size()) return nullptr;
    return &data->attachments[size_t(attachment)];
}

Skeleton* Skeleton::createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(jsonFile)) {
        ENG_LOGE("anim", "%s: skeleton file missing", jsonFile.c_str());
        return nullptr;
    }
    if (!fu->isFileExist(atlasFile)) {
        ENG_LOGE("anim", "%s: atlas file missing", atlasFile.c_str());
        return nullptr;
    }
    auto data = readSkeletonData(fu->getStringFromFile(jsonFile), fu->getStringFromFile(atlasFile), jsonFile,
                                 atlasFile, scale);
    if (!data) return nullptr;
    return createWithData(std::move(data));
}

// Returns an autoreleased node, so a caller that wants to keep it must retain it or add it to a
// parent. Data without bones is refused.
Skeleton* Skeleton::createWithData(std::shared_ptr<SkeletonData> data) {
    if (!data || data->bones.empty()) {
        ENG_LOGE("anim", "Skeleton::createWithData: no skeleton data");
        return nullptr;
    }
    auto* s = new Skeleton();
    if (!s->initWithData(std::move(data))) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Skeleton::~Skeleton() = default;

bool Skeleton::initWithData(std::shared_ptr<SkeletonData> data) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Raw pointers into data_, which this skeleton keeps alive through the shared_ptr. The
        // bone and slot vectors in the data must not be resized while a skeleton uses them.
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    // The pose has to be set first, since the world transforms are computed from it.
    setToSetupPose();
    updateWorldTransforms();
    return true;
}

// Resets the local values only; the world transforms stay as they were until updateWorldTransforms
// runs.
void Skeleton::setToSetupPose() {
    for (SkeletonBone& b : bones_) {
        b.position = b.data->position;
        b.rotation = b.data->rotation;
        b.scale = b.data->scale;
    }
    for (SkeletonSlot& s : slots_) {
        s.color = s.data->color;
        s.attachment = s.data->attachment.empty() ? -1 : s.data->findAttachment(s.data->attachment);
    }
}

void Skeleton::updateWorldTransforms() {
    for (SkeletonBone& b : bones_) {
        AffineTransform local = localTransform(b.position, b.rotation, b.scale);
        // Reads the parent's world transform from this same pass, so a parent must stand before
        // its children in bones_. A negative parent marks a root.
        b.world = b.parent >= 0 ? bones_[size_t(b.parent)].world.concat(local) : local;
    }
}

SkeletonBone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

SkeletonSlot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

// An empty attachment name empties the slot. An unknown slot or attachment returns false and
// leaves the slot as it was.
bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    SkeletonSlot* s = findSlot(slotName);
    if (!s) return false;
    if (attachmentName.empty()) {
        s->attachment = -1;
        return true;
    }
    int a = s->data->findAttachment(attachmentName);
    if (a < 0) return false;
    s->attachment = a;
    return true;
}

// --- tracks --------------------------------------------------------------------------------------

Skeleton::Track* Skeleton::track(int index, bool create) {
    // Tracks run from 0 to 63, which bounds how far one call can grow tracks_. Growing moves the
    // elements, so a Track pointer must not be kept across code that may add tracks.
    if (index < 0 || index > 63) return nullptr;
    if (size_t(index) >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(size_t(index) + 1);
    }
    return &tracks_[size_t(index)];
}

// Checks the name and the track index before anything is changed, so a refused call leaves the
// tracks untouched.
std::unique_ptr<TrackEntry> Skeleton::makeEntry(int trackIndex, const std::string& name, bool loop) {
    int a = data_->findAnimation(name);
    if (a < 0) {
        ENG_LOGE("anim", "%s: no animation named %s", data_->file.c_str(), name.c_str());
        return nullptr;
    }
    if (trackIndex < 0 || trackIndex > 63) {
        ENG_LOGE("anim", "%s: track %d out of range 0..63", data_->file.c_str(), trackIndex);
        return nullptr;
    }
    auto e = std::make_unique<TrackEntry>();
    e->animation_ = &data_->animations[size_t(a)];
    e->track_ = trackIndex;
    e->loop_ = loop;
    return e;
}

void Skeleton::endEntry(std::unique_ptr<TrackEntry> entry) {
    if (!entry) return;
    TrackEntry* raw = entry.get();
    // Parked before the listener runs, so the raw pointer stays valid during the call and
    // afterwards until update clears disposed_.
    disposed_.push_back(std::move(entry));
    if (endListener_) {
        // Called through a copy, because the listener may replace endListener_ while it is
        // running.
        TrackListener l = endListener_;
        l(raw);
    }
}

TrackEntry* Skeleton::setAnimation(int trackIndex, const std::string& name, bool loop) {
    auto e = makeEntry(trackIndex, name, loop);
    if (!e) return nullptr;
    Track* t = track(trackIndex, true);
    TrackEntry* raw = e.get();
    // The old entry and the queue are taken out and the new entry installed before endEntry calls
    // the listener, which may itself change this track. The dropped queue entries get no end
    // event, as they never became current.
    std::unique_ptr<TrackEntry> old = std::move(t->current);
    auto queue = std::move(t->queue);
    t->queue.clear();
    t->current = std::move(e);
    endEntry(std::move(old));
    for (auto& q : queue) disposed_.push_back(std::move(q));
    return raw;
}

TrackEntry* Skeleton::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    auto e = makeEntry(trackIndex, name, loop);
    if (!e) return nullptr;
    // A NaN or infinite delay would spoil the hand-over time computed in update.
    if (!std::isfinite(delay)) delay = 0;
    Track* t = track(trackIndex, true);
    e->delay_ = delay;
    TrackEntry* raw = e.get();
    // On an empty track the entry becomes current at once and its delay is not consulted; update
    // reads the delay only of queued entries.
    if (!t->current) t->current = std::move(e);
    else t->queue.push_back(std::move(e));
    return raw;
}

TrackEntry* Skeleton::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[size_t(trackIndex)].current.get();
}

void Skeleton::clearTrack(int trackIndex) {
    Track* t = track(trackIndex, false);
    if (!t) return;
    std::unique_ptr<TrackEntry> old = std::move(t->current);
    for (auto& q : t->queue) disposed_.push_back(std::move(q));
    t->queue.clear();
    // Last on purpose: the listener may start a higher track, which can move tracks_ and leave t
    // dangling.
    endEntry(std::move(old));
}

void Skeleton::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
}

void Skeleton::update(float dt) {
    RefPtr<Skeleton> guard(this);  // a listener may remove the skeleton from its parent
    // A NaN step would otherwise stay in an entry's time for good.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        // The cap stops listeners that keep replacing the entry, or a long run of zero-length
        // queued ones, from holding up the frame. What is left goes on in the next update.
        for (int guardSteps = 0; guardSteps < 256; ++guardSteps) {
            TrackEntry* e = tracks_[ti].current.get();
            if (!e) break;
            if (!e->started_) {
                e->started_ = true;
                if (startListener_) {
                    TrackListener l = startListener_;
                    l(e);
                    // The listener replaced or cleared the entry, so start again with whatever is
                    // current now. Comparing addresses works because the retired entry is still
                    // held in disposed_.
                    if (tracks_[ti].current.get() != e) continue;
                }
            }
            e->time_ += dt * timeScale_ * e->timeScale_;
            dt = 0;  // the rest of this loop only hands over to queued entries
            const float d = e->animation_->duration;
            // Completions owed so far: one at the end for a plain entry, one per full pass for a
            // loop. A loop of 0.5 that has reached time 1.6 owes 3. A zero-length loop completes
            // once, and the 1e6 cap keeps the conversion to int in range.
            int due = !e->loop_ ? (e->time_ >= d ? 1 : 0)
                                : (d > 0 ? int(std::min(e->time_ / d, 1e6f)) : (e->completions_ ? 0 : 1));
            int sent = 0;
            bool replaced = false;
            while (e->completions_ < due) {
                if (++sent > kMaxCompletionsPerUpdate) {
                    // Counts the remaining completions as sent, so they do not spill into later
                    // updates.
                    e->completions_ = due;
                    break;
                }
                // Counted before the listener is called, so this completion is not sent again.
                ++e->completions_;
                if (completeListener_) {
                    TrackListener l = completeListener_;
                    l(e);
                    if (tracks_[ti].current.get() != e) {
                        replaced = true;
                        break;
                    }
                }
            }
            if (replaced) continue;
            Track& t = tracks_[ti];
            if (t.queue.empty()) break;
            TrackEntry* next = t.queue.front().get();
            // A positive delay counts from the start of the current entry; zero or less counts
            // from the end of its first pass. With d = 2, a delay of -0.5 hands over at 1.5 and a
            // delay of 5 at 5. time_ is not wrapped for loops, so later passes count too.
            float at = next->delay_ > 0 ? next->delay_ : std::max(0.f, d + next->delay_);
            if (e->time_ < at) break;
            float leftover = e->time_ - at;
            std::unique_ptr<TrackEntry> old = std::move(t.current);
            // The next entry is in place before endEntry calls the listener, which therefore
            // already finds it through getCurrent.
            t.current = std::move(t.queue.front());
            t.queue.erase(t.queue.begin());
            t.current->time_ = 0;
            endEntry(std::move(old));
            // leftover is in entry time, so it is divided by the scales that the next pass
            // multiplies by: 0.2 left at entry scale 2 gives dt 0.1, which advances the new entry
            // by 0.2. It is skipped when the end listener has replaced that entry.
            if (tracks_[ti].current.get() == next) dt = leftover / std::max(1e-6f, timeScale_ * next->timeScale_);
        }
    }
    // Pose: bones from the setup pose, then each track's animation on top in track order.
    for (SkeletonBone& b : bones_) {
        // Bone changes made by hand are overwritten here. Slots are not reset, so a colour or an
        // attachment chosen with setAttachment lasts until a timeline sets it.
        b.position = b.data->position;
        b.rotation = b.data->rotation;
        b.scale = b.data->scale;
    }
    for (const Track& t : tracks_) {
        const TrackEntry* e = t.current.get();
        if (!e) continue;
        float d = e->animation_->duration;
        float time = e->time_;
        // A loop wraps, so time d shows the pose of time 0; otherwise the pose of the end is held.
        if (e->loop_ && d > 0) time = std::fmod(time, d);
        else time = std::min(time, d);
        applyAnimation(*e->animation_, time);
    }
    updateWorldTransforms();
    // Frees the retired entries only now, after the last listener call. TrackEntry pointers kept
    // by callers are invalid from here on if their entry has ended.
    disposed_.clear();
}

void Skeleton::applyAnimation(const SkeletonAnimationData& anim, float time) {
    for (const SkeletonBoneTimeline& tl : anim.bones) {
        SkeletonBone& b = bones_[size_t(tl.bone)];
        // Keys are relative to the setup pose: rotation and translation are added and scale is
        // multiplied, so a setup rotation of 30 with a key of 15 gives 45. Starting from b.data
        // each time means that a later track replaces an earlier one's value for the same property
        // instead of adding to it.
        if (!tl.rotate.empty()) b.rotation = b.data->rotation + sample(tl.rotate, time).x;
        if (!tl.translate.empty()) b.position = b.data->position + sample(tl.translate, time);
        if (!tl.scale.empty()) {
            Vec2 s = sample(tl.scale, time);
            b.scale = {b.data->scale.x * s.x, b.data->scale.y * s.y};
        }
    }
    for (const SkeletonSlotTimeline& tl : anim.slots) {
        SkeletonSlot& s = slots_[size_t(tl.slot)];
        if (!tl.attachment.empty()) {
            // Names cannot be blended, so the latest key reached applies, and before the first key
            // the first one does. An empty name hides the attachment.
            int k = std::max(0, findKey(tl.attachment, time));
            const std::string& name = tl.attachment[size_t(k)].name;
            s.attachment = name.empty() ? -1 : s.data->findAttachment(name);
        }
        if (!tl.color.empty()) {
            int k = findKey(tl.color, time);
            if (k < 0) {
                s.color = tl.color[0].color;
            } else if (size_t(k) + 1 >= tl.color.size()) {
                s.color = tl.color[size_t(k)].color;
            } else {
                const auto& a = tl.color[size_t(k)];
                const auto& b = tl.color[size_t(k) + 1];
                float span = b.time - a.time;
                float p = span > 0 ? curveValue(a.curve, (time - a.time) / span) : 0;
                s.color = {lerpByte(a.color.r, b.color.r, p), lerpByte(a.color.g, b.color.g, p),
                           lerpByte(a.color.b, b.color.b, p), lerpByte(a.color.a, b.color.a, p)};
            }
        }
    }
}

// --- bounding boxes ------------------------------------------------------------------------------

const SkeletonAttachmentData* Skeleton::boundingBoxOf(const std::string& slotName, const std::string& attachmentName,
                                                     const AffineTransform** world) const {
    // An empty attachment name means the one the slot shows now; a given name is found even when
    // it is not shown. world is set only when the result is not null.
    int si = data_->findSlot(slotName);
    if (si < 0) return nullptr;
    const SkeletonSlot& s = slots_[size_t(si)];
    const SkeletonAttachmentData* a =
        attachmentName.empty() ? s.getAttachment()
                               : (s.data->findAttachment(attachmentName) < 0
                                      ? nullptr
                                      : &s.data->attachments[size_t(s.data->findAttachment(attachmentName))]);
    if (!a || a->kind != SkeletonAttachmentData::Kind::BoundingBox) return nullptr;
    *world = &bones_[size_t(s.bone)].world;
    return a;
}

// Corners are in the skeleton's own space, not in world space, and follow the pose of the last
// updateWorldTransforms.
std::vector<Vec2> Skeleton::getBoundingBoxPolygon(const std::string& slotName,
                                                  const std::string& attachmentName) const {
    const AffineTransform* w = nullptr;
    const SkeletonAttachmentData* a = boundingBoxOf(slotName, attachmentName, &w);
    if (!a) return {};
    std::vector<Vec2> out;
    out.reserve(a->vertices.size());
    for (const Vec2& v : a->vertices) out.push_back(w->apply(v));
    return out;
}

namespace {
// Even-odd crossing test over n corners given by corner(i); allocates nothing.
template <class Corner>
bool crossingTest(size_t n, const Vec2& p, Corner corner) {
    // Counts the edges crossed to the right of p. For the square (0,0), (2,0), (2,2), (0,2) and p
    // = (1,1), the edge at x = 2 flips inside and the edge at x = 0 does not, so p is inside. Both
    // ends must lie on different sides of p.y, which also keeps the division away from level
    // edges.
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = corner(i), b = corner(j);
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
}  // namespace

bool Skeleton::containsPoint(const std::string& slotName, const Vec2& worldPoint,
                             const std::string& attachmentName) const {
    const AffineTransform* w = nullptr;
    const SkeletonAttachmentData* a = boundingBoxOf(slotName, attachmentName, &w);
    if (!a) return false;
    // The point is moved into skeleton space once, which is where the bone transforms place the
    // corners.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return crossingTest(a->vertices.size(), p, [&](size_t i) { return w->apply(a->vertices[i]); });
}

bool Skeleton::polygonContainsPoint(const std::vector<Vec2>& polygon, const Vec2& p) {
    return crossingTest(polygon.size(), p, [&](size_t i) { return polygon[i]; });
}

// Takes a snapshot in skeleton space, so call it again after the pose changes. Pointers handed out
// by getPolygon and containsPoint point into boxes_ and end with the next call.
void SkeletonBounds::update(const Skeleton& skeleton, bool updateAabb) {
    boxes_.clear();
    hasAabb_ = false;
    for (const SkeletonSlot& s : skeleton.getSlots()) {
        const SkeletonAttachmentData* a = s.getAttachment();
        if (!a || a->kind != SkeletonAttachmentData::Kind::BoundingBox) continue;
        Box box{s.getName(), a->name, skeleton.getBoundingBoxPolygon(s.getName(), a->name)};
        if (updateAabb) {
            for (const Vec2& v : box.polygon) {
                if (!hasAabb_) {
                    // The first corner starts the box, so the origin or an older box is not drawn
                    // into it.
                    aabb_ = Rect(v, Size());
                    hasAabb_ = true;
                } else {
                    aabb_ = aabb_.unionWithRect(Rect(v, Size()));
                }
            }
        }
        boxes_.push_back(std::move(box));
    }
}

const std::vector<Vec2>* SkeletonBounds::getPolygon(const std::string& slot, const std::string& attachment) const {
    for (const Box& b : boxes_)
        if (b.slot == slot && b.attachment == attachment) return &b.polygon;
    return nullptr;
}

const SkeletonBounds::Box* SkeletonBounds::containsPoint(const Vec2& p) const {
    // A cheap rejection that is available only when update was asked for the box; without it each
    // polygon is tested. The first match in slot order is returned.
    if (hasAabb_ && !aabb_.containsPoint(p)) return nullptr;
    for (const Box& b : boxes_)
        if (Skeleton::polygonContainsPoint(b.polygon, p)) return &b;
    return nullptr;
}

// --- drawing -------------------------------------------------------------------------------------

void Skeleton::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    // Slots are drawn in slots_ order, later ones on top. Neighbours that share texture and blend
    // mode go out in one drawQuads call.
    quads_.clear();
    RenderState state;
    bool haveState = false;
    auto flush = [&] {
        if (!quads_.empty()) renderer.drawQuads(quads_.data(), quads_.size(), state);
        quads_.clear();
    };
    const Color3B& nc = displayedColor_;
    const unsigned no = displayedOpacity_;
    for (const SkeletonSlot& s : slots_) {
        const SkeletonAttachmentData* a = s.getAttachment();
        if (!a || a->kind != SkeletonAttachmentData::Kind::Region || !a->frame) continue;
        const SpriteFrame* f = a->frame.get();
        const Texture2D* tex = f->getTexture();
        if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) continue;
        RenderState st;
        st.texture = tex;
        st.program = getProgram();
        st.blend = s.data->additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
        // Must come before state is overwritten, since the quads gathered so far belong to the old
        // state.
        if (haveState && (st.texture != state.texture || !(st.blend == state.blend))) flush();
        state = st;
        haveState = true;

        // Corners in attachment space: the trimmed picture placed inside its original size.
        Size orig = f->getOriginalSize();
        Rect r = f->getRect();
        Vec2 off = f->getOffset();
        Size size = (a->size.width > 0 && a->size.height > 0) ? a->size : orig;
        // Scales the trimmed rectangle along with the full picture: an original width of 100 shown
        // at 50 gives kx 0.5, so a trimmed width of 80 gets a half width of 20.
        float kx = orig.width > 0 ? size.width / orig.width : 1, ky = orig.height > 0 ? size.height / orig.height : 1;
        float hw = r.size.width * 0.5f * kx, hh = r.size.height * 0.5f * ky;
        Vec2 c(off.x * kx, off.y * ky);
        // Applied from right to left: attachment to bone, bone to skeleton, skeleton to the space
        // of worldTransform.
        AffineTransform m = worldTransform.concat(bones_[size_t(s.bone)].world)
                                .concat(localTransform(a->position, a->rotation, a->scale));
        Quad q;
        q.bl.pos = m.apply({c.x - hw, c.y - hh});
        q.br.pos = m.apply({c.x + hw, c.y - hh});
        q.tl.pos = m.apply({c.x - hw, c.y + hh});
        q.tr.pos = m.apply({c.x + hw, c.y + hh});

        const Rect& px = f->getRectInPixels();
        float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
        if (!f->isRotated()) {
            float u0 = px.origin.x / tw, u1 = (px.origin.x + px.size.width) / tw;
            float v0 = px.origin.y / th, v1 = (px.origin.y + px.size.height) / th;
            q.bl.u = u0, q.bl.v = v1, q.br.u = u1, q.br.v = v1;
            q.tl.u = u0, q.tl.v = v0, q.tr.u = u1, q.tr.v = v0;
        } else {
            // Stored turned a quarter clockwise: the picture's left edge lies along the page's top.
            float u0 = px.origin.x / tw, u1 = (px.origin.x + px.size.height) / tw;
            // The rectangle keeps the upright picture's size, so on the page its height runs along
            // u and its width along v.
            float v0 = px.origin.y / th, v1 = (px.origin.y + px.size.width) / th;
            q.bl.u = u0, q.bl.v = v0, q.tl.u = u1, q.tl.v = v0;
            q.br.u = u0, q.br.v = v1, q.tr.u = u1, q.tr.v = v1;
        }
        // Adding 127 before dividing by 255 rounds to the nearest value. The colour is multiplied
        // by alpha because the blend expects premultiplied input: slot 200, node 255 and alpha 128
        // give 100.
        unsigned alpha = (unsigned(s.color.a) * no + 127) / 255;
        auto ch = [&](uint8_t slotC, uint8_t nodeC) {
            return uint8_t(((unsigned(slotC) * nodeC + 127) / 255 * alpha + 127) / 255);
        };
        Color4B col{ch(s.color.r, nc.r), ch(s.color.g, nc.g), ch(s.color.b, nc.b), uint8_t(alpha)};
        q.bl.color = q.br.color = q.tl.color = q.tr.color = col;
        quads_.push_back(q);
    }
    flush();
}

void Skeleton::onEnter() {
    Node::onEnter();
    // Without this the node would not get its per-frame update call, and the tracks would stand
    // still.
    scheduleUpdate();
}

void Skeleton::onExit() { Node::onExit(); }

}  // namespace eng
