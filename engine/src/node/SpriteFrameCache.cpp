// Reads sheet .plist files: a dictionary of frames (rect in the page, offset, rotation, untrimmed size,
// page index) and metadata (page file names relative to the plist, content scale). Nothing read from
// the file is trusted: every frame is checked against the real size of its page.
#include "eng/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "eng/BraceText.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/TextureCache.h"
#include "base/Memory.h"

namespace eng {

namespace {

constexpr const char* kTag = "SpriteFrameCache";
// Also bounds page numbers: pages past this count are not decoded, so a frame that names one is
// refused as having no page.
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxSheetBytes = 8u << 20;
// Limits the encoded file, not the pixels it unpacks to.
constexpr size_t kMaxPageBytes = 64u << 20;
constexpr float kMaxScale = 16.f;
constexpr float kMaxSourceSide = 65536.f;

// Values of a plist <dict>: the element following each <key>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    // The first matching key wins. A key followed by another key, or by nothing, counts as
    // missing, so callers see an empty node in both cases. An empty dict is fine too, since
    // pugixml lets calls on a null node return null.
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
    // The text must end after the pair, so a string with anything left over is refused as a whole.
    return p.pair(out) && p.atEnd();
}

bool parseRect(pugi::xml_node n, float* out) {
    if (!n || std::strcmp(n.name(), "string") != 0) return false;
    // "{{a,b},{c,d}}"
    BraceText p(n.child_value());
    // Fills four floats in the order x, y, width, height: "{{2,4},{30,20}}" gives 2, 4, 30, 20.
    return p.literal('{') && p.pair(out) && p.literal(',') && p.pair(out + 2) && p.literal('}') && p.atEnd();
}

// Accepts "12" with white space around it, and refuses "12a" or empty text, leaving out untouched.
// A number too large for long is clamped by strtol without an error, so callers must check the
// range, as they do for the format and the page.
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
    // Whole numbers may be written as integer elements, so a scale of 2 need not be a real.
    if (!n || (std::strcmp(n.name(), "real") != 0 && std::strcmp(n.name(), "integer") != 0)) return false;
    const char* s = n.child_value();
    char* endp = nullptr;
    double v = std::strtod(s, &endp);
    if (endp == s || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

std::string directoryOf(const std::string& path) {
    // Keeps the slash, so a page name can be appended directly: "ui/hud.plist" gives "ui/", and a
    // bare name gives an empty folder.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A whole file into `out`, at most `limit` bytes; the reason on failure. Any thread.
const char* readFile(const std::string& path, size_t limit, std::vector<char>& out) {
    // Opened at the end so that tellg gives the size, which is checked against the limit before
    // any memory is reserved for it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "not found";
    const std::streamoff size = in.tellg();
    if (size < 0) return "cannot be read";
    if (size_t(size) > limit) return "too large";
    out.resize(size_t(size));
    in.seekg(0);
    // An empty file is not an error here; it gives an empty buffer, which the parsers have to
    // refuse.
    if (size > 0 && !in.read(out.data(), size)) return "cannot be read";
    return nullptr;
}

// What the metadata says about the pages: their names and pixel formats, whether they are stored
// premultiplied, and the content scale.
struct SheetMeta {
    // Applies when the metadata has no scale key.
    float scale = 2.f;
    bool premultiplied = false;
    std::vector<std::pair<std::string, PixelFormat>> pages;  // name ("" when not a string)
};

bool parsePixelFormat(const char* s, PixelFormat& out) {
    if (std::strcmp(s, "RGBA8888") == 0) out = PixelFormat::RGBA8888;
    else if (std::strcmp(s, "RGBA4444") == 0) out = PixelFormat::RGBA4444;
    else if (std::strcmp(s, "RGB565") == 0) out = PixelFormat::RGB565;
    else return false;
    return true;
}

// Parses the sheet's skeleton; the reason when it is not a sheet this reader can use. Any thread.
const char* readMeta(const pugi::xml_document& doc, SheetMeta& meta, pugi::xml_node& frames) {
    // Missing elements give null nodes that pass through the next lookups harmlessly, so one test
    // below covers a missing root, a missing dictionary and one of the wrong type.
    pugi::xml_node root = doc.child("plist").child("dict");
    frames = dictValue(root, "frames");
    pugi::xml_node md = dictValue(root, "metadata");
    if (!root || !frames || std::strcmp(frames.name(), "dict") != 0 || !md || std::strcmp(md.name(), "dict") != 0)
        return "not a sheet (frames and metadata dictionaries expected)";
    // Starts at the one supported value, so a sheet without a format key is accepted.
    long format = 1;
    if (pugi::xml_node f = dictValue(md, "format"); f && (!parseInt(f, format) || format != 1))
        return "unsupported sheet format";
    if (pugi::xml_node sc = dictValue(md, "scale");
        sc && (!parseReal(sc, meta.scale) || !(meta.scale > 0.f) || meta.scale > kMaxScale))
        return "bad scale";
    if (pugi::xml_node pm = dictValue(md, "premultiplied")) {
        // A plist boolean is an empty element, so its value is the element's name.
        if (std::strcmp(pm.name(), "true") == 0) meta.premultiplied = true;
        else if (std::strcmp(pm.name(), "false") != 0) return "bad premultiplied flag";
    }
    pugi::xml_node pageList = dictValue(md, "pages");
    if (!pageList || std::strcmp(pageList.name(), "array") != 0 || !pageList.child("string")) return "no pages";
    // An optional list that runs in step with the pages. With two pages and one format the second
    // page finds none and the sheet is refused; formats beyond the last page are ignored. Without
    // the list, each page is RGBA8888.
    pugi::xml_node formats = dictValue(md, "pixelFormats");
    if (formats && std::strcmp(formats.name(), "array") != 0) return "bad pixel formats";
    pugi::xml_node fmt = formats ? formats.first_child() : pugi::xml_node();
    for (pugi::xml_node p = pageList.first_child(); p; p = p.next_sibling()) {
        PixelFormat pf = PixelFormat::RGBA8888;
        if (formats) {
            if (!fmt || std::strcmp(fmt.name(), "string") != 0 || !parsePixelFormat(fmt.child_value(), pf))
                return "bad pixel formats";
            fmt = fmt.next_sibling();
        }
        // An entry that is not a string still takes its place with an empty name, because frames
        // refer to pages by position.
        meta.pages.emplace_back(std::strcmp(p.name(), "string") == 0 ? p.child_value() : "", pf);
    }
    return nullptr;
}

// Decodes the pages a sheet text names, relative to the sheet's folder. Any thread.
void decodePages(DecodedSheet& out, const std::string& full) {
    pugi::xml_document doc;
    // Failures here are silent because install parses the same text again and logs the reason.
    if (!doc.load_buffer(out.text.data(), out.text.size(), pugi::parse_default, pugi::encoding_utf8)) return;
    SheetMeta meta;
    pugi::xml_node frames;
    if (readMeta(doc, meta, frames)) return;  // reported when installed
    const std::string dir = directoryOf(full);
    for (const auto& [name, format] : meta.pages) {
        if (out.pages.size() >= kMaxPages) break;
        // The entry is added before the page is checked, so a bad page keeps its index and carries
        // its error to install. One failing page does not stop the others.
        DecodedSheet::Page& page = out.pages.emplace_back();
        page.name = name;
        page.format = format;
        // A refused name leaves fullPath empty, which install reads as having no texture to look
        // up.
        if (!FileUtils::isAssetName(name)) {  // below the plist's folder, never outside it
            page.error = "bad file name";
            continue;
        }
        page.fullPath = dir + name;
        std::vector<char> bytes;
        if (const char* why = readFile(page.fullPath, kMaxPageBytes, bytes)) {
            page.error = why;
            continue;
        }
        if (const char* why = Image::decodePixels(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                  meta.premultiplied, format, page.pixels, page.width, page.height))
            page.error = std::string("does not decode: ") + why;
    }
}

}  // namespace

// Decodes queued sheets one after another on its own thread.
class SheetPreloader {
public:
    // The worker must be joined before the thread member is destroyed, since destroying a joinable
    // std::thread ends the program.
    ~SheetPreloader() { clear(); }

    void add(const std::vector<std::string>& fulls) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser page without threads decodes each sheet when it is first asked for.
        (void)fulls;
        return;
#endif
        std::unique_lock lock(mutex_);
        // A sheet already decoded, being decoded or waiting is not queued again, so repeated
        // requests cost one decode.
        for (const std::string& f : fulls)
            if (!done_.count(f) && f != current_ && std::find(queue_.begin(), queue_.end(), f) == queue_.end()) {
                queue_.push_back(f);
                // With filtering on, run throws away results that are not in this set, so a newly
                // requested sheet has to join it.
                if (filtering_) wanted_.insert(f);
            }
        // A running worker looks at the queue again after each sheet and will find the new entries
        // itself.
        if (running_ || queue_.empty()) return;
        // Joining with the mutex held cannot deadlock: running_ turns false in the worker's last
        // locked section, so it needs the mutex no more.
        if (worker_.joinable()) worker_.join();  // it has finished: running_ is false
        running_ = true;
        worker_ = std::thread([this] { run(); });
    }

    // The decoded sheet if it was queued (waiting for the worker when it is not done); else null.
    std::unique_ptr<DecodedSheet> take(const std::string& full) {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The sheet is moved out, so a second take of the same path finds nothing unless it
            // was queued again.
            if (auto it = done_.find(full); it != done_.end()) {
                auto sheet = std::move(it->second);
                done_.erase(it);
                return sheet;
            }
            // Tested after each wake, because a filtered sheet may leave the queue or finish
            // without being stored; the caller then gets null and decodes it itself.
            if (current_ != full && std::find(queue_.begin(), queue_.end(), full) == queue_.end()) return nullptr;
            // The order of the queue does not change for the waiter: with A, B and C queued,
            // taking C waits for all three.
            changed_.wait(lock);
        }
    }

