// Reads our skeleton JSON and its text atlas (format: assets/spine/FORMAT.md).
#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "anim/JsonFields.h"
#include "eng/JsonParse.h"
#include "eng/FileUtils.h"
#include "eng/SkeletonData.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"

namespace eng {

// Linear search that returns the index of the first match, or -1. The reader below relies on -1 to
// tell that a name is unknown.
int SkeletonSlotData::findAttachment(const std::string& attachmentName) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return int(i);
    return -1;
}

// Also called while the list is still being filled, and then finds just the bones read so far. The
// parent check in readSkeletonData depends on that.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findAnimation(const std::string& name) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return int(i);
    return -1;
}

namespace {

using anim::JsonFields;

constexpr int kMaxBones = 1024;
constexpr int kMaxSlots = 1024;
constexpr int kMaxAttachments = 256;
constexpr int kMaxKeys = 100000;
// Counts points, not numbers: a bounding box may hold up to 2 * 4096 = 8192 coordinates.
constexpr int kMaxVertices = 4096;
constexpr int kMaxAnimations = 1024;
constexpr int kMaxAtlasLines = 100000;

std::string idx(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Region name -> frame, from the atlas text. Bad lines log one line each and are skipped.
std::unordered_map<std::string, RefPtr<SpriteFrame>> readAtlas(const std::string& text, const std::string& file) {
    // Keyed by region name, the name attachments use. If two lines define the same region, the
    // later one replaces the earlier.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> regions;
    std::istringstream in(text);
    std::string line;
    // The page that following "region" lines cut from. It is null both before the first "page"
    // line and after one that failed; havePage tells these two cases apart.
    Texture2D* page = nullptr;
    bool havePage = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the numbers in the error lines
        // match the lines of the file.
        if (++lineNo > kMaxAtlasLines) {
            ENG_LOGE("anim", "%s: more than %d lines, the rest ignored", file.c_str(), kMaxAtlasLines);
            break;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string word;
        // A blank line yields no word. Once a word was read it has at least one character, so
        // looking at word[0] is fine.
        if (!(ls >> word) || word[0] == '#') continue;
        if (word == "sheet") {
            std::string sheet;
            // The name is checked before anything is loaded. Loading puts the sheet's frames into
            // the shared frame cache, where the "frame" lines look for them, so a "sheet" line has
            // to come before the lines that use it.
            if (!(ls >> sheet) || !FileUtils::isAssetName(sheet) ||
                !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
                ENG_LOGE("anim", "%s:%d: sheet: cannot load '%.80s'", file.c_str(), lineNo, sheet.c_str());
        } else if (word == "frame") {
            std::string region, frame;
            if (!(ls >> region)) {
                ENG_LOGE("anim", "%s:%d: frame: region name missing", file.c_str(), lineNo);
                continue;
            }
            // The frame name is optional: "frame head" maps region head to the sheet frame head,
            // while "frame head hero_head" maps it to hero_head.
            if (!(ls >> frame)) frame = region;
            auto* cache = SpriteFrameCache::getInstance();
            // The lookup is by frame name over the whole cache, so frames loaded earlier by other
            // code are found as well.
            if (!cache->hasSpriteFrame(frame)) {
                ENG_LOGE("anim", "%s:%d: frame: no sheet frame named %s", file.c_str(), lineNo, frame.c_str());
                continue;
            }
            regions[region] = RefPtr<SpriteFrame>(cache->getSpriteFrameByName(frame));
        } else if (word == "page") {
            std::string picture;
            havePage = true;
            // Reset before the attempt to load, so that the regions after a failed page are not
            // cut out of the previous picture.
            page = nullptr;
            if (!(ls >> picture)) {
                // The picture is loaded only if its name resolves to a path. The assignment inside
                // the condition leaves page null when loading fails.
                ENG_LOGE("anim", "%s:%d: page: no picture name", file.c_str(), lineNo);
            } else if (FileUtils::getInstance()->fullPathForAssetName(picture, file).empty() ||
                       !(page = TextureCache::getInstance()->addImage(picture))) {
                ENG_LOGE("anim", "%s:%d: page: cannot load '%.80s'", file.c_str(), lineNo, picture.c_str());
            }
        } else if (word == "region") {
            std::string region;
            float x, y, w, h;
            // Reading stops at the first missing or non-numeric field, which makes the whole test
            // fail. The size has to be above zero, while the corner may lie at 0, 0.
            if (!(ls >> region >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0) {
                ENG_LOGE("anim", "%s:%d: region: expected NAME X Y W H with a positive size", file.c_str(), lineNo);
                continue;
            }
            if (!havePage) {
                ENG_LOGE("anim", "%s:%d: region: no page before it", file.c_str(), lineNo);
                continue;
            }
            if (!page) continue;  // the page's error was logged already
            // Regions are measured in pixels of the picture. On a page 256 wide, x = 200 with w =
            // 60 ends at 260 and is refused; w = 56 ends at 256 and just fits.
            if (x + w > float(page->getPixelsWide()) || y + h > float(page->getPixelsHigh())) {
                ENG_LOGE("anim", "%s:%d: region: %s lies outside its page", file.c_str(), lineNo, region.c_str());
                continue;
            }
            regions[region] = RefPtr<SpriteFrame>(SpriteFrame::create(page, Rect(x, y, w, h)));
        } else {
            ENG_LOGE("anim", "%s:%d: unknown line kind '%s'", file.c_str(), lineNo, word.c_str());
        }
    }
    return regions;
}

// All or nothing: a missing, malformed or partly bad colour gives the default Color4B, not a mix
// of read and default components.
Color4B readColor4(const JsonFields& f, const rapidjson::Value& obj, const char* key, const std::string& path) {
    Color4B out;
    const rapidjson::Value* v = f.member(obj, key);
    if (!v) return out;
    if (!v->IsArray() || v->Size() != 4) {
        f.error(path + "." + key, "not an [r, g, b, a] array");
        return out;
    }
    uint8_t c[4];
    for (unsigned i = 0; i < 4; ++i) {
        const auto& e = (*v)[i];
        if (!e.IsNumber() || e.GetDouble() < 0 || e.GetDouble() > 255) {
            f.error(path + "." + key, "colour component not in 0..255");
            return Color4B{};
        }
        // Fractions are cut off, so 127.9 becomes 127. The range check above is what keeps this
        // conversion valid.
        c[i] = uint8_t(e.GetDouble());
    }
    return {c[0], c[1], c[2], c[3]};
}

// A key without a "curve" field counts as "linear", which goes through the same name lookup as the
// other eases.
SkeletonCurve readCurve(const JsonFields& f, const rapidjson::Value& key, const std::string& path) {
    SkeletonCurve c;
    std::string name = f.string(key, "curve", "linear", path);
    // "stepped" is tested first because it is stored as a flag and not as an ease.
    if (name == "stepped") c.stepped = true;
    else if (!tween::easeFromName(name, c.ease)) f.error(path + ".curve", "unknown curve, linear used");
    return c;
}

// Works for any key type with a time member. Keys with equal times keep their file order, and a
// list already in order is left alone without an error line.
template <class Key>
void sortKeys(const JsonFields& f, std::vector<Key>& keys, const std::string& path) {
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        f.error(path, "keys out of order, sorted");
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
}

// Returns null both when the member is absent and when it is not an array, but only the second
// case is reported. Callers can therefore treat null as "nothing to read".
const rapidjson::Value* arrayMember(const JsonFields& f, const rapidjson::Value& obj, const char* key,
                                    const std::string& path) {
    const rapidjson::Value* v = f.member(obj, key);
    if (v && !v->IsArray()) {
        f.error(path + "." + key, "not an array");
        return nullptr;
    }
    return v;
}

// Reads one of a bone's three key lists. kind is both the JSON member name and the switch for how
// values are read; defX and defY stand in for missing values. duration is a running maximum shared
// by all timelines of the animation, so it may only be raised here.
void readBoneKeys(const JsonFields& f, const rapidjson::Value& obj, const char* kind, const std::string& path,
                  float defX, float defY, float scale, std::vector<SkeletonBoneTimeline::Key>& out, float& duration) {
    const rapidjson::Value* list = arrayMember(f, obj, kind, path);
    if (!list) return;
    std::string p = path + "." + kind;
    bool rotate = std::string(kind) == "rotate";
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string kp = idx(p, i);
        if (int(out.size()) >= kMaxKeys) {
            f.error(kp, "too many keys, the rest ignored");
            break;
        }
        const rapidjson::Value& k = (*list)[i];
        if (!k.IsObject()) {
            f.error(kp, "not an object, skipped");
            continue;
        }
        SkeletonBoneTimeline::Key key;
        key.time = f.number(k, "time", 0, kp, 0, 1e6f);
        // A rotation has one value, kept in x, and takes no length scale. For the other kinds the
        // factor applies to both axes: a translate x of 10 with scale 2 is stored as 20.
        if (rotate) {
            key.x = f.number(k, "angle", defX, kp);
        } else {
            key.x = f.number(k, "x", defX, kp) * scale;
            key.y = f.number(k, "y", defY, kp) * scale;
        }
        key.curve = readCurve(f, k, kp);
        // If the rotate keys end at 0.5 and the translate keys at 1.2, the animation lasts 1.2.
        duration = std::max(duration, key.time);
        out.push_back(key);
    }
    // Sorting waits until the whole list is read, so a file with many misplaced keys gets one
    // error line for the list.
    sortKeys(f, out, p);
}

// Resolves bone and slot names to indices in data, so the bones, the slots and the attachments of
// the slots must be complete before this is called. out.duration ends up as the latest key time
// among the timelines read.
void readAnimation(const JsonFields& f, const rapidjson::Value& a, const std::string& path, float scale,
                   const SkeletonData& data, SkeletonAnimationData& out) {
    if (const rapidjson::Value* bones = f.member(a, "bones")) {
        if (!bones->IsObject()) f.error(path + ".bones", "not an object");
        else
            for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                std::string bp = path + ".bones." + name;
                SkeletonBoneTimeline tl;
                tl.bone = data.findBone(name);
                // Skipped before its keys are read, so an unknown bone does not lengthen the
                // animation.
                if (tl.bone < 0) {
                    f.error(bp, "unknown bone, timeline skipped");
                    continue;
                }
                // Rotation and translation are offsets with a neutral value of 0, so a key that
                // leaves out a value adds nothing.
                readBoneKeys(f, it->value, "rotate", bp, 0, 0, 1, tl.rotate, out.duration);
                readBoneKeys(f, it->value, "translate", bp, 0, 0, scale, tl.translate, out.duration);
                // Scale keys are factors: the length scale does not apply.
                readBoneKeys(f, it->value, "scale", bp, 1, 1, 1, tl.scale, out.duration);
                out.bones.push_back(std::move(tl));
            }
    }
    if (const rapidjson::Value* slots = f.member(a, "slots")) {
        if (!slots->IsObject()) f.error(path + ".slots", "not an object");
        else
            for (auto it = slots->MemberBegin(); it != slots->MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                std::string sp = path + ".slots." + name;
                SkeletonSlotTimeline tl;
                tl.slot = data.findSlot(name);
                if (tl.slot < 0) {
                    f.error(sp, "unknown slot, timeline skipped");
                    continue;
                }
                // The slot is needed to check the attachment names, because attachments belong to
                // one slot and the same name in another slot does not count.
                const SkeletonSlotData& slot = data.slots[size_t(tl.slot)];
                if (const rapidjson::Value* list = arrayMember(f, it->value, "attachment", sp)) {
                    for (rapidjson::SizeType i = 0; i < list->Size() && int(tl.attachment.size()) < kMaxKeys; ++i) {
                        std::string kp = idx(sp + ".attachment", i);
                        const rapidjson::Value& k = (*list)[i];
                        SkeletonSlotTimeline::AttachmentKey key;
                        key.time = f.number(k, "time", 0, kp, 0, 1e6f);
                        key.name = f.string(k, "name", "", kp);
                        // An empty name is valid and means that the slot shows nothing from this
                        // key on, so it is not looked up.
                        if (!key.name.empty() && slot.findAttachment(key.name) < 0) {
                            f.error(kp + ".name", "unknown attachment of the slot, the slot is hidden there");
                            // The key is kept with an empty name. Dropping it would leave the
                            // previous attachment showing past this time.
                            key.name.clear();
                        }
                        out.duration = std::max(out.duration, key.time);
                        tl.attachment.push_back(std::move(key));
                    }
                    sortKeys(f, tl.attachment, sp + ".attachment");
                }
                // Colour keys have a curve, unlike the attachment keys above, which simply switch
                // from one name to the next.
                if (const rapidjson::Value* list = arrayMember(f, it->value, "color", sp)) {
                    for (rapidjson::SizeType i = 0; i < list->Size() && int(tl.color.size()) < kMaxKeys; ++i) {
                        std::string kp = idx(sp + ".color", i);
                        const rapidjson::Value& k = (*list)[i];
                        SkeletonSlotTimeline::ColorKey key;
                        key.time = f.number(k, "time", 0, kp, 0, 1e6f);
                        key.color = readColor4(f, k, "color", kp);
                        key.curve = readCurve(f, k, kp);
                        out.duration = std::max(out.duration, key.time);
                        tl.color.push_back(key);
                    }
                    sortKeys(f, tl.color, sp + ".color");
                }
                out.slots.push_back(std::move(tl));
            }
    }
}

}  // namespace

// Reads in order of dependency: atlas regions, bones, slots with their attachments, then
// animations. Each step looks up names from the ones before it. Returns null if the JSON is
// unusable or no bone is left; other problems are logged and the affected entry is repaired or
// skipped.
std::shared_ptr<SkeletonData> readSkeletonData(const std::string& jsonText, const std::string& atlasText,
                                               const std::string& jsonFile, const std::string& atlasFile,
                                               float scale) {
    rapidjson::Document doc;
    std::string error;
    const bool parsed = json::parse(doc, jsonText, error);
    if (!parsed || !doc.IsObject()) {
        ENG_LOGE("anim", "%s: not a JSON object (%s)", jsonFile.c_str(), parsed ? "another value" : error.c_str());
        return nullptr;
    }
    // A scale of zero, below zero, infinite or NaN is replaced by 1. It multiplies lengths, that
    // is positions, sizes, box vertices and translate keys, but not angles or scale factors.
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    JsonFields f(jsonFile);
    auto data = std::make_shared<SkeletonData>();
    data->file = jsonFile;
    // The map lives only for this call. Attachments that use a region copy its RefPtr, which keeps
    // the frame alive afterwards.
    auto regions = readAtlas(atlasText, atlasFile);

    if (const rapidjson::Value* bones = arrayMember(f, doc, "bones", "file")) {
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
            std::string p = idx("bones", i);
            if (int(data->bones.size()) >= kMaxBones) {
                f.error(p, "too many bones, the rest ignored");
                break;
            }
            const rapidjson::Value& b = (*bones)[i];
            SkeletonBoneData bd;
            bd.name = f.string(b, "name", "", p);
            if (bd.name.empty() || data->findBone(bd.name) >= 0) {
                f.error(p + ".name", "missing or duplicate, bone skipped");
                continue;
            }
            std::string parent = f.string(b, "parent", "", p);
            if (!parent.empty()) {
                // Only earlier bones are found, so a parent has a smaller index than its child and
                // no cycle can form.
                bd.parent = data->findBone(parent);
                if (bd.parent < 0) f.error(p + ".parent", "not a bone listed before this one, made a root");
            }
            bd.position = Vec2(f.number(b, "x", 0, p), f.number(b, "y", 0, p)) * scale;
            bd.rotation = f.number(b, "rotation", 0, p);
            bd.scale = {f.number(b, "scaleX", 1, p), f.number(b, "scaleY", 1, p)};
            data->bones.push_back(std::move(bd));
        }
    }
    // Checked on the result and not on the JSON, so a list in which every bone was skipped also
    // ends here.
    if (data->bones.empty()) {
        ENG_LOGE("anim", "%s: bones: a skeleton needs at least one bone", jsonFile.c_str());
        return nullptr;
    }

