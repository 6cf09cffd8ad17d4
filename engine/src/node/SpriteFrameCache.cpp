// Reads sheet .plist files: a dictionary of frames (rect in the page, offset, rotation, untrimmed size,
// page index) and metadata (page file names relative to the plist, content scale). Nothing read from
// the file is trusted: every frame is checked against the real size of its page.
#include "eng/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eng/BraceText.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/TextureCache.h"

namespace eng {

namespace {

constexpr const char* kTag = "SpriteFrameCache";
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxSheetBytes = 8u << 20;
constexpr float kMaxScale = 16.f;
constexpr float kMaxSourceSide = 65536.f;

// Values of a plist <dict>: the element following each <key>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::strcmp(k.child_value(), key) == 0) {
            pugi::xml_node v = k.next_sibling();
            return (v && std::strcmp(v.name(), "key") != 0) ? v : pugi::xml_node();
        }
    }
    return {};
}

bool parseVec(pugi::xml_node n, float* out) {
    if (!n || std::strcmp(n.name(), "string") != 0) return false;
    BraceText p(n.child_value());
    return p.pair(out) && p.atEnd();
}

bool parseRect(pugi::xml_node n, float* out) {
    if (!n || std::strcmp(n.name(), "string") != 0) return false;
    // "{{a,b},{c,d}}"
    BraceText p(n.child_value());
    return p.literal('{') && p.pair(out) && p.literal(',') && p.pair(out + 2) && p.literal('}') && p.atEnd();
}

bool parseInt(pugi::xml_node n, long& out) {
    if (!n || std::strcmp(n.name(), "integer") != 0) return false;
    const char* s = n.child_value();
    char* endp = nullptr;
    long v = std::strtol(s, &endp, 10);
    if (endp == s) return false;
    while (*endp == ' ' || *endp == '\n' || *endp == '\t' || *endp == '\r') ++endp;
    if (*endp != '\0') return false;
    out = v;
    return true;
}

bool parseReal(pugi::xml_node n, float& out) {
    if (!n || (std::strcmp(n.name(), "real") != 0 && std::strcmp(n.name(), "integer") != 0)) return false;
    const char* s = n.child_value();
    char* endp = nullptr;
    double v = std::strtod(s, &endp);
    if (endp == s || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The page's texture from the cache, or decoded and cached now; null (the decoder has said why) on failure.
Texture2D* loadPage(const std::string& fullPath) {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* tex = cache->getTextureForKey(fullPath)) return tex;
    Image image;
    if (!image.initWithFile(fullPath)) return nullptr;
    auto* tex = new Texture2D();
    if (tex->initWithImage(image)) cache->addTexture(fullPath, tex);
    tex->release();
    return cache->getTextureForKey(fullPath);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return framesBySheet_.count(full.empty() ? plist : full) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) {
        ENG_LOGE(kTag, "%s: sheet not found", plist.c_str());
        return false;
    }
    if (framesBySheet_.count(full)) return true;
    auto data = fu->getDataFromFile(full, kMaxSheetBytes);
    if (!data) return false;  // FileUtils has logged why
    return addSpriteFramesWithData(data->data(), data->size(), full);
}