    // Drops what is queued or decoded and not in `wanted` (the sheet being decoded is dropped when done).
    void keepOnly(const std::unordered_set<std::string>& wanted) {
        std::unique_lock lock(mutex_);
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const std::string& f) { return !wanted.count(f); }),
                     queue_.end());
        for (auto it = done_.begin(); it != done_.end();) it = wanted.count(it->first) ? std::next(it) : done_.erase(it);
        // Replaces the earlier set rather than adding to it. It also decides the fate of the sheet
        // now being decoded, which run compares with it on completion.
        wanted_ = wanted;
        filtering_ = true;
    }

    // Drops what is queued and decoded; waits for the sheet being decoded.
    void clear() {
        std::unique_lock lock(mutex_);
        // Emptying the queue first lets the worker stop after its present sheet.
        queue_.clear();
        changed_.wait(lock, [this] { return !running_; });
        lock.unlock();
        if (worker_.joinable()) worker_.join();
        lock.lock();
        // Done only after the worker has stopped, since its last sheet may have been stored during
        // the wait.
        done_.clear();
        wanted_.clear();
        filtering_ = false;
    }

private:
    // The mutex is held except while decoding. A sheet moves from queue_ to current_ to done_
    // under the lock, so take sees it in one of the three places at every step, unless it is
    // dropped.
    void run() {
        std::unique_lock lock(mutex_);
        while (!queue_.empty()) {
            current_ = queue_.front();
            queue_.pop_front();
            // A private copy, because current_ is shared and must not be read once the lock is
            // released.
            const std::string full = current_;
            lock.unlock();
            auto sheet = SpriteFrameCache::decodeSheet(full);
            lock.lock();
            // Asked after decoding, not before, so a keepOnly that arrived meanwhile takes effect.
            if (!filtering_ || wanted_.count(full)) done_[full] = std::move(sheet);
            current_.clear();
            changed_.notify_all();
        }
        // Set under the same lock that saw the queue empty. Were the lock dropped in between, add
        // could queue a sheet, see a running worker and start none, leaving that sheet waiting.
        running_ = false;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::string current_;
    std::unordered_map<std::string, std::unique_ptr<DecodedSheet>> done_;
    std::unordered_set<std::string> wanted_;  // once keepOnly has run: what may still be kept
    bool filtering_ = false;
    std::thread worker_;
    // True from the start of a thread until it has found the queue empty; the thread may still
    // need joining afterwards.
    bool running_ = false;
};

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

