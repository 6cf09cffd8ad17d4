#include "eng/ui/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/ui/UI.h"
#include "ui/Picture.h"

namespace eng::ui {

namespace {

using rapidjson::Value;

constexpr float kMaxCoord = 100000.f;  // positions beyond this are data errors
constexpr float kMaxSize = 16384.f;

struct EaseName {
    const char* name;
    tween::EaseType type;
};
constexpr EaseName kEases[] = {
    {"linear", tween::EaseType::Linear},       {"in", tween::EaseType::In},
    {"out", tween::EaseType::Out},             {"inOut", tween::EaseType::InOut},
    {"sineIn", tween::EaseType::SineIn},       {"sineOut", tween::EaseType::SineOut},
    {"sineInOut", tween::EaseType::SineInOut}, {"quadIn", tween::EaseType::QuadIn},
    {"quadOut", tween::EaseType::QuadOut},     {"quadInOut", tween::EaseType::QuadInOut},
    {"cubicIn", tween::EaseType::CubicIn},     {"cubicOut", tween::EaseType::CubicOut},
    {"cubicInOut", tween::EaseType::CubicInOut}, {"expoIn", tween::EaseType::ExpoIn},
    {"expoOut", tween::EaseType::ExpoOut},     {"expoInOut", tween::EaseType::ExpoInOut},
    {"backIn", tween::EaseType::BackIn},       {"backOut", tween::EaseType::BackOut},
    {"backInOut", tween::EaseType::BackInOut}, {"bounceIn", tween::EaseType::BounceIn},
    {"bounceOut", tween::EaseType::BounceOut}, {"bounceInOut", tween::EaseType::BounceInOut},
    {"elasticIn", tween::EaseType::ElasticIn}, {"elasticOut", tween::EaseType::ElasticOut},
    {"elasticInOut", tween::EaseType::ElasticInOut},
};

enum class Kind { WIDGET, PANEL, IMAGE, BUTTON, SLIDER, SCROLL, BAR, TEXT };
struct TypeName {
    const char* name;
    Kind kind;
};
constexpr TypeName kTypes[] = {
    {"Widget", Kind::WIDGET}, {"Panel", Kind::PANEL},  {"ImageView", Kind::IMAGE},  {"Button", Kind::BUTTON},
    {"Slider", Kind::SLIDER}, {"ScrollView", Kind::SCROLL}, {"LoadingBar", Kind::BAR}, {"Text", Kind::TEXT},
};

// Keys every widget may have, and the extra keys of each kind.
const std::vector<std::string> kCommonKeys = {
    "type", "name", "tag", "position", "anchor", "size", "scale", "rotation", "opacity", "color", "visible",
    "z", "touchEnabled", "enabled", "bright", "swallowTouches", "ignoreSize", "children"};
const std::vector<std::string> kPanelKeys = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                             "backgroundScale9", "backgroundCapInsets", "resType", "clipping"};

std::vector<std::string> keysOf(Kind k) {
    switch (k) {
        case Kind::WIDGET: return {};
        case Kind::PANEL: return kPanelKeys;
        case Kind::SCROLL: {
            auto v = kPanelKeys;
            v.insert(v.end(), {"direction", "innerSize", "bounce", "inertia"});
            return v;
        }
        case Kind::IMAGE: return {"image", "resType", "scale9", "capInsets", "flipX", "flipY"};
        case Kind::BUTTON:
            return {"normal", "pressed", "disabled", "resType", "scale9", "capInsets", "title", "titleFontSize",
                    "titleColor", "titleFont", "pressedAction", "zoomScale"};
        case Kind::SLIDER:
            return {"bar", "progressBar", "ballNormal", "ballPressed", "ballDisabled", "resType", "percent",
                    "maxPercent"};
        case Kind::BAR: return {"image", "resType", "percent", "direction"};
        case Kind::TEXT:
            return {"text", "font", "fontSize", "textColor", "outlineColor", "outlineSize", "hAlign", "vAlign",
                    "areaSize"};
    }
    return {};
}

// JSON pointer escaping of a member name.
std::string escapeKey(const char* k) {
    std::string out;
    for (; *k; ++k) {
        if (*k == '~') out += "~0";
        else if (*k == '/') out += "~1";
        else out += *k;
    }
    return out;
}

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    unsigned errors() const { return errors_; }

