/*
 * Turns the JSON text of an armature file into armature definitions, repairing or dropping most
 * bad entries with an error line instead of refusing the whole file. readArmatureFile parses the
 * text, then reads the bones of each named armature and after them its movements, because
 * timelines refer to bones by name and their keys are checked against the displays of that bone.
 * The readers share one JsonFields, through which they fetch fields and report errors under a path
 * such as armatures[0].bones[2]. Results are appended to the armature being built, which is also
 * where names are looked up for duplicates, parents and timelines.
 */
#include "anim/ArmatureReader.h"

#include <algorithm>

#include "anim/JsonFields.h"
#include "eng/JsonParse.h"

namespace eng::anim {

namespace {

std::string idx(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The position of a display in the list is its index, which the bone's "display" field and the key
// frames refer to. So once the list is being read, entries are kept or the loop ends; none is
// dropped from the middle.
void readDisplays(const JsonFields& f, const rapidjson::Value& bone, const std::string& path,
                  ArmatureBoneData& out) {
    const rapidjson::Value* list = f.member(bone, "displays");
    if (!list) return;
    if (!list->IsArray()) {
        f.error(path + ".displays", "not an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string p = idx(path + ".displays", i);
        if (int(out.displays.size()) >= kMaxDisplays) {
            f.error(p, "too many displays, the rest ignored");
            break;
        }
        const rapidjson::Value& d = (*list)[i];
        ArmatureDisplayData dd;
        if (!d.IsObject()) {
            f.error(p, "not an object, kept empty");
            // An empty placeholder holds the index. With displays [A, 5, B] the 5 becomes an empty
            // display at index 1, and B stays at index 2, where the key frames expect it.
            dd.kind = ArmatureDisplayData::Kind::Empty;
            out.displays.push_back(dd);
            continue;
        }
        dd.name = f.string(d, "frame", "", p);
        // A display without a frame name is legal and takes its place in the list as an empty one,
        // with no error line.
        if (dd.name.empty()) dd.kind = ArmatureDisplayData::Kind::Empty;
        dd.offset = {f.number(d, "x", 0, p), f.number(d, "y", 0, p)};
        dd.rotation = f.number(d, "rotation", 0, p);
        dd.scale = {f.number(d, "scaleX", 1, p), f.number(d, "scaleY", 1, p)};
        out.displays.push_back(std::move(dd));
    }
}

// Bones are appended in file order, and a parent is looked up among those already appended. Each
// parent index is therefore smaller than the index of its child, which rules out cycles and lets
// one forward pass handle parents first.
void readBones(const JsonFields& f, const rapidjson::Value& arm, const std::string& path, ArmatureData& out) {
    const rapidjson::Value* list = f.member(arm, "bones");
    if (!list) return;
    if (!list->IsArray()) {
        f.error(path + ".bones", "not an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string p = idx(path + ".bones", i);
        // The limit counts bones accepted so far, so skipped entries do not use it up.
        if (int(out.bones.size()) >= kMaxBones) {
            f.error(p, "too many bones, the rest ignored");
            break;
        }
        const rapidjson::Value& b = (*list)[i];
        ArmatureBoneData bd;
        bd.name = f.string(b, "name", "", p);
        if (bd.name.empty()) {
            f.error(p + ".name", "missing, bone skipped");
            continue;
        }
        if (out.findBone(bd.name) >= 0) {
            f.error(p + ".name", "duplicate bone name, bone skipped");
            continue;
        }
        std::string parent = f.string(b, "parent", "", p);
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so naming itself as parent fails as well.
            // Children of a skipped bone end up here too and become roots.
            bd.parent = out.findBone(parent);
            if (bd.parent < 0) f.error(p + ".parent", "not a bone listed before this one, made a root");
        }
        bd.position = {f.number(b, "x", 0, p), f.number(b, "y", 0, p)};
        bd.rotation = f.number(b, "rotation", 0, p);
        bd.scale = {f.number(b, "scaleX", 1, p), f.number(b, "scaleY", 1, p)};
        bd.zOrder = f.integer(b, "z", 0, p, -100000, 100000);
        // The displays have to be read before the display index, since both its default and its
        // check depend on how many there are.
        readDisplays(f, b, p, bd);
        // Without a "display" field the first display is shown, or none (-1) if the bone has no
        // displays. The range given here is only the general limit; the next check compares with
        // the real count. With 3 displays, 3 is within the range but is then turned into -1.
        bd.displayIndex = f.integer(b, "display", bd.displays.empty() ? -1 : 0, p, -1, kMaxDisplays);
        if (bd.displayIndex >= int(bd.displays.size())) {
            f.error(p + ".display", "no such display, none shown");
            bd.displayIndex = -1;
        }
        out.bones.push_back(std::move(bd));
    }
}

// The caller guarantees a duration of at least 1 and a bone whose displays are already read. Keys
// are appended to tl, which stays empty if the value is not an array.
void readTimeline(const JsonFields& f, const rapidjson::Value& frames, const std::string& p,
                  const ArmatureBoneData& bone, int duration, ArmatureBoneTimeline& tl) {
    if (!frames.IsArray()) {
        f.error(p, "not an array of key frames");
        return;
    }
    for (rapidjson::SizeType k = 0; k < frames.Size(); ++k) {
        std::string kp = idx(p, k);
        if (int(tl.frames.size()) >= kMaxFrames) {
            f.error(kp, "too many key frames, the rest ignored");
            break;
        }
        const rapidjson::Value& kf = frames[k];
        if (!kf.IsObject()) {
            f.error(kp, "not an object, skipped");
            continue;
        }
        ArmatureKeyFrame key;
        key.frame = f.integer(kf, "frame", 0, kp, -kMaxFrames, kMaxFrames);
        if (key.frame < 0 || key.frame >= duration) {
            f.error(kp + ".frame", "outside the movement, clamped");
            // The last valid frame is duration - 1: in a movement of 10 frames, a key at 12 moves
            // to 9 and one at -3 to 0. std::clamp needs its lower bound not to exceed the upper,
            // which holds because the duration is at least 1.
            key.frame = std::clamp(key.frame, 0, duration - 1);
        }
        key.position = {f.number(kf, "x", 0, kp), f.number(kf, "y", 0, kp)};
        key.rotation = f.number(kf, "rotation", 0, kp);
        key.scale = {f.number(kf, "scaleX", 1, kp), f.number(kf, "scaleY", 1, kp)};
        key.opacity = uint8_t(f.integer(kf, "opacity", 255, kp, 0, 255));
        key.color = f.color3(kf, "color", Color3B{}, kp);
        // A key without a "display" field falls back to the bone's own starting display, not to
        // display 0.
        key.displayIndex = f.integer(kf, "display", bone.displayIndex, kp, -1, kMaxDisplays);
        if (key.displayIndex >= int(bone.displays.size())) {
            f.error(kp + ".display", "no such display, none shown");
            key.displayIndex = -1;
        }
        key.tween = f.boolean(kf, "tween", true, kp);
        key.ease = f.ease(kf, "ease", kp);
        key.easeParam = f.number(kf, "easeParam", 0, kp, -1000, 1000);
        key.event = f.string(kf, "event", "", kp);
        tl.frames.push_back(std::move(key));
    }
    auto byFrame = [](const ArmatureKeyFrame& a, const ArmatureKeyFrame& b) { return a.frame < b.frame; };
    if (!std::is_sorted(tl.frames.begin(), tl.frames.end(), byFrame)) {
        f.error(p, "key frames out of order, sorted");
        // The stable sort leaves keys on the same frame in file order. Such keys alone do not
        // count as out of order, so they cause no error line.
        std::stable_sort(tl.frames.begin(), tl.frames.end(), byFrame);
    }
}

// Needs the bones of this armature to be complete in out, because timelines store bone indices and
// not names.
void readMovements(const JsonFields& f, const rapidjson::Value& arm, const std::string& path,
                   ArmatureData& out) {
    const rapidjson::Value* list = f.member(arm, "movements");
    if (!list) return;
    if (!list->IsArray()) {
        f.error(path + ".movements", "not an array");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string p = idx(path + ".movements", i);
        if (int(out.movements.size()) >= kMaxMovements) {
            f.error(p, "too many movements, the rest ignored");
            break;
        }
        const rapidjson::Value& m = (*list)[i];
        ArmatureMovementData md;
        md.name = f.string(m, "name", "", p);
        if (md.name.empty()) {
            f.error(p + ".name", "missing, movement skipped");
            continue;
        }
        if (out.findMovement(md.name) >= 0) {
            f.error(p + ".name", "duplicate movement name, movement skipped");
            continue;
        }
        // The range admits zero and negative values so that the check below can report them and
        // put 1 in their place. readTimeline relies on that minimum.
        md.duration = f.integer(m, "duration", 1, p, -kMaxFrames, kMaxFrames);
        if (md.duration < 1) {
            f.error(p + ".duration", "must be at least 1 frame, 1 used");
            md.duration = 1;
        }
        md.durationTo = f.integer(m, "durationTo", 0, p, 0, kMaxFrames);
        md.loop = f.boolean(m, "loop", false, p);
        md.speed = f.number(m, "speed", 1, p, 0, 1000);
        if (const rapidjson::Value* bones = f.member(m, "bones")) {
            if (!bones->IsObject()) {
                f.error(p + ".bones", "not an object of bone timelines");
            } else {
                for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
                    // The length is passed along, so a name containing a null character is not cut
                    // short.
                    std::string boneName(it->name.GetString(), it->name.GetStringLength());
                    std::string bp = p + ".bones." + boneName;
                    ArmatureBoneTimeline tl;
                    tl.bone = out.findBone(boneName);
                    if (tl.bone < 0) {
                        f.error(bp, "unknown bone, timeline skipped");
                        continue;
                    }
                    bool dup = false;
                    // A JSON object can hold the same member name twice, and both are visited
                    // here. The first timeline that was stored for a bone wins.
                    for (const auto& other : md.timelines) dup |= other.bone == tl.bone;
                    if (dup) {
                        f.error(bp, "second timeline for the bone, skipped");
                        continue;
                    }
                    readTimeline(f, it->value, bp, out.bones[size_t(tl.bone)], md.duration, tl);
                    // A timeline without usable keys is dropped, so every stored timeline has at
                    // least one key frame. Since it is not stored, it does not block a later one
                    // for the same bone.
                    if (!tl.frames.empty()) md.timelines.push_back(std::move(tl));
                }
            }
        }
        out.movements.push_back(std::move(md));
    }
}

}  // namespace

// The result holds copies of the strings, because the parsed document they come from is gone when
// this returns.
std::optional<ArmatureFileData> readArmatureFile(const std::string& text, const std::string& file) {
    rapidjson::Document doc;
    std::string error;
    const bool parsed = json::parse(doc, text, error);
    JsonFields f(file);
    if (!parsed || !doc.IsObject()) {
        ENG_LOGE("anim", "%s: not a JSON object (%s)", file.c_str(), parsed ? "another value" : error.c_str());
        return std::nullopt;
    }
    const rapidjson::Value* arms = f.member(doc, "armatures");
    // Unlike "sheets", this array is required. An empty one is accepted and gives a result with no
    // armatures.
    if (!arms || !arms->IsArray()) {
        f.error("armatures", "missing or not an array");
        return std::nullopt;
    }
    ArmatureFileData out;
    if (const rapidjson::Value* sheets = f.member(doc, "sheets")) {
        if (!sheets->IsArray()) {
            f.error("sheets", "not an array");
        } else {
            for (rapidjson::SizeType i = 0; i < sheets->Size(); ++i) {
                if ((*sheets)[i].IsString())
                    out.sheets.emplace_back((*sheets)[i].GetString(), (*sheets)[i].GetStringLength());
                else
                    f.error(idx("sheets", i), "not a string");
            }
        }
    }
    // The frame rate is set once for the file and copied into each armature.
    float frameRate = f.number(doc, "frameRate", 60, "file", 1, 1000);
    for (rapidjson::SizeType i = 0; i < arms->Size(); ++i) {
        std::string p = idx("armatures", i);
        const rapidjson::Value& a = (*arms)[i];
        ArmatureData ad;
        ad.frameRate = frameRate;
        ad.name = f.string(a, "name", "", p);
        if (ad.name.empty()) {
            f.error(p + ".name", "missing, armature skipped");
            continue;
        }
        readBones(f, a, p, ad);
        readMovements(f, a, p, ad);
        out.armatures.push_back(std::move(ad));
    }
    return out;
}

}  // namespace eng::anim