SpriteFrameCache::SpriteFrameCache() : preloader_(std::make_unique<SheetPreloader>()) {}

std::string SpriteFrameCache::fullPath(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // A name that does not resolve stands for itself, so sheets added from memory under a made-up
    // path can still be found and removed.
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const { return framesBySheet_.count(fullPath(plist)) != 0; }

// Uses no state of the cache, which is why the worker can call it while the main thread works on
// the maps. A failure to read travels in the sheet's error and is logged by install.
std::unique_ptr<DecodedSheet> SpriteFrameCache::decodeSheet(const std::string& full) {
    auto sheet = std::make_unique<DecodedSheet>();
    if (const char* why = readFile(full, kMaxSheetBytes, sheet->text)) {
        sheet->error = std::string("sheet ") + why;
        return sheet;
    }
    decodePages(*sheet, full);
    return sheet;
}

// False does not mean that nothing was loaded: one bad frame or page gives false while the good
// frames are installed. Calling again then returns true, because the sheet is recorded as loaded.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        ENG_LOGE(kTag, "%s: sheet not found", plist.c_str());
        return false;
    }
    if (framesBySheet_.count(full)) return true;
    // Decoded ahead by the worker, or decoded now on this thread: the same steps either way.
    std::unique_ptr<DecodedSheet> sheet = preloader_->take(full);
    // Once taken, the sheet no longer counts as an explicit preload, so releaseUnnamedSheets stops
    // expecting it.
    preloaded_.erase(full);
    if (sheet) ++decodes_.fromWorker;
    else {
        sheet = decodeSheet(full);
        ++decodes_.onCaller;
    }
    return install(full, *sheet);
}