    void error(const std::string& path, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
        char msg[512];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(msg, sizeof msg, fmt, ap);
        va_end(ap);
        ++errors_;
        ENG_LOGE("ui", "%s: %s: %s", file_.c_str(), path.empty() ? "/" : path.c_str(), msg);
    }

    // --- typed members: absent gives false silently; present with a wrong type gives an error ---

    bool number(const Value& o, const char* key, const std::string& path, float& out, float lo = -kMaxCoord,
                float hi = kMaxCoord) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble())) {
            error(path + "/" + key, "expected a number");
            return false;
        }
        const double d = it->value.GetDouble();
        if (d < lo || d > hi) {
            error(path + "/" + key, "%g is out of range [%g, %g]", d, double(lo), double(hi));
            out = float(std::clamp(d, double(lo), double(hi)));
            return true;
        }
        out = float(d);
        return true;
    }

    bool integer(const Value& o, const char* key, const std::string& path, int& out, int lo, int hi) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        if (!it->value.IsInt()) {
            error(path + "/" + key, "expected an integer");
            return false;
        }
        const int v = it->value.GetInt();
        if (v < lo || v > hi) {
            error(path + "/" + key, "%d is out of range [%d, %d]", v, lo, hi);
            out = std::clamp(v, lo, hi);
            return true;
        }
        out = v;
        return true;
    }

    bool boolean(const Value& o, const char* key, const std::string& path, bool& out) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        if (!it->value.IsBool()) {
            error(path + "/" + key, "expected true or false");
            return false;
        }
        out = it->value.GetBool();
        return true;
    }

    bool string(const Value& o, const char* key, const std::string& path, std::string& out) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        if (!it->value.IsString()) {
            error(path + "/" + key, "expected a string");
            return false;
        }
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }

    // An array of exactly n numbers within [lo, hi].
    bool numbers(const Value& v, const std::string& path, float* out, unsigned n, float lo, float hi) {
        if (!v.IsArray() || v.Size() != n) {
            error(path, "expected an array of %u numbers", n);
            return false;
        }
        for (unsigned i = 0; i < n; ++i) {
            if (!v[i].IsNumber() || !std::isfinite(v[i].GetDouble())) {
                error(path, "expected an array of %u numbers", n);
                return false;
            }
        }
        for (unsigned i = 0; i < n; ++i) {
            const double d = v[i].GetDouble();
            if (d < lo || d > hi) {
                error(path, "%g is out of range [%g, %g]", d, double(lo), double(hi));
                return false;
            }
            out[i] = float(d);
        }
        return true;
    }

    bool member(const Value& o, const char* key, const std::string& path, float* out, unsigned n, float lo, float hi) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        return numbers(it->value, path + "/" + key, out, n, lo, hi);
    }

    bool color3(const Value& o, const char* key, const std::string& path, Color3B& out) {
        float c[3];
        if (!member(o, key, path, c, 3, 0, 255)) return false;
        out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])};
        return true;
    }

    // [r,g,b] or [r,g,b,a].
    bool color4(const Value& o, const char* key, const std::string& path, Color4B& out) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        const unsigned n = it->value.IsArray() && it->value.Size() == 3 ? 3 : 4;
        float c[4] = {0, 0, 0, 255};
        if (!numbers(it->value, path + "/" + key, c, n, 0, 255)) return false;
        out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])};
        return true;
    }

    bool choice(const Value& o, const char* key, const std::string& path, std::initializer_list<const char*> options,
                int& out) {
        std::string s;
        if (!string(o, key, path, s)) return false;
        int i = 0;
        for (const char* opt : options) {
            if (s == opt) {
                out = i;
                return true;
            }
            ++i;
        }
        std::string list;
        for (const char* opt : options) list += std::string(list.empty() ? "" : ", ") + opt;
        error(path + "/" + key, "unknown value \"%s\" (expected %s)", s.c_str(), list.c_str());
        return false;
    }

    TextureResType resType(const Value& o, const std::string& path) {
        int r = 0;
        if (choice(o, "resType", path, {"plist", "local"}, r) && r == 1) return TextureResType::LOCAL;
        return TextureResType::PLIST;
    }

    // Picture name of member `key` when present and found; an error line when it is missing.
    bool picture(const Value& o, const char* key, const std::string& path, TextureResType type, std::string& out) {
        if (!string(o, key, path, out) || out.empty()) return false;
        if (!detail::pictureExists(out, type)) {
            error(path + "/" + key, "missing picture \"%s\"", out.c_str());
            return false;
        }
        return true;
    }

    // --- widgets ---------------------------------------------------------------------------------

    Widget* readWidget(const Value& v, const std::string& path, int depth) {
        if (!v.IsObject()) {
            error(path, "expected a widget object");
            return nullptr;
        }
        std::string type;
        auto t = v.FindMember("type");
        if (t == v.MemberEnd()) {
            error(path, "missing type");
            return nullptr;
        }
        if (!t->value.IsString()) {
            error(path + "/type", "expected a string");
            return nullptr;
        }
        type.assign(t->value.GetString(), t->value.GetStringLength());
        const TypeName* tn = nullptr;
        for (const auto& k : kTypes)
            if (type == k.name) tn = &k;
        if (!tn) {
            error(path + "/type", "unknown widget type \"%s\"", type.c_str());
            return nullptr;
        }
        const Kind kind = tn->kind;
        warnUnknownKeys(v, path, kind, depth == 0);

        Widget* w = nullptr;
        switch (kind) {
            case Kind::WIDGET: w = Widget::create(); break;
            case Kind::PANEL: w = Layout::create(); break;
            case Kind::IMAGE: w = ImageView::create(); break;
            case Kind::BUTTON: w = Button::create(); break;
            case Kind::SLIDER: w = Slider::create(); break;
            case Kind::SCROLL: w = ScrollView::create(); break;
            case Kind::BAR: w = LoadingBar::create(); break;
            case Kind::TEXT: w = Text::create(); break;
        }
        if (!w) return nullptr;

        std::string name;
        if (string(v, "name", path, name))
            w->setName(name);
        else if (v.FindMember("name") == v.MemberEnd())
            error(path, "missing name");

        switch (kind) {
            case Kind::PANEL: readPanel(v, path, static_cast<Layout*>(w)); break;
            case Kind::SCROLL: readPanel(v, path, static_cast<Layout*>(w)); break;
            case Kind::IMAGE: readImage(v, path, static_cast<ImageView*>(w)); break;
            case Kind::BUTTON: readButton(v, path, static_cast<Button*>(w)); break;
            case Kind::SLIDER: readSlider(v, path, static_cast<Slider*>(w)); break;
            case Kind::BAR: readBar(v, path, static_cast<LoadingBar*>(w)); break;
            case Kind::TEXT: readText(v, path, static_cast<Text*>(w)); break;
            case Kind::WIDGET: break;
        }
        readCommon(v, path, w);
        if (kind == Kind::SCROLL) readScroll(v, path, static_cast<ScrollView*>(w));

        auto ch = v.FindMember("children");
        if (ch != v.MemberEnd()) {
            const std::string cpath = path + "/children";
            if (!ch->value.IsArray()) {
                error(cpath, "expected an array of widgets");
            } else if (depth + 1 >= LayoutReader::kMaxDepth) {
                error(cpath, "widgets nested deeper than %d levels", LayoutReader::kMaxDepth);
            } else {
                for (rapidjson::SizeType i = 0; i < ch->value.Size(); ++i) {
                    const std::string p = cpath + "/" + std::to_string(i);
                    Widget* c = readWidget(ch->value[i], p, depth + 1);
                    if (!c) continue;
                    int z = 0;
                    integer(ch->value[i], "z", p, z, -100000, 100000);
                    w->addChild(c, z);
                }
            }
        }
        return w;
    }

    void warnUnknownKeys(const Value& v, const std::string& path, Kind kind, bool isRoot) {
        const auto extra = keysOf(kind);
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string k(m->name.GetString(), m->name.GetStringLength());
            if (std::find(kCommonKeys.begin(), kCommonKeys.end(), k) != kCommonKeys.end()) continue;
            if (std::find(extra.begin(), extra.end(), k) != extra.end()) continue;
            if (isRoot && (k == "timelines" || k == "designSize" || k == "version")) continue;
            ENG_LOGW("ui", "%s: %s/%s: unknown property ignored", file_.c_str(), path.c_str(), escapeKey(k.c_str()).c_str());
        }
    }

    void readCommon(const Value& v, const std::string& path, Widget* w) {
        int tag = 0;
        if (integer(v, "tag", path, tag, INT32_MIN, INT32_MAX)) w->setTag(tag);
        bool ignore = false;
        if (boolean(v, "ignoreSize", path, ignore)) w->ignoreContentAdaptWithSize(ignore);
        float s[2];
        if (member(v, "size", path, s, 2, 0, kMaxSize)) w->setContentSize({s[0], s[1]});
        if (member(v, "anchor", path, s, 2, -10, 10)) w->setAnchorPoint({s[0], s[1]});
        if (member(v, "position", path, s, 2, -kMaxCoord, kMaxCoord)) w->setPosition(s[0], s[1]);
        auto sc = v.FindMember("scale");
        if (sc != v.MemberEnd()) {
            if (sc->value.IsNumber()) {
                float k = 1;
                if (number(v, "scale", path, k, -1000, 1000)) w->setScale(k);
            } else if (numbers(sc->value, path + "/scale", s, 2, -1000, 1000)) {
                w->setScale(s[0], s[1]);
            }
        }
        float f = 0;
        if (number(v, "rotation", path, f, -36000, 36000)) w->setRotation(f);
        int op = 255;
        if (integer(v, "opacity", path, op, 0, 255)) w->setOpacity(uint8_t(op));
        Color3B c;
        if (color3(v, "color", path, c)) w->setColor(c);
        bool b = true;
        if (boolean(v, "visible", path, b)) w->setVisible(b);
        if (boolean(v, "touchEnabled", path, b)) w->setTouchEnabled(b);
        if (boolean(v, "swallowTouches", path, b)) w->setSwallowTouches(b);
        if (boolean(v, "enabled", path, b)) w->setEnabled(b);
        if (boolean(v, "bright", path, b)) w->setBright(b);
    }

    Rect insets(const Value& v, const char* key, const std::string& path) {
        float r[4];
        if (member(v, key, path, r, 4, 0, kMaxSize)) return Rect(r[0], r[1], r[2], r[3]);
        return {};
    }

    void readPanel(const Value& v, const std::string& path, Layout* l) {
        Color3B c;
        if (color3(v, "backgroundColor", path, c)) {
            l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            l->setBackGroundColor(c);
        }
        int op = 255;
        if (integer(v, "backgroundOpacity", path, op, 0, 255)) l->setBackGroundColorOpacity(uint8_t(op));
        const TextureResType rt = resType(v, path);
        std::string pic;
        if (picture(v, "backgroundImage", path, rt, pic)) (void)l->setBackGroundImage(pic, rt);
        bool b = false;
        if (boolean(v, "backgroundScale9", path, b)) l->setBackGroundImageScale9Enabled(b);
        l->setBackGroundImageCapInsets(insets(v, "backgroundCapInsets", path));
        if (boolean(v, "clipping", path, b)) l->setClippingEnabled(b);
    }

    void readScroll(const Value& v, const std::string& path, ScrollView* s) {
        int d = 1;
        if (choice(v, "direction", path, {"none", "vertical", "horizontal", "both"}, d))
            s->setDirection(ScrollView::Direction(d));
        float sz[2];
        if (member(v, "innerSize", path, sz, 2, 0, kMaxSize)) s->setInnerContainerSize({sz[0], sz[1]});
        bool b = false;
        if (boolean(v, "bounce", path, b)) s->setBounceEnabled(b);
        if (boolean(v, "inertia", path, b)) s->setInertiaScrollEnabled(b);
    }

    void readImage(const Value& v, const std::string& path, ImageView* img) {
        const TextureResType rt = resType(v, path);
        std::string pic;
        if (picture(v, "image", path, rt, pic)) (void)img->loadTexture(pic, rt);
        bool b = false;
        if (boolean(v, "scale9", path, b)) img->setScale9Enabled(b);
        img->setCapInsets(insets(v, "capInsets", path));
        if (boolean(v, "flipX", path, b)) img->setFlippedX(b);
        if (boolean(v, "flipY", path, b)) img->setFlippedY(b);
    }

    void readButton(const Value& v, const std::string& path, Button* btn) {
        const TextureResType rt = resType(v, path);
        std::string pic;
        if (picture(v, "normal", path, rt, pic)) (void)btn->loadTextureNormal(pic, rt);
        if (picture(v, "pressed", path, rt, pic)) (void)btn->loadTexturePressed(pic, rt);
        if (picture(v, "disabled", path, rt, pic)) (void)btn->loadTextureDisabled(pic, rt);
        bool b = false;
        if (boolean(v, "scale9", path, b)) btn->setScale9Enabled(b);
        btn->setCapInsets(insets(v, "capInsets", path));
        if (boolean(v, "pressedAction", path, b)) btn->setPressedActionEnabled(b);
        float f = 0;
        if (number(v, "zoomScale", path, f, -1, 10)) btn->setZoomScale(f);
        std::string s;
        if (string(v, "titleFont", path, s)) btn->setTitleFontName(s);
        if (number(v, "titleFontSize", path, f, 1, 512)) btn->setTitleFontSize(f);
        Color3B c;
        if (color3(v, "titleColor", path, c)) btn->setTitleColor(c);
        if (string(v, "title", path, s)) btn->setTitleText(s);
    }

    void readSlider(const Value& v, const std::string& path, Slider* sl) {
        const TextureResType rt = resType(v, path);
        std::string pic;
        if (picture(v, "bar", path, rt, pic)) (void)sl->loadBarTexture(pic, rt);
        if (picture(v, "progressBar", path, rt, pic)) (void)sl->loadProgressBarTexture(pic, rt);
        std::string n, p, d;
        picture(v, "ballNormal", path, rt, n);
        picture(v, "ballPressed", path, rt, p);
        picture(v, "ballDisabled", path, rt, d);
        auto ok = [&](const std::string& s) { return detail::pictureExists(s, rt) ? s : std::string(); };
        (void)sl->loadSlidBallTextures(ok(n), ok(p), ok(d), rt);
        int i = 100;
        if (integer(v, "maxPercent", path, i, 1, 1000000)) sl->setMaxPercent(i);
        if (integer(v, "percent", path, i, 0, 1000000)) sl->setPercent(i);
    }

    void readBar(const Value& v, const std::string& path, LoadingBar* bar) {
        const TextureResType rt = resType(v, path);
        std::string pic;
        if (picture(v, "image", path, rt, pic)) (void)bar->loadTexture(pic, rt);
        int d = 0;
        if (choice(v, "direction", path, {"left", "right"}, d)) bar->setDirection(LoadingBar::Direction(d));
        float f = 0;
        if (number(v, "percent", path, f, 0, 100)) bar->setPercent(f);
    }

    void readText(const Value& v, const std::string& path, Text* t) {
        // Style first with no text, so the label is drawn once, when the text arrives.
        std::string s;
        if (string(v, "font", path, s)) t->setFontName(s);
        float f = 0;
        if (number(v, "fontSize", path, f, 1, 512)) t->setFontSize(f);
        Color4B c;
        if (color4(v, "textColor", path, c)) t->setTextColor(c);
        int outline = 0;
        Color4B oc{0, 0, 0, 255};
        const bool hasColor = color4(v, "outlineColor", path, oc);
        if (integer(v, "outlineSize", path, outline, 0, 16) || hasColor) t->enableOutline(oc, hasColor && !outline ? 1 : outline);
        int a = 0;
        if (choice(v, "hAlign", path, {"left", "center", "right"}, a)) t->setTextHorizontalAlignment(TextHAlignment(a));
        if (choice(v, "vAlign", path, {"top", "center", "bottom"}, a)) t->setTextVerticalAlignment(TextVAlignment(a));
        float sz[2];
        if (member(v, "areaSize", path, sz, 2, 0, kMaxSize)) t->setTextAreaSize({sz[0], sz[1]});
        if (string(v, "text", path, s)) t->setString(s);
    }

    // --- timelines -------------------------------------------------------------------------------

    std::vector<Timeline*> readTimelines(const Value& doc, Widget* root) {
        std::vector<Timeline*> out;
        auto tl = doc.FindMember("timelines");
        if (tl == doc.MemberEnd()) return out;
        if (!tl->value.IsArray()) {
            error("/timelines", "expected an array of timelines");
            return out;
        }
        for (rapidjson::SizeType i = 0; i < tl->value.Size(); ++i) {
            const std::string path = "/timelines/" + std::to_string(i);
            const Value& t = tl->value[i];
            if (!t.IsObject()) {
                error(path, "expected a timeline object");
                continue;
            }
            std::string name;
            if (!string(t, "name", path, name) || name.empty()) {
                if (t.FindMember("name") == t.MemberEnd()) error(path, "missing name");
                continue;
            }
            bool dup = false;
            for (Timeline* o : out) dup = dup || o->getName() == name;
            if (dup) {
                error(path + "/name", "a second timeline named \"%s\" is ignored", name.c_str());
                continue;
            }
            bool loop = false;
            boolean(t, "loop", path, loop);
            std::vector<TimelineTrack> tracks;
            auto tr = t.FindMember("tracks");
            if (tr == t.MemberEnd()) {
                error(path, "missing tracks");
            } else if (!tr->value.IsArray()) {
                error(path + "/tracks", "expected an array of tracks");
            } else {
                for (rapidjson::SizeType j = 0; j < tr->value.Size(); ++j) {
                    TimelineTrack track;
                    if (readTrack(tr->value[j], path + "/tracks/" + std::to_string(j), root, track))
                        tracks.push_back(std::move(track));
                }
            }
            out.push_back(Timeline::create(name, std::move(tracks), loop));
        }
        return out;
    }

    bool readTrack(const Value& v, const std::string& path, Widget* root, TimelineTrack& track) {
        if (!v.IsObject()) {
            error(path, "expected a track object");
            return false;
        }
        if (!string(v, "widget", path, track.widget)) {
            if (v.FindMember("widget") == v.MemberEnd()) error(path, "missing widget");
            return false;
        }
        if (!Helper::seekWidgetByName(root, track.widget)) {
            error(path + "/widget", "no widget named \"%s\"", track.widget.c_str());
            return false;
        }
        int prop = 0;
        if (!choice(v, "property", path, {"position", "scale", "rotation", "opacity", "visible"}, prop)) {
            if (v.FindMember("property") == v.MemberEnd()) error(path, "missing property");
            return false;
        }
        track.property = TimelineProperty(prop);
        boolean(v, "relative", path, track.relative);
        auto keys = v.FindMember("keys");
        if (keys == v.MemberEnd() || !keys->value.IsArray() || keys->value.Empty()) {
            error(path + "/keys", "expected an array of at least one key frame");
            return false;
        }
        float last = -1;
        for (rapidjson::SizeType k = 0; k < keys->value.Size(); ++k) {
            const std::string kp = path + "/keys/" + std::to_string(k);
            TimelineKey key;
            if (!readKey(keys->value[k], kp, track.property, key)) continue;
            if (key.time < last) error(kp + "/time", "key frames out of time order (sorted)");
            last = std::max(last, key.time);
            track.keys.push_back(key);
        }
        return !track.keys.empty();
    }

    bool readKey(const Value& v, const std::string& path, TimelineProperty prop, TimelineKey& key) {
        if (!v.IsObject()) {
            error(path, "expected a key frame object");
            return false;
        }
        if (!number(v, "time", path, key.time, 0, 3600)) {
            if (v.FindMember("time") == v.MemberEnd()) error(path, "missing time");
            return false;
        }
        auto val = v.FindMember("value");
        if (val == v.MemberEnd()) {
            error(path, "missing value");
            return false;
        }
        const std::string vp = path + "/value";
        float xy[2];
        switch (prop) {
            case TimelineProperty::POSITION:
                if (!numbers(val->value, vp, xy, 2, -kMaxCoord, kMaxCoord)) return false;
                key.value = {xy[0], xy[1]};
                break;
            case TimelineProperty::SCALE:
                if (val->value.IsNumber()) {
                    float s = 1;
                    if (!number(v, "value", path, s, -1000, 1000)) return false;
                    key.value = {s, s};
                } else {
                    if (!numbers(val->value, vp, xy, 2, -1000, 1000)) return false;
                    key.value = {xy[0], xy[1]};
                }
                break;
            case TimelineProperty::ROTATION:
            case TimelineProperty::OPACITY: {
                float f = 0;
                if (!val->value.IsNumber()) {
                    error(vp, "expected a number");
                    return false;
                }
                if (!number(v, "value", path, f, prop == TimelineProperty::OPACITY ? 0 : -36000,
                            prop == TimelineProperty::OPACITY ? 255 : 36000))
                    return false;
                key.value = {f, 0};
                break;
            }
            case TimelineProperty::VISIBLE:
                if (!val->value.IsBool()) {
                    error(vp, "expected true or false");
                    return false;
                }
                key.value = {val->value.GetBool() ? 1.f : 0.f, 0};
                break;
        }
        std::string ease;
        if (string(v, "ease", path, ease)) {
            bool found = false;
            for (const auto& e : kEases)
                if (ease == e.name) key.ease = e.type, found = true;
            if (!found) error(path + "/ease", "unknown ease \"%s\"", ease.c_str());
        }
        number(v, "easeParam", path, key.easeParam, -100, 100);
        return true;
    }

private:
    const std::string& file_;
    unsigned errors_ = 0;
};

}  // namespace

LayoutReader* LayoutReader::getInstance() {
    static LayoutReader reader;
    return &reader;
}

Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    errors_ = 0;
    auto data = FileUtils::getInstance()->getDataFromFile(file, kMaxFileSize);
    if (!data) {
        errors_ = 1;  // FileUtils has written the line
        return nullptr;
    }
    return widgetFromJsonString(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), file);
}

Widget* LayoutReader::widgetFromJsonString(std::string_view json, const std::string& file) {
    errors_ = 0;
    Reader r(file);
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        r.error("/", "does not parse (offset %zu: %s)", doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        errors_ = r.errors();
        return nullptr;
    }
    if (!doc.IsObject()) {
        r.error("/", "the root is not a widget object");
        errors_ = r.errors();
        return nullptr;
    }
    Widget* root = r.readWidget(doc, "", 0);
    if (root) {
        std::vector<Timeline*> timelines = r.readTimelines(doc, root);
        TimelineManager::getInstance()->registerLayout(file, root, std::move(timelines));
    }
    errors_ = r.errors();
    return root;
}

}  // namespace eng::ui
