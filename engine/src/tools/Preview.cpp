/*
 * Renders a layout file to a PNG without a window. previewLayout() creates a headless surface,
 * points the shared Director at it, loads sheets, reads the layout, runs fixed steps of 1/60
 * second and saves the pixels. On request, collectMissing() first walks the layout's JSON and
 * addPlaceholder() registers a generated frame for each picture name the cache lacks. That must
 * come before the layout is read, because the reader looks pictures up while it builds the
 * widgets.
 */
#include "eng/ui/Preview.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <functional>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/JsonParse.h"
#include "eng/GLView.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"
#include "eng/ui/Timeline.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

namespace {

// Members whose string value names a picture. A picture member added to the layout reader has to
// be added here too, or it gets no placeholder.
constexpr const char* kPictureKeys[] = {"image",  "backgroundImage", "normal",     "pressed",
                                        "disabled", "bar",           "progressBar", "ballNormal",
                                        "ballPressed", "ballDisabled"};

// A flat picture with a darker rim, its colour taken from the name so each frame is told apart.
void addPlaceholder(const std::string& name, float w, float h) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Layout units become pixels, kept within 4 to 2048 a side: 80 at scale 2 gives 160, 3000 at
    // scale 1 gives 2048.
    const int pw = std::clamp(int(w * scale), 4, 2048), ph = std::clamp(int(h * scale), 4, 2048);
    const size_t hash = std::hash<std::string>()(name);
    // Each channel uses other bits of the hash and lands in 140 to 239, which leaves room for the
    // halved rim to look darker.
    const uint8_t r = uint8_t(140 + hash % 100), g = uint8_t(140 + (hash >> 8) % 100), b = uint8_t(140 + (hash >> 16) % 100);
    std::vector<uint8_t> px(size_t(pw) * ph * 4);
    const int rim = std::max(2, int(3 * scale));
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool edge = x < rim || y < rim || x >= pw - rim || y >= ph - rim;
            uint8_t* p = &px[(size_t(y) * pw + x) * 4];
            p[0] = edge ? r / 2 : r, p[1] = edge ? g / 2 : g, p[2] = edge ? b / 2 : b, p[3] = 255;
        }
    auto* tex = new Texture2D();
    if (tex->initWithData(px.data(), pw, ph, true))
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, float(pw), float(ph))), name);
    // Gives up this function's own reference, whether or not a frame was registered.
    tex->release();
}

// Handles the widget itself, then its children, adding each name it creates to `made`. Malformed
// values are passed over silently, since the layout reader reports them. The depth limit bounds
// the recursion.
void collectMissing(const rapidjson::Value& w, std::vector<std::string>& made, int depth) {
    if (!w.IsObject() || depth > LayoutReader::kMaxDepth) return;
    auto rt = w.FindMember("resType");
    const bool local = rt != w.MemberEnd() && rt->value.IsString() && std::string(rt->value.GetString()) == "local";
    float sw = 80, sh = 80;
    auto sz = w.FindMember("size");
    if (sz != w.MemberEnd() && sz->value.IsArray() && sz->value.Size() == 2 && sz->value[0].IsNumber() &&
        sz->value[1].IsNumber()) {
        sw = std::max(8.f, float(sz->value[0].GetDouble()));
        sh = std::max(8.f, float(sz->value[1].GetDouble()));
    }
    auto type = w.FindMember("type");
    const std::string t = type != w.MemberEnd() && type->value.IsString() ? type->value.GetString() : "";
    for (const char* key : kPictureKeys) {
        auto m = w.FindMember(key);
        if (local || m == w.MemberEnd() || !m->value.IsString()) continue;
        const std::string name = m->value.GetString();
        // A placeholder registered for an earlier widget is found here, so the first widget to use
        // a name decides its size.
        if (name.empty() || SpriteFrameCache::getInstance()->hasSpriteFrame(name)) continue;
        float pw = sw, ph = sh;
        const std::string k = key;
        // The parts of a slider differ in size: one of 100 x 40 gets bars of 240 x 24 and balls of
        // 44 x 44.
        if (t == "Slider") {
            if (k == "bar" || k == "progressBar") pw = std::max(sw, 240.f), ph = 24;
            else pw = ph = 44;
        } else if (t == "LoadingBar") {
            pw = std::max(sw, 240.f), ph = 24;
        } else if (t == "Button" && sz == w.MemberEnd()) {
            pw = 180, ph = 88;
        }
        addPlaceholder(name, pw, ph);
        made.push_back(name);
    }
    auto ch = w.FindMember("children");
    if (ch != w.MemberEnd() && ch->value.IsArray())
        for (const auto& c : ch->value.GetArray()) collectMissing(c, made, depth + 1);
}

}  // namespace