// The path serves as the sheet's key and also gives the folder its pages are read from; the sheet
// text itself is not read from disk.
bool SpriteFrameCache::addSpriteFramesWithData(const void* bytes, size_t size, const std::string& full) {
    if (framesBySheet_.count(full)) return true;
    if (size > kMaxSheetBytes) {
        ENG_LOGE(kTag, "%s: sheet too large", full.c_str());
        return false;
    }
    DecodedSheet sheet;
    sheet.text.assign(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
    decodePages(sheet, full);
    return install(full, sheet);
}

// Turns decoded text and pixels into textures and frames. Refusals before the page loop leave no
// record, so a later call can try again; after that, faults skip single pages or frames and only
// lower the result.
bool SpriteFrameCache::install(const std::string& full, DecodedSheet& sheet) {
    const std::string& plist = full;
    if (!sheet.error.empty()) {
        ENG_LOGE(kTag, "%s: %s", plist.c_str(), sheet.error.c_str());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(sheet.text.data(), sheet.text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        ENG_LOGE(kTag, "%s: not XML (%s at byte %lld)", plist.c_str(), parsed.description(),
                 (long long)parsed.offset);
        return false;
    }
    SheetMeta meta;
    pugi::xml_node frames;
    if (const char* why = readMeta(doc, meta, frames)) {
        ENG_LOGE(kTag, "%s: %s", plist.c_str(), why);
        return false;
    }

    // Pages: a missing or broken one skips its frames, with one line.
    bool ok = true;
    if (meta.pages.size() > kMaxPages) {
        ENG_LOGE(kTag, "%s: more than %zu pages; the rest are ignored", plist.c_str(), kMaxPages);
        ok = false;
    }
    TextureCache* cache = TextureCache::getInstance();
    Renderer* renderer = Director::getInstance()->getRenderer();
    std::vector<Texture2D*> pages;
    for (DecodedSheet::Page& page : sheet.pages) {
        // A texture already cached under this path is reused, even when this decode of the page
        // failed, and the newly decoded pixels go unused.
        Texture2D* tex = page.fullPath.empty() ? nullptr : cache->getTextureForKey(page.fullPath);
        if (!tex && page.error.empty()) {
            auto* made = new Texture2D();
            if (made->initWithPixels(std::move(page.pixels), page.width, page.height, page.format)) {
                made->setName(page.fullPath);
                cache->addTexture(page.fullPath, made);
                tex = made;
            }
            // Gives back the creator's reference. After a success the texture lives on through the
            // cache; after a failure nothing else has been given it.
            made->release();
        }
        if (!tex) {
            ENG_LOGE(kTag, "%s: page %zu: %s %s", plist.c_str(), pages.size(), page.name.c_str(),
                     page.error.empty() ? "could not be loaded" : page.error.c_str());
            ok = false;
        } else {
            tex->setContentScale(meta.scale);
            // With an upload budget the pages go up a part a frame (before the scene that names
            // them takes over, or at their first draw); else now.
            if (renderer && Director::getInstance()->getUploadBudget() > 0) renderer->queueTexture(tex);
            else if (renderer) renderer->prepareTexture(tex);
        }
        // Null is stored for a failed page as well, to keep positions equal to the page numbers in
        // the frames.
        pages.push_back(tex);
    }
    // These are plain pointers without a reference of their own; releaseSheet retains them before
    // it takes the sheet apart.
    pagesBySheet_[full] = pages;

    // Creating this entry is what marks the sheet as loaded, even if each of its frames is then
    // refused.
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
        // A missing page key means page 0; an unreadable one becomes -1, so that the range check
        // below reports it.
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
        // A rotated frame {{10,20},{30,50}} covers 50 by 30 pixels, so in a 64 by 64 page it ends
        // at 60 and 50 and fits. Starting at x 20 it would end at 70 and be refused.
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
        // Without a sourceSize the frame counts as untrimmed, which leaves an offset at most half
        // a pixel of room in the check below.
        float src[2] = {r[2], r[3]};
        if (pugi::xml_node ss = dictValue(fd, "sourceSize"); ss && !parseVec(ss, src)) {
            ENG_LOGE(kTag, "%s: frame %s: bad sourceSize", plist.c_str(), cname);
            ok = false;
            continue;
        }
        // The trimmed rectangle must lie within the untrimmed picture (half a pixel of rounding allowed).
        const float slack = 1.f;
        // The offset is measured between centres, so it uses up twice its length of the source
        // side. With a source width of 100 and a trimmed width of 60, offset 20 needs 40 + 60 =
        // 100 and fits within 101; offset 21 needs 102 and is refused.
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
    // The names are resident again, so lookups must no longer describe them as belonging to an
    // absent sheet. The index mark goes too, since it stands for sheets known by name but not
    // loaded.
    for (const std::string& name : names) releasedFrames_.erase(name);
    indexed_.erase(full);
    return ok;
}

// Reads the sheets' text but no pages, and records which sheet each frame name belongs to.
// getSpriteFrameByName can then tell a frame that is merely not resident from a name it does not
// know.
void SpriteFrameCache::indexSheets(const std::vector<std::string>& plists) {
    for (const std::string& p : plists) {
        const std::string full = FileUtils::getInstance()->fullPathForFilename(p);
        if (full.empty() || framesBySheet_.count(full) || indexed_.count(full)) continue;
        std::vector<char> text;
        pugi::xml_document doc;
        SheetMeta meta;
        pugi::xml_node frames;
        // A sheet that cannot be read is reported when it is loaded; here it is only not indexed.
        if (readFile(full, kMaxSheetBytes, text) ||
            !doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) ||
            readMeta(doc, meta, frames))
            continue;
        // Names that already have a frame are left out. If two indexed sheets share a name, the
        // later one is recorded.
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key"))
            if (*k.child_value() && !frames_.count(k.child_value())) releasedFrames_[k.child_value()] = full;
        indexed_.insert(full);
    }
}

bool SpriteFrameCache::isSheetIndexed(const std::string& plist) const { return indexed_.count(fullPath(plist)) != 0; }

// --- residency -------------------------------------------------------------------------------

void SpriteFrameCache::setSharedSheets(const std::vector<std::string>& plists) {
    // Only the list changes here; shared sheets are loaded by the next setLayerSheets, and those
    // dropped from the list go at the next scheduled release.
    shared_.clear();
    for (const std::string& p : plists) shared_.push_back(fullPath(p));
}

// Loads what the layer needs at once and leaves the release for later, so a sheet used by both the
// old and the new list stays resident throughout.
void SpriteFrameCache::setLayerSheets(const std::string& layer, const std::vector<std::string>& plists) {
    std::vector<std::string>& mine = layers_[layer];
    mine.clear();
    for (const std::string& p : plists) mine.push_back(fullPath(p));
    for (const std::vector<std::string>* list : {&shared_, &mine})
        for (const std::string& full : *list) {
            // Marks the sheet as one that releaseUnnamedSheets may drop. A sheet loaded directly
            // and not named through a layer is outside this set and stays until it is removed
            // explicitly.
            managed_.insert(full);
            // A failure is logged by the load itself and does not stop the remaining sheets.
            if (!framesBySheet_.count(full)) (void)addSpriteFramesWithFile(full);
        }
    scheduleRelease();
}

void SpriteFrameCache::setLayerAhead(const std::string& layer, const std::vector<std::string>& plists) {
    // Replaces the layer's expectations, where addLayerAhead alone extends them.
    ahead_.erase(layer);
    addLayerAhead(layer, plists);
    scheduleRelease();
}

// Only queues decoding on the worker; textures and frames are made later, when the sheet is
// actually loaded.
void SpriteFrameCache::addLayerAhead(const std::string& layer, const std::vector<std::string>& plists) {
    std::vector<std::string>& mine = ahead_[layer];
    std::vector<std::string> decode;
    for (const std::string& p : plists) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(p);
        if (full.empty() || std::find(mine.begin(), mine.end(), full) != mine.end()) continue;
        mine.push_back(full);
        // A loaded sheet is remembered as expected but not decoded now. If it is released while
        // still expected, releaseUnnamedSheets queues it then.
        if (!framesBySheet_.count(full)) decode.push_back(full);
    }
    preloader_->add(decode);
}