    const rapidjson::Value* attachments = f.member(doc, "attachments");
    if (attachments && !attachments->IsObject()) {
        f.error("attachments", "not an object");
        // Treated from here on as if there were none: the slots are still read, just without
        // attachments.
        attachments = nullptr;
    }
    if (const rapidjson::Value* slots = arrayMember(f, doc, "slots", "file")) {
        for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
            std::string p = idx("slots", i);
            if (int(data->slots.size()) >= kMaxSlots) {
                f.error(p, "too many slots, the rest ignored");
                break;
            }
            const rapidjson::Value& s = (*slots)[i];
            SkeletonSlotData sd;
            sd.name = f.string(s, "name", "", p);
            if (sd.name.empty() || data->findSlot(sd.name) >= 0) {
                f.error(p + ".name", "missing or duplicate, slot skipped");
                continue;
            }
            std::string bone = f.string(s, "bone", "", p);
            sd.bone = data->findBone(bone);
            // A bone with an unknown parent can become a root, but a slot has nothing to fall back
            // on. A missing "bone" field ends here too, because no stored bone has an empty name.
            if (sd.bone < 0) {
                f.error(p + ".bone", "unknown bone, slot skipped");
                continue;
            }
            sd.color = readColor4(f, s, "color", p);
            sd.attachment = f.string(s, "attachment", "", p);
            // Any word other than "additive" gives normal blending, without an error line.
            sd.additive = f.string(s, "blend", "normal", p) == "additive";
            // Attachments are grouped by slot name in the file. A slot without a group is fine and
            // has no attachments.
            const rapidjson::Value* list = attachments ? f.member(*attachments, sd.name.c_str()) : nullptr;
            if (list && list->IsObject()) {
                for (auto it = list->MemberBegin(); it != list->MemberEnd(); ++it) {
                    std::string ap = "attachments." + sd.name + "." + it->name.GetString();
                    if (int(sd.attachments.size()) >= kMaxAttachments) {
                        f.error(ap, "too many attachments, the rest ignored");
                        break;
                    }
                    const rapidjson::Value& a = it->value;
                    SkeletonAttachmentData ad;
                    ad.name.assign(it->name.GetString(), it->name.GetStringLength());
                    std::string type = f.string(a, "type", "region", ap);
                    if (type == "boundingbox") {
                        ad.kind = SkeletonAttachmentData::Kind::BoundingBox;
                        const rapidjson::Value* v = arrayMember(f, a, "vertices", ap);
                        // The null test comes first because the others read the array. Six numbers
                        // make the smallest polygon, a triangle; 7 are refused because a y is
                        // missing.
                        if (!v || v->Size() < 6 || v->Size() % 2 || v->Size() > 2 * kMaxVertices) {
                            f.error(ap + ".vertices", "needs 3 or more x, y pairs, attachment skipped");
                            continue;
                        }
                        // The inner break leaves just the vertex loop, so this flag carries the
                        // failure out to where the whole attachment can be skipped. The vertices
                        // collected so far are dropped with it.
                        bool ok = true;
                        for (rapidjson::SizeType k = 0; k + 1 < v->Size(); k += 2) {
                            const auto &x = (*v)[k], &y = (*v)[k + 1];
                            if (!x.IsNumber() || !y.IsNumber() || !std::isfinite(x.GetDouble()) ||
                                !std::isfinite(y.GetDouble())) {
                                ok = false;
                                break;
                            }
                            ad.vertices.push_back(Vec2(float(x.GetDouble()), float(y.GetDouble())) * scale);
                        }
                        if (!ok) {
                            f.error(ap + ".vertices", "not all numbers, attachment skipped");
                            continue;
                        }
                    } else if (type == "region") {
                        // Without a "region" field the attachment's own name is used as the region
                        // name.
                        ad.region = f.string(a, "region", ad.name, ap);
                        ad.position = Vec2(f.number(a, "x", 0, ap), f.number(a, "y", 0, ap)) * scale;
                        ad.rotation = f.number(a, "rotation", 0, ap);
                        ad.scale = {f.number(a, "scaleX", 1, ap), f.number(a, "scaleY", 1, ap)};
                        ad.size = Size(f.number(a, "width", 0, ap, 0, 1e6f), f.number(a, "height", 0, ap, 0, 1e6f)) * scale;
                        auto r = regions.find(ad.region);
                        // The attachment is kept without a frame, so slots and animation keys that
                        // name it still find it.
                        if (r == regions.end()) f.error(ap + ".region", "not in the atlas, drawn as nothing");
                        else ad.frame = r->second;
                    } else {
                        f.error(ap + ".type", "unknown attachment type, skipped");
                        continue;
                    }
                    sd.attachments.push_back(std::move(ad));
                }
            } else if (list) {
                f.error("attachments." + sd.name, "not an object");
            }
            // Has to follow the attachment loop, since it checks what was really stored: an
            // attachment skipped above counts as unknown here. An empty name means that the slot
            // starts with nothing shown.
            if (!sd.attachment.empty() && sd.findAttachment(sd.attachment) < 0) {
                f.error(p + ".attachment", "unknown attachment, the slot starts empty");
                sd.attachment.clear();
            }
            data->slots.push_back(std::move(sd));
        }
    }

    if (const rapidjson::Value* anims = f.member(doc, "animations")) {
        if (!anims->IsObject()) f.error("animations", "not an object");
        else
            for (auto it = anims->MemberBegin(); it != anims->MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                std::string p = "animations." + name;
                if (int(data->animations.size()) >= kMaxAnimations) {
                    f.error(p, "too many animations, the rest ignored");
                    break;
                }
                // JSON allows a member name to be repeated, and the first animation stored under a
                // name wins.
                if (data->findAnimation(name) >= 0 || !it->value.IsObject()) {
                    f.error(p, "duplicate or not an object, skipped");
                    continue;
                }
                SkeletonAnimationData ad;
                ad.name = name;
                // data is passed as const: animations refer to its bones and slots by index, so
                // neither list may be reordered once this has run.
                readAnimation(f, it->value, p, scale, *data, ad);
                data->animations.push_back(std::move(ad));
            }
    }
    return data;
}

}  // namespace eng