PreviewResult previewLayout(const PreviewOptions& o) {
    PreviewResult result;
    auto surface = platform::createHeadlessSurface(o.width, o.height);
    if (!surface) return result;  // the platform has said why
    Director* d = Director::getInstance();
    d->reset();
    d->setOpenGLView(surface->view());
    d->setRenderer(surface->renderer());
    surface->view()->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
    auto* fu = FileUtils::getInstance();
    if (!o.assetRoot.empty()) fu->setAssetRoot(o.assetRoot);
    for (const char* p : {"UI", "config", "picture"}) fu->addSearchPath(p);
    for (const auto& s : o.sheets)
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s)) ENG_LOGW("ui", "sheet %s not loaded", s.c_str());

    // A parse failure is ignored here because widgetFromJsonFile() parses the same file again and
    // reports it.
    if (o.placeholders) {
        const std::string text = fu->getStringFromFile(o.layout, LayoutReader::kMaxFileSize);
        rapidjson::Document doc;
        std::string error;
        if (json::parse(doc, text, error)) collectMissing(doc, result.placeholderFrames, 0);
    }

    Scene* scene = Scene::create();
    Widget* root = LayoutReader::getInstance()->widgetFromJsonFile(o.layout);
    // Taken right after the load, since the shared reader resets its count on the next one.
    result.layoutErrors = LayoutReader::getInstance()->getLastErrorCount();
    if (!root) {
        d->reset();
        d->setRenderer(nullptr);
        return result;
    }
    for (const auto& [name, text] : o.texts) {
        if (auto* label = dynamic_cast<Text*>(Helper::seekWidgetByName(root, name)))
            label->setString(text);
        else
            ENG_LOGW("ui", "%s: no text label named \"%s\"", o.layout.c_str(), name.c_str());
    }
    scene->addChild(root);
    d->runWithScene(scene);
    // One step runs before the timeline starts and one follows the loop, so zero seconds still
    // gives two steps.
    d->mainLoop(1.f / 60.f);
    if (!o.timeline.empty()) (void)TimelineManager::getInstance()->playActionByName(o.layout, o.timeline);
    // Rounds to the nearest step and stops at one minute: 0.5 seconds gives 30, 100 seconds gives
    // 3600.
    const int frames = std::clamp(int(o.seconds * 60.f + 0.5f), 0, 60 * 60);
    for (int i = 0; i < frames; ++i) d->mainLoop(1.f / 60.f);
    d->mainLoop(1.f / 60.f);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Image img;
    if (surface->readPixels(rgba, w, h) && img.initWithRawData(rgba.data(), w, h, true))
        result.ok = img.saveToPNG(o.output);
    if (!result.ok) ENG_LOGE("ui", "preview of %s not written to %s", o.layout.c_str(), o.output.c_str());
    d->reset();
    // Autoreleased objects go while the surface still exists; the renderer comes from that local
    // surface, so the Director lets go of it before the return.
    AutoreleasePool::getInstance().clear();
    d->setRenderer(nullptr);
    return result;
}

}  // namespace eng::ui