void SpriteFrameCache::clearLayer(const std::string& layer) {
    const bool hadSheets = layers_.erase(layer) != 0, hadAhead = ahead_.erase(layer) != 0;
    if (hadSheets || hadAhead) scheduleRelease();
}

void SpriteFrameCache::scheduleRelease() {
    // Waiting for the next frame lets several changes settle: if one layer is cleared and another
    // then names the same sheet in the same frame, the sheet is not dropped. Repeated requests are
    // harmless, as a later run finds nothing left to release.
    Director::getInstance()->runAtNextFrameStart([this] { releaseUnnamedSheets(); });
}

void SpriteFrameCache::releaseUnnamedSheets() {
    // A sheet stays resident while the shared list or at least one layer names it.
    std::unordered_set<std::string> named(shared_.begin(), shared_.end());
    for (const auto& [layer, list] : layers_) named.insert(list.begin(), list.end());
    // Decoded pixels are kept only for what a layer expects next (and explicit preloads until taken).
    std::unordered_set<std::string> expected(preloaded_.begin(), preloaded_.end());
    for (const auto& [layer, list] : ahead_) expected.insert(list.begin(), list.end());
    preloader_->keepOnly(expected);
    std::vector<std::string> gone, again;
    for (const std::string& full : managed_)
        if (!named.count(full) && framesBySheet_.count(full)) gone.push_back(full);
    for (const std::string& full : gone) {
        releaseSheet(full);
        if (expected.count(full)) again.push_back(full);
    }
    // A sheet that goes while a layer still expects it (a picker closed and opened again, a sheet
    // the next scene shares with the last) is decoded again on the worker, not on entry.
    preloader_->add(again);
    // Freed pages sit in the middle of the heap (the driver's copies too); give them back.
    if (!gone.empty()) detail::returnFreedMemory();
}