bool SpriteFrameCache::addSpriteFramesWithData(const void* bytes, size_t size, const std::string& full) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string& plist = full;
    if (framesBySheet_.count(full)) return true;
    if (size > kMaxSheetBytes) {
        ENG_LOGE(kTag, "%s: sheet too large", plist.c_str());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        ENG_LOGE(kTag, "%s: not XML (%s at byte %lld)", plist.c_str(), parsed.description(),
                 (long long)parsed.offset);
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    pugi::xml_node meta = dictValue(root, "metadata");
    if (!root || !frames || std::strcmp(frames.name(), "dict") != 0 || !meta || std::strcmp(meta.name(), "dict") != 0) {
        ENG_LOGE(kTag, "%s: not a sheet (frames and metadata dictionaries expected)", plist.c_str());
        return false;
    }
    long format = 1;
    if (pugi::xml_node f = dictValue(meta, "format"); f && (!parseInt(f, format) || format != 1)) {
        ENG_LOGE(kTag, "%s: unsupported sheet format", plist.c_str());
        return false;
    }
    float scale = 2.f;
    if (pugi::xml_node s = dictValue(meta, "scale"); s && (!parseReal(s, scale) || !(scale > 0.f) || scale > kMaxScale)) {
        ENG_LOGE(kTag, "%s: bad scale", plist.c_str());
        return false;
    }

    // Pages: every name checked, every picture loaded once; a missing one skips its frames.
    bool ok = true;
    std::vector<Texture2D*> pages;
    pugi::xml_node pageList = dictValue(meta, "pages");
    if (!pageList || std::strcmp(pageList.name(), "array") != 0 || !pageList.child("string")) {
        ENG_LOGE(kTag, "%s: no pages", plist.c_str());
        return false;
    }
    const std::string dir = directoryOf(full);
    for (pugi::xml_node p = pageList.first_child(); p; p = p.next_sibling()) {
        if (pages.size() >= kMaxPages) {
            ENG_LOGE(kTag, "%s: more than %zu pages; the rest are ignored", plist.c_str(), kMaxPages);
            ok = false;
            break;
        }
        std::string name = std::strcmp(p.name(), "string") == 0 ? p.child_value() : "";
        Texture2D* tex = nullptr;
        std::string pageFull;
        if (!FileUtils::isAssetName(name)) {  // below the plist's folder, never outside it
            ENG_LOGE(kTag, "%s: page %zu: bad file name \"%s\"", plist.c_str(), pages.size(), name.c_str());
        } else if ((pageFull = fu->fullPathForFilename(dir + name)).empty()) {
            ENG_LOGE(kTag, "%s: page %zu: %s not found", plist.c_str(), pages.size(), name.c_str());
        } else if (!(tex = loadPage(pageFull))) {
            ENG_LOGE(kTag, "%s: page %zu: %s could not be loaded", plist.c_str(), pages.size(), name.c_str());
        } else {
            tex->setContentScale(scale);
        }
        if (!tex) ok = false;
        pages.push_back(tex);
    }

    auto& names = framesBySheet_[full];
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.child_value();
        pugi::xml_node fd = k.next_sibling();
        const char* cname = name.c_str();
        if (name.empty() || !fd || std::strcmp(fd.name(), "dict") != 0) {
            ENG_LOGE(kTag, "%s: frame \"%s\": not a frame dictionary", plist.c_str(), cname);
            ok = false;
            continue;
        }
        long page = 0;
        if (pugi::xml_node pg = dictValue(fd, "page"); pg && !parseInt(pg, page)) page = -1;
        if (page < 0 || size_t(page) >= pages.size()) {
            ENG_LOGE(kTag, "%s: frame %s: no page %ld", plist.c_str(), cname, page);
            ok = false;
            continue;
        }
        Texture2D* tex = pages[size_t(page)];
        if (!tex) continue;  // its page was reported already
        float r[4];
        if (!parseRect(dictValue(fd, "frame"), r) || r[0] < 0 || r[1] < 0 || !(r[2] > 0) || !(r[3] > 0)) {
            ENG_LOGE(kTag, "%s: frame %s: bad frame rectangle", plist.c_str(), cname);
            ok = false;
            continue;
        }
        bool rotated = false;
        if (pugi::xml_node rot = dictValue(fd, "rotated")) {
            if (std::strcmp(rot.name(), "true") == 0)
                rotated = true;
            else if (std::strcmp(rot.name(), "false") != 0) {
                ENG_LOGE(kTag, "%s: frame %s: bad rotated flag", plist.c_str(), cname);
                ok = false;
                continue;
            }
        }
        // A rotated frame occupies h by w pixels in the page.
        const float occW = rotated ? r[3] : r[2], occH = rotated ? r[2] : r[3];
        if (r[0] + occW > float(tex->getPixelsWide()) || r[1] + occH > float(tex->getPixelsHigh())) {
            ENG_LOGE(kTag, "%s: frame %s: {{%g,%g},{%g,%g}}%s lies outside its %dx%d page", plist.c_str(), cname,
                     r[0], r[1], r[2], r[3], rotated ? " rotated" : "", tex->getPixelsWide(), tex->getPixelsHigh());
            ok = false;
            continue;
        }
        float off[2] = {0, 0};
        if (pugi::xml_node o = dictValue(fd, "offset"); o && !parseVec(o, off)) {
            ENG_LOGE(kTag, "%s: frame %s: bad offset", plist.c_str(), cname);
            ok = false;
            continue;
        }
        float src[2] = {r[2], r[3]};
        if (pugi::xml_node ss = dictValue(fd, "sourceSize"); ss && !parseVec(ss, src)) {
            ENG_LOGE(kTag, "%s: frame %s: bad sourceSize", plist.c_str(), cname);
            ok = false;
            continue;
        }
        // The trimmed rectangle must lie within the untrimmed picture (half a pixel of rounding allowed).
        const float slack = 1.f;
        if (!(src[0] > 0) || !(src[1] > 0) || src[0] > kMaxSourceSide || src[1] > kMaxSourceSide ||
            std::fabs(off[0]) * 2 + r[2] > src[0] + slack || std::fabs(off[1]) * 2 + r[3] > src[1] + slack) {
            ENG_LOGE(kTag, "%s: frame %s: trimmed rectangle does not fit its source size", plist.c_str(), cname);
            ok = false;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(tex, Rect(r[0], r[1], r[2], r[3]), rotated, Vec2(off[0], off[1]),
                                                 Size(src[0], src[1]));
        addSpriteFrame(frame, name);
        names.insert(name);
    }
    return ok;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        ENG_LOGI(kTag, "no sprite frame named %s", name.c_str());
        ENG_ASSERT_LINE();
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = framesBySheet_.find(full.empty() ? plist : full);
    if (it == framesBySheet_.end()) return;
    for (const std::string& name : it->second) {
        auto f = frames_.find(name);
        if (f != frames_.end()) {
            f->second->release();
            frames_.erase(f);
        }
    }
    framesBySheet_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
    framesBySheet_.clear();
}

}  // namespace eng