// Frees the sheet's pixels even when sprites still hold its frames, unlike
// removeSpriteFramesFromFile, which only drops the cache's references to frames.
void SpriteFrameCache::releaseSheet(const std::string& full) {
    auto it = framesBySheet_.find(full);
    if (it == framesBySheet_.end()) return;
    // Must precede the removal, which erases this list of names. Later lookups can then say which
    // sheet a missing frame is in.
    for (const std::string& name : it->second) releasedFrames_[name] = full;
    std::vector<Texture2D*> pages;
    // Copied because the removal below erases the map entry.
    if (auto p = pagesBySheet_.find(full); p != pagesBySheet_.end()) pages = p->second;
    // Dropping the frames could free a page's last reference, and the pages are still needed for
    // the clean-up after it.
    for (Texture2D* tex : pages)
        if (tex) tex->retain();
    removeSpriteFramesFromFile(full);
    // Frames still held by sprites keep their page objects alive: free the pixels they point to now.
    Renderer* renderer = Director::getInstance()->getRenderer();
    TextureCache* cache = TextureCache::getInstance();
    for (Texture2D* tex : pages) {
        if (!tex) continue;
        // Without this, loading the sheet again would find the emptied texture in the cache and
        // reuse it instead of the new pixels.
        cache->removeTextureForKey(tex->getName());
        if (renderer) renderer->releaseTexture(tex->getUniqueId());
        tex->releaseCpuData();
        // Balances the retain above; the object itself survives if a frame held by a sprite still
        // refers to it.
        tex->release();
    }
}

std::vector<std::string> SpriteFrameCache::getLoadedSheets() const {
    std::vector<std::string> out;
    for (const auto& [full, names] : framesBySheet_) out.push_back(full);
    // Sorted so that the result does not depend on the order of the map.
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteFrameCache::preloadSheets(const std::vector<std::string>& plists) {
    std::vector<std::string> fulls;
    for (const std::string& p : plists) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(p);
        if (!full.empty() && !framesBySheet_.count(full)) fulls.push_back(full);
    }
    // Recorded so that releaseUnnamedSheets keeps the decoded pixels, though no layer expects
    // them, until addSpriteFramesWithFile takes them.
    preloaded_.insert(fulls.begin(), fulls.end());
    preloader_->add(fulls);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retained before the old frame is released, so adding the same frame again under its name
    // cannot destroy it. The cache holds one reference for each name.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_.emplace(name, frame);
    }
}

// The returned frame is not retained for the caller; one who keeps it beyond the cache's hold must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        // A name known from a released or indexed sheet gives a warning that names the sheet and
        // does not reach the assertion below, which is for unknown names.
        if (auto r = releasedFrames_.find(name); r != releasedFrames_.end()) {
            ENG_LOGW(kTag, "frame %s is in sheet %s, which is not resident", name.c_str(), r->second.c_str());
            return nullptr;
        }
        ENG_LOGI(kTag, "no sprite frame named %s", name.c_str());
        ENG_ASSERT_LINE();
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

// Sprites that retained a frame keep it. The textures stay in the texture cache, and the names are
// not recorded as released.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesBySheet_.find(fullPath(plist));
    if (it == framesBySheet_.end()) return;
    for (const std::string& name : it->second) {
        auto f = frames_.find(name);
        if (f != frames_.end()) {
            f->second->release();
            frames_.erase(f);
        }
    }
    // Uses the key stored in the other map's entry, so it has to run before that entry is erased.
    pagesBySheet_.erase(it->first);
    framesBySheet_.erase(it);
}

// Also drops frames added by hand with addSpriteFrame, and forgets all layer and preload lists.
// Textures held by the texture cache are not touched.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
    framesBySheet_.clear();
    pagesBySheet_.clear();
    releasedFrames_.clear();
    indexed_.clear();
    shared_.clear();
    layers_.clear();
    ahead_.clear();
    preloaded_.clear();
    managed_.clear();
    // Blocks until the sheet being decoded is finished, so no result from before the reset can
    // appear afterwards.
    preloader_->clear();
}

}  // namespace eng
