/*
 * Builds a widget tree and its timelines from a JSON layout. widgetFromJsonString() parses the
 * text and gives the root to a Reader, whose readWidget() indexes the members by id, creates the
 * widget, applies its properties and recurses into the children. Timelines are read after the tree
 * is complete, because their tracks are checked against the widget names in it, and are then
 * registered under the file name. Bad members are logged with their JSON pointer path and counted,
 * and the load goes on; without a usable root the result is null.
 */
#include "eng/ui/LayoutReader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <string>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/JsonParse.h"
#include "eng/JsonValue.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"
#include "eng/ui/UI.h"
#include "ui/Picture.h"

namespace eng::ui {

namespace {

using rapidjson::Value;

constexpr float kMaxCoord = 100000.f;  // positions beyond this are data errors
// Upper limit for sizes and cap insets, whose lower limit is 0.
constexpr float kMaxSize = 16384.f;

// TEXT must stay last: allowedKeys() builds its table by counting from 0 to TEXT and is indexed by
// these values.
enum class Kind { WIDGET, PANEL, IMAGE, BUTTON, SLIDER, SCROLL, BAR, TEXT };
struct TypeName {
    const char* name;
    Kind kind;
};
// Names must match exactly, case included. A new type needs an entry here, its keys in keysOf()
// and a case in both switches of readWidget().
constexpr TypeName kTypes[] = {
    {"Widget", Kind::WIDGET}, {"Panel", Kind::PANEL},  {"ImageView", Kind::IMAGE},  {"Button", Kind::BUTTON},
    {"Slider", Kind::SLIDER}, {"ScrollView", Kind::SCROLL}, {"LoadingBar", Kind::BAR}, {"Text", Kind::TEXT},
};

// Member names the reader knows; each object's members are indexed once by these ids.
#define ENG_LAYOUT_KEYS(X) \
    X(anchor) X(areaSize) X(backgroundCapInsets) X(backgroundColor) X(backgroundImage) \
    X(backgroundOpacity) X(backgroundScale9) X(ballDisabled) X(ballNormal) X(ballPressed) X(bar) \
    X(bounce) X(bright) X(capInsets) X(children) X(clipping) X(color) X(designSize) X(direction) \
    X(disabled) X(ease) X(easeParam) X(enabled) X(flipX) X(flipY) X(font) X(fontSize) X(hAlign) \
    X(ignoreSize) X(image) X(inertia) X(innerSize) X(keys) X(loop) X(maxPercent) X(name) X(normal) \
    X(opacity) X(outlineColor) X(outlineSize) X(percent) X(position) X(pressed) X(pressedAction) \
    X(progressBar) X(property) X(relative) X(resType) X(rotation) X(scale) X(scale9) X(size) \
    X(swallowTouches) X(tag) X(text) X(textColor) X(time) X(timelines) X(title) X(titleColor) \
    X(titleFont) X(titleFontSize) X(touchEnabled) X(tracks) X(type) X(vAlign) X(value) X(version) \
    X(visible) X(widget) X(z) X(zoomScale)
// An id's value is also its index in kKeyNames, since both come from the same list. COUNT follows
// the last id and sizes the lookup arrays; with uint8_t underneath, it cannot go above 255.
enum class K : uint8_t {
#define ENG_KEY_ID(name) name,
    ENG_LAYOUT_KEYS(ENG_KEY_ID)
#undef ENG_KEY_ID
    COUNT
};
// Spelled as in the files: the same list gives each id its name.
constexpr const char* kKeyNames[] = {
#define ENG_KEY_NAME(name) #name,
    ENG_LAYOUT_KEYS(ENG_KEY_NAME)
#undef ENG_KEY_NAME
};
#undef ENG_LAYOUT_KEYS
static_assert(std::size(kKeyNames) == size_t(K::COUNT), "every key id has exactly one name");

// The members of one JSON object by id; names the reader does not know are kept for a warning.
struct Members {
    // Null where the object has no such member. The pointers lead into the parsed document, so
    // Members must not outlive it.
    const Value* v[size_t(K::COUNT)] = {};
    std::vector<const Value*> unknown;  // the names
    const Value* operator[](K k) const { return v[size_t(k)]; }
};

// Key lookup by a cheap hash of length and end characters into small buckets (built once).
class KeyTable {
public:
    KeyTable() {
        for (size_t i = 0; i < size_t(K::COUNT); ++i) {
            const std::string_view n = kKeyNames[i];
            buckets_[hash(n.data(), n.size())].push_back(K(i));
        }
    }
    // The length is compared before the bytes, so memcmp never runs past either name. `out` is
    // left alone when nothing matches.
    bool find(const char* s, size_t len, K& out) const {
        for (K k : buckets_[hash(s, len)]) {
            const char* n = kKeyNames[size_t(k)];
            if (std::char_traits<char>::length(n) == len && std::memcmp(n, s, len) == 0) {
                out = k;
                return true;
            }
        }
        return false;
    }

private:
    // An empty name returns early because it has no end characters to read. For "z" the sum is 131
    // + 122 * 31 + 122 * 7 + 122 = 4889, which is bucket 25. Two names in one bucket only cost an
    // extra comparison in find().
    static size_t hash(const char* s, size_t len) {
        if (len == 0) return 0;
        return (len * 131 + size_t(uint8_t(s[0])) * 31 + size_t(uint8_t(s[len - 1])) * 7 +
                size_t(uint8_t(s[len / 2]))) % kBuckets;
    }
    static constexpr size_t kBuckets = 256;
    std::vector<K> buckets_[kBuckets];
};

// Goes over the object once, so that each later property read is an array access instead of a
// search. `o` must be an object; the callers check that first.
Members indexMembers(const Value& o) {
    static const KeyTable table;
    Members m;
    for (auto it = o.MemberBegin(); it != o.MemberEnd(); ++it) {
        K k;
        if (!table.find(it->name.GetString(), it->name.GetStringLength(), k))
            m.unknown.push_back(&it->name);
        else if (!m.v[size_t(k)])  // the first of duplicate names counts, as FindMember does
            m.v[size_t(k)] = &it->value;
    }
    return m;
}

// Keys every widget may have, and the extra keys of each kind.
constexpr K kCommonKeys[] = {K::type, K::name, K::tag, K::position, K::anchor, K::size, K::scale, K::rotation,
                             K::opacity, K::color, K::visible, K::z, K::touchEnabled, K::enabled, K::bright,
                             K::swallowTouches, K::ignoreSize, K::children};

// These lists only decide what warnUnknownKeys() complains about. A key that is read for a kind
// but not listed here still takes effect, yet logs a warning on every use.
std::vector<K> keysOf(Kind k) {
    const std::vector<K> panel = {K::backgroundColor, K::backgroundOpacity, K::backgroundImage,
                                  K::backgroundScale9, K::backgroundCapInsets, K::resType, K::clipping};
    switch (k) {
        case Kind::WIDGET: return {};
        case Kind::PANEL: return panel;
        // A scroll view is read as a panel too, so it takes the panel's keys and adds its own.
        case Kind::SCROLL: {
            auto v = panel;
            v.insert(v.end(), {K::direction, K::innerSize, K::bounce, K::inertia});
            return v;
        }
        case Kind::IMAGE: return {K::image, K::resType, K::scale9, K::capInsets, K::flipX, K::flipY};
        case Kind::BUTTON:
            return {K::normal, K::pressed, K::disabled, K::resType, K::scale9, K::capInsets, K::title,
                    K::titleFontSize, K::titleColor, K::titleFont, K::pressedAction, K::zoomScale};
        case Kind::SLIDER:
            return {K::bar, K::progressBar, K::ballNormal, K::ballPressed, K::ballDisabled, K::resType, K::percent,
                    K::maxPercent};
        case Kind::BAR: return {K::image, K::resType, K::percent, K::direction};
        case Kind::TEXT:
            return {K::text, K::font, K::fontSize, K::textColor, K::outlineColor, K::outlineSize, K::hAlign,
                    K::vAlign, K::areaSize};
    }
    return {};
}

// Which keys each kind allows, computed once.
const std::vector<bool>& allowedKeys(Kind k) {
    // Flags indexed by kind, then by key id. The table is built on the first call and lives until
    // the program ends, so the returned reference stays valid.
    static const auto table = [] {
        std::vector<std::vector<bool>> t;
        for (int i = 0; i <= int(Kind::TEXT); ++i) {
            std::vector<bool> ok(size_t(K::COUNT), false);
            for (K c : kCommonKeys) ok[size_t(c)] = true;
            for (K c : keysOf(Kind(i))) ok[size_t(c)] = true;
            t.push_back(ok);
        }
        return t;
    }();
    return table[size_t(k)];
}

// JSON pointer escaping of a member name.
std::string escapeKey(const char* k) {
    // Each character is translated once, so the tilde of an escape is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string out;
    for (; *k; ++k) {
        if (*k == '~') out += "~0";
        else if (*k == '/') out += "~1";
        else out += *k;
    }
    return out;
}

// Holds the state of one load: the file name for log lines and the error count. Each reading
// method gets the path of the object it works on, so that an error names the exact spot. A method
// that returns a bool tells whether its output may be used.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    unsigned errors() const { return errors_; }

    // Messages longer than the buffer are cut off. The format attribute counts `this` as the first
    // argument, hence 3 and 4. The root's empty path is shown as "/".
    void error(const std::string& path, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
        char msg[512];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(msg, sizeof msg, fmt, ap);
        va_end(ap);
        ++errors_;
        ENG_LOGE("ui", "%s: %s: %s", file_.c_str(), path.empty() ? "/" : path.c_str(), msg);
    }
    // "/children/0" and K::size give "/children/0/size". The listed names hold no '/' or '~', so
    // they need no escaping.
    static std::string at(const std::string& path, K k) { return path + "/" + kKeyNames[size_t(k)]; }

    // --- typed members: absent gives false silently; present with a wrong type gives an error ---

    bool number(const Members& m, K k, const std::string& path, float& out, float lo = -kMaxCoord,
                float hi = kMaxCoord) {
        // A number out of range is an error but still counts as read: a rotation of 40000 with a
        // limit of 36000 is logged and stored as 36000. When the result is false, `out` keeps the
        // caller's default.
        double d = 0;
        const json::Read got = json::number(m[k], d, lo, hi);
        if (got == json::Read::Absent) return false;
        if (got == json::Read::WrongType) {
            error(at(path, k), "expected a number");
            return false;
        }
        if (got == json::Read::OutOfRange) {
            error(at(path, k), "%g is out of range [%g, %g]", d, double(lo), double(hi));
            out = float(std::clamp(d, double(lo), double(hi)));
            return true;
        }
        out = float(d);
        return true;
    }

    // Follows the rules of number(): a z of 200000 is logged and becomes 100000, while an absent
    // or mistyped member leaves `out` as it was.
    bool integer(const Members& m, K k, const std::string& path, int& out, int lo, int hi) {
        int i = 0;
        const json::Read got = json::integer(m[k], i, lo, hi);
        if (got == json::Read::Absent) return false;
        if (got == json::Read::WrongType) {
            error(at(path, k), "expected an integer");
            return false;
        }
        if (got == json::Read::OutOfRange) {
            error(at(path, k), "%d is out of range [%d, %d]", i, lo, hi);
            out = std::clamp(i, lo, hi);
            return true;
        }
        out = i;
        return true;
    }

    bool boolean(const Members& m, K k, const std::string& path, bool& out) {
        const json::Read got = json::boolean(m[k], out);
        if (got == json::Read::WrongType) error(at(path, k), "expected true or false");
        return got == json::Read::Ok;
    }

    bool string(const Members& m, K k, const std::string& path, std::string& out) {
        const json::Read got = json::string(m[k], out);
        if (got == json::Read::WrongType) error(at(path, k), "expected a string");
        return got == json::Read::Ok;
    }

    // An array of exactly n numbers within [lo, hi]; `where` names it in an error line.
    template <class Where>
    bool numbers(const Value& v, const Where& where, float* out, unsigned n, float lo, float hi) {
        // The shape of the whole array is checked before anything is written. Unlike number(), a
        // value out of range is not clamped but refuses the array, and earlier elements may
        // already be in `out`: [10, 200000] with a limit of 100000 writes 10 and then returns
        // false. Callers must use `out` only after true.
        bool ok = v.IsArray() && v.Size() == n;
        for (unsigned i = 0; ok && i < n; ++i) ok = v[i].IsNumber() && std::isfinite(v[i].GetDouble());
        if (!ok) {
            error(where(), "expected an array of %u numbers", n);
            return false;
        }
        for (unsigned i = 0; i < n; ++i) {
            const double d = v[i].GetDouble();
            if (d < lo || d > hi) {
                error(where(), "%g is out of range [%g, %g]", d, double(lo), double(hi));
                return false;
            }
            out[i] = float(d);
        }
        return true;
    }

    bool member(const Members& m, K k, const std::string& path, float* out, unsigned n, float lo, float hi) {
        const Value* v = m[k];
        if (!v) return false;
        // The path is joined inside the lambda, so only an error pays for building the string.
        return numbers(*v, [&] { return at(path, k); }, out, n, lo, hi);
    }

    bool color3(const Members& m, K k, const std::string& path, Color3B& out) {
        float c[3];
        if (!member(m, k, path, c, 3, 0, 255)) return false;
        // Fractions are cut off, so 127.9 becomes 127. The limits of 0 and 255 were checked above,
        // so the casts cannot overflow.
        out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])};
        return true;
    }

    // [r,g,b] or [r,g,b,a].
    bool color4(const Members& m, K k, const std::string& path, Color4B& out) {
        const Value* v = m[k];
        if (!v) return false;
        // Anything but an array of three is held to four numbers, so the error line asks for four.
        // With [10, 20, 30] the alpha keeps the 255 that `c` starts with.
        const unsigned n = v->IsArray() && v->Size() == 3 ? 3 : 4;
        float c[4] = {0, 0, 0, 255};
        if (!numbers(*v, [&] { return at(path, k); }, c, n, 0, 255)) return false;
        out = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])};
        return true;
    }

    // Gives the position of the matching option, which callers cast to an enum; each option list
    // must therefore keep the order of its enum. "horizontal" in none, vertical, horizontal, both
    // gives 2. An unknown word is logged and `out` keeps its default.
    bool choice(const Members& m, K k, const std::string& path, std::initializer_list<const char*> options, int& out) {
        std::string s;
        if (!string(m, k, path, s)) return false;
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
        error(at(path, k), "unknown value \"%s\" (expected %s)", s.c_str(), list.c_str());
        return false;
    }

    // An absent or unknown value means PLIST; choice() has already logged the unknown one.
    TextureResType resType(const Members& m, const std::string& path) {
        int r = 0;
        if (choice(m, K::resType, path, {"plist", "local"}, r) && r == 1) return TextureResType::LOCAL;
        return TextureResType::PLIST;
    }

    // Picture name of member k when present and found; an error line when it is missing.
    bool picture(const Members& m, K k, const std::string& path, TextureResType type, std::string& out) {
        // An empty name means no picture and is no error. When the picture is missing, `out` still
        // holds its name, so a caller that looks at the string later has to clear it, as
        // readSlider() does.
        if (!string(m, k, path, out) || out.empty()) return false;
        if (!detail::pictureExists(out, type)) {
            error(at(path, k), "missing picture \"%s\"", out.c_str());
            return false;
        }
        return true;
    }

    // --- widgets ---------------------------------------------------------------------------------

    // `z` gets the widget's order among its siblings.
    Widget* readWidget(const Value& v, const std::string& path, int depth, int& z) {
        // Null drops this widget together with its children, and the parent goes on with the next
        // sibling. Only a value that is no object, an unusable type or a failed create() leads
        // there; other mistakes are logged and the widget is kept.
        if (!v.IsObject()) {
            error(path, "expected a widget object");
            return nullptr;
        }
        const Members m = indexMembers(v);
        const Value* t = m[K::type];
        if (!t) {
            error(path, "missing type");
            return nullptr;
        }
        if (!t->IsString()) {
            error(at(path, K::type), "expected a string");
            return nullptr;
        }
        const std::string_view type(t->GetString(), t->GetStringLength());
        const TypeName* tn = nullptr;
        for (const auto& k : kTypes)
            if (type == k.name) tn = &k;
        if (!tn) {
            error(at(path, K::type), "unknown widget type \"%.*s\"", int(type.size()), type.data());
            return nullptr;
        }
        const Kind kind = tn->kind;
        // Depth 0 marks the root, which may also carry the keys that belong to the whole document.
        warnUnknownKeys(m, path, kind, depth == 0);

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
        // A widget without a name is reported but kept. The second test keeps a name of the wrong
        // type, already logged by string(), from being reported twice.
        if (string(m, K::name, path, name))
            w->setName(name);
        else if (!m[K::name])
            error(path, "missing name");

        // The casts hold because the switch above created the widget from the same kind. A scroll
        // view goes through readPanel() here and gets its own members later, in readScroll().
        switch (kind) {
            case Kind::PANEL: readPanel(m, path, static_cast<Layout*>(w)); break;
            case Kind::SCROLL: readPanel(m, path, static_cast<Layout*>(w)); break;
            case Kind::IMAGE: readImage(m, path, static_cast<ImageView*>(w)); break;
            case Kind::BUTTON: readButton(m, path, static_cast<Button*>(w)); break;
            case Kind::SLIDER: readSlider(m, path, static_cast<Slider*>(w)); break;
            case Kind::BAR: readBar(m, path, static_cast<LoadingBar*>(w)); break;
            case Kind::TEXT: readText(m, path, static_cast<Text*>(w)); break;
            case Kind::WIDGET: break;
        }
        // Must come after the pictures: in an image view, loading one updates the content size and
        // turning scale9 on stops the size from following the picture. Applied last, the file's
        // ignoreSize and size win.
        readCommon(m, path, w);
        z = 0;
        integer(m, K::z, path, z, -100000, 100000);
        // Runs after readCommon(), so the view's own size is already set when the inner size
        // arrives.
        if (kind == Kind::SCROLL) readScroll(m, path, static_cast<ScrollView*>(w));

        if (const Value* ch = m[K::children]) {
            const std::string cpath = at(path, K::children);
            if (!ch->IsArray()) {
                error(cpath, "expected an array of widgets");
            } else if (depth + 1 >= LayoutReader::kMaxDepth) {
                // The root is level 0, so a widget at level kMaxDepth - 1 is kept and loses its
                // children. The limit bounds the recursion, which a deeply nested file could
                // otherwise drive until the stack runs out.
                error(cpath, "widgets nested deeper than %d levels", LayoutReader::kMaxDepth);
            } else {
                // One buffer serves the paths of all siblings: "/children/0", then "/children/1".
                std::string p;
                for (rapidjson::SizeType i = 0; i < ch->Size(); ++i) {
                    p = cpath;
                    p += '/';
                    p += std::to_string(i);
                    // The child's own order. It hides the parameter of the same name, which was
                    // filled in above.
                    int z = 0;
                    if (Widget* c = readWidget((*ch)[i], p, depth + 1, z)) w->addChild(c, z);
                }
            }
        }
        return w;
    }

    // Reports two groups: keys the reader knows but this kind does not use, such as fontSize on a
    // Panel, and names it does not know at all. Both are warnings and do not add to the error
    // count. Names of the second group can hold any characters, so they are escaped.
    void warnUnknownKeys(const Members& m, const std::string& path, Kind kind, bool isRoot) {
        const auto& ok = allowedKeys(kind);
        for (size_t i = 0; i < size_t(K::COUNT); ++i) {
            if (!m.v[i] || ok[i]) continue;
            if (isRoot && (K(i) == K::timelines || K(i) == K::designSize || K(i) == K::version)) continue;
            ENG_LOGW("ui", "%s: %s/%s: unknown property ignored", file_.c_str(), path.c_str(), kKeyNames[i]);
        }
        for (const Value* n : m.unknown)
            ENG_LOGW("ui", "%s: %s/%s: unknown property ignored", file_.c_str(), path.c_str(),
                     escapeKey(n->GetString()).c_str());
    }

    void readCommon(const Members& m, const std::string& path, Widget* w) {
        int tag = 0;
        if (integer(m, K::tag, path, tag, INT32_MIN, INT32_MAX)) w->setTag(tag);
        bool ignore = false;
        // Set before the size, so that a size in the file is applied under the mode the file asks
        // for.
        if (boolean(m, K::ignoreSize, path, ignore)) w->ignoreContentAdaptWithSize(ignore);
        float s[2];
        if (member(m, K::size, path, s, 2, 0, kMaxSize)) w->setContentSize({s[0], s[1]});
        if (member(m, K::anchor, path, s, 2, -10, 10)) w->setAnchorPoint({s[0], s[1]});
        if (member(m, K::position, path, s, 2, -kMaxCoord, kMaxCoord)) w->setPosition(s[0], s[1]);
        // One number scales both axes, and [x, y] scales each by its own. Any other type reaches
        // member(), which logs it.
        if (const Value* sc = m[K::scale]) {
            if (sc->IsNumber()) {
                float k = 1;
                if (number(m, K::scale, path, k, -1000, 1000)) w->setScale(k);
            } else if (member(m, K::scale, path, s, 2, -1000, 1000)) {
                w->setScale(s[0], s[1]);
            }
        }
        float f = 0;
        if (number(m, K::rotation, path, f, -36000, 36000)) w->setRotation(f);
        int op = 255;
        if (integer(m, K::opacity, path, op, 0, 255)) w->setOpacity(uint8_t(op));
        Color3B c;
        if (color3(m, K::color, path, c)) w->setColor(c);
        // One variable serves all the flags below. Each setter runs only when its own member was
        // read, so an absent flag leaves the widget's default alone and never picks up the value
        // before it.
        bool b = true;
        if (boolean(m, K::visible, path, b)) w->setVisible(b);
        if (boolean(m, K::touchEnabled, path, b)) w->setTouchEnabled(b);
        if (boolean(m, K::swallowTouches, path, b)) w->setSwallowTouches(b);
        if (boolean(m, K::enabled, path, b)) w->setEnabled(b);
        if (boolean(m, K::bright, path, b)) w->setBright(b);
    }

    // Malformed insets are logged and give a default Rect. Callers test for the member first,
    // because otherwise a layout without insets would overwrite those of the widget.
    Rect insets(const Members& m, K k, const std::string& path) {
        float r[4];
        if (member(m, k, path, r, 4, 0, kMaxSize)) return Rect(r[0], r[1], r[2], r[3]);
        return {};
    }

    void readPanel(const Members& m, const std::string& path, Layout* l) {
        Color3B c;
        // Only a readable backgroundColor switches the type to SOLID; backgroundOpacity on its own
        // does not.
        if (color3(m, K::backgroundColor, path, c)) {
            l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            l->setBackGroundColor(c);
        }
        int op = 255;
        if (integer(m, K::backgroundOpacity, path, op, 0, 255)) l->setBackGroundColorOpacity(uint8_t(op));
        const TextureResType rt = resType(m, path);
        std::string pic;
        if (picture(m, K::backgroundImage, path, rt, pic)) (void)l->setBackGroundImage(pic, rt);
        bool b = false;
        if (boolean(m, K::backgroundScale9, path, b)) l->setBackGroundImageScale9Enabled(b);
        if (m[K::backgroundCapInsets]) l->setBackGroundImageCapInsets(insets(m, K::backgroundCapInsets, path));
        if (boolean(m, K::clipping, path, b)) l->setClippingEnabled(b);
    }

    void readScroll(const Members& m, const std::string& path, ScrollView* s) {
        int d = 1;
        // The words stand in the order of ScrollView::Direction, since the index is cast to it.
        if (choice(m, K::direction, path, {"none", "vertical", "horizontal", "both"}, d))
            s->setDirection(ScrollView::Direction(d));
        float sz[2];
        if (member(m, K::innerSize, path, sz, 2, 0, kMaxSize)) s->setInnerContainerSize({sz[0], sz[1]});
        bool b = false;
        if (boolean(m, K::bounce, path, b)) s->setBounceEnabled(b);
        if (boolean(m, K::inertia, path, b)) s->setInertiaScrollEnabled(b);
    }

    void readImage(const Members& m, const std::string& path, ImageView* img) {
        // The first test below reads the name without string(), so a value of the wrong type is
        // logged once, by picture() in the second branch.
        const TextureResType rt = resType(m, path);
        std::string pic;
        // A frame of a known sheet that is not resident yet waits in the image view for its sheet.
        if (rt == TextureResType::PLIST && json::string(m[K::image], pic) == json::Read::Ok &&
            SpriteFrameCache::getInstance()->isFrameAbsent(pic))
            (void)img->loadTexture(pic, rt);
        else if (picture(m, K::image, path, rt, pic))
            (void)img->loadTexture(pic, rt);
        bool b = false;
        if (boolean(m, K::scale9, path, b)) img->setScale9Enabled(b);
        if (m[K::capInsets]) img->setCapInsets(insets(m, K::capInsets, path));
        if (boolean(m, K::flipX, path, b)) img->setFlippedX(b);
        if (boolean(m, K::flipY, path, b)) img->setFlippedY(b);
    }

    void readButton(const Members& m, const std::string& path, Button* btn) {
        // One resType covers all three pictures. A missing one is logged and skipped while the
        // others still load.
        const TextureResType rt = resType(m, path);
        std::string pic;
        if (picture(m, K::normal, path, rt, pic)) (void)btn->loadTextureNormal(pic, rt);
        if (picture(m, K::pressed, path, rt, pic)) (void)btn->loadTexturePressed(pic, rt);
        if (picture(m, K::disabled, path, rt, pic)) (void)btn->loadTextureDisabled(pic, rt);
        bool b = false;
        if (boolean(m, K::scale9, path, b)) btn->setScale9Enabled(b);
        if (m[K::capInsets]) btn->setCapInsets(insets(m, K::capInsets, path));
        if (boolean(m, K::pressedAction, path, b)) btn->setPressedActionEnabled(b);
        float f = 0;
        if (number(m, K::zoomScale, path, f, -1, 10)) btn->setZoomScale(f);
        std::string s;
        if (string(m, K::titleFont, path, s)) btn->setTitleFontName(s);
        if (number(m, K::titleFontSize, path, f, 1, 512)) btn->setTitleFontSize(f);
        Color3B c;
        if (color3(m, K::titleColor, path, c)) btn->setTitleColor(c);
        if (string(m, K::title, path, s)) btn->setTitleText(s);
    }

    void readSlider(const Members& m, const std::string& path, Slider* sl) {
        const TextureResType rt = resType(m, path);
        std::string pic;
        if (picture(m, K::bar, path, rt, pic)) (void)sl->loadBarTexture(pic, rt);
        if (picture(m, K::progressBar, path, rt, pic)) (void)sl->loadProgressBarTexture(pic, rt);
        // All three balls go into one call, so a name that picture() refused is cleared first and
        // passed as empty. One good name is enough to make the call.
        std::string n, p, d;
        if (!picture(m, K::ballNormal, path, rt, n)) n.clear();
        if (!picture(m, K::ballPressed, path, rt, p)) p.clear();
        if (!picture(m, K::ballDisabled, path, rt, d)) d.clear();
        if (!n.empty() || !p.empty() || !d.empty()) (void)sl->loadSlidBallTextures(n, p, d, rt);
        int i = 100;
        // The maximum goes first, so that a percent of 150 with a maxPercent of 200 arrives when
        // the new maximum already applies.
        if (integer(m, K::maxPercent, path, i, 1, 1000000)) sl->setMaxPercent(i);
        if (integer(m, K::percent, path, i, 0, 1000000)) sl->setPercent(i);
    }

    void readBar(const Members& m, const std::string& path, LoadingBar* bar) {
        const TextureResType rt = resType(m, path);
        std::string pic;
        if (picture(m, K::image, path, rt, pic)) (void)bar->loadTexture(pic, rt);
        int d = 0;
        if (choice(m, K::direction, path, {"left", "right"}, d)) bar->setDirection(LoadingBar::Direction(d));
        float f = 0;
        // A fraction from 0 to 100 is accepted here, unlike the slider's whole number with its
        // adjustable maximum.
        if (number(m, K::percent, path, f, 0, 100)) bar->setPercent(f);
    }

    void readText(const Members& m, const std::string& path, Text* t) {
        // Style first with no text, so the label is drawn once, when the text arrives.
        std::string s;
        if (string(m, K::font, path, s)) t->setFontName(s);
        float f = 0;
        if (number(m, K::fontSize, path, f, 1, 512)) t->setFontSize(f);
        Color4B c;
        if (color4(m, K::textColor, path, c)) t->setTextColor(c);
        int outline = 0;
        Color4B oc{0, 0, 0, 255};
        // Either member turns the outline on. A size of 3 alone gives opaque black, three wide; a
        // colour with no size, or with size 0, gives a width of 1. The size is tested first below
        // so that it is read even when a colour is present.
        const bool hasColor = color4(m, K::outlineColor, path, oc);
        if (integer(m, K::outlineSize, path, outline, 0, 16) || hasColor)
            t->enableOutline(oc, hasColor && !outline ? 1 : outline);
        int a = 0;
        if (choice(m, K::hAlign, path, {"left", "center", "right"}, a)) t->setTextHorizontalAlignment(TextHAlignment(a));
        if (choice(m, K::vAlign, path, {"top", "center", "bottom"}, a)) t->setTextVerticalAlignment(TextVAlignment(a));
        float sz[2];
        if (member(m, K::areaSize, path, sz, 2, 0, kMaxSize)) t->setTextAreaSize({sz[0], sz[1]});
        if (string(m, K::text, path, s)) t->setString(s);
    }

    // --- timelines -------------------------------------------------------------------------------

    std::vector<Timeline*> readTimelines(const Value& doc, Widget* root) {
        // Faults are contained at the level where they occur: a bad key frame, track or timeline
        // is left out and the rest is read. A timeline whose tracks are missing or all refused is
        // still created, without any.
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
            const Members m = indexMembers(t);
            std::string name;
            // An empty name skips the timeline without a log line; a name of the wrong type was
            // logged by string().
            if (!string(m, K::name, path, name) || name.empty()) {
                if (!m[K::name]) error(path, "missing name");
                continue;
            }
            bool dup = false;
            // Timelines are played by name, so names must be unique within a layout; the first one
            // is kept.
            for (Timeline* o : out) dup = dup || o->getName() == name;
            if (dup) {
                error(at(path, K::name), "a second timeline named \"%s\" is ignored", name.c_str());
                continue;
            }
            bool loop = false;
            boolean(m, K::loop, path, loop);
            std::vector<TimelineTrack> tracks;
            const Value* tr = m[K::tracks];
            if (!tr) {
                error(path, "missing tracks");
            } else if (!tr->IsArray()) {
                error(at(path, K::tracks), "expected an array of tracks");
            } else {
                for (rapidjson::SizeType j = 0; j < tr->Size(); ++j) {
                    TimelineTrack track;
                    if (readTrack((*tr)[j], path + "/tracks/" + std::to_string(j), root, track))
                        tracks.push_back(std::move(track));
                }
            }
            out.push_back(Timeline::create(name, std::move(tracks), loop));
        }
        return out;
    }

    // Fills `track` and returns true when at least one key frame is usable. The widget is looked
    // up now so that a wrong name shows at load time, but the track stores only the name.
    bool readTrack(const Value& v, const std::string& path, Widget* root, TimelineTrack& track) {
        if (!v.IsObject()) {
            error(path, "expected a track object");
            return false;
        }
        const Members m = indexMembers(v);
        if (!string(m, K::widget, path, track.widget)) {
            if (!m[K::widget]) error(path, "missing widget");
            return false;
        }
        if (!Helper::seekWidgetByName(root, track.widget)) {
            error(at(path, K::widget), "no widget named \"%s\"", track.widget.c_str());
            return false;
        }
        int prop = 0;
        // The words stand in the order of TimelineProperty, since the index is cast to it.
        if (!choice(m, K::property, path, {"position", "scale", "rotation", "opacity", "visible"}, prop)) {
            if (!m[K::property]) error(path, "missing property");
            return false;
        }
        track.property = TimelineProperty(prop);
        boolean(m, K::relative, path, track.relative);
        const Value* keys = m[K::keys];
        if (!keys || !keys->IsArray() || keys->Empty()) {
            error(at(path, K::keys), "expected an array of at least one key frame");
            return false;
        }
        // Lies below 0, the smallest time readKey() lets through, so the first key frame never
        // counts as out of order.
        float last = -1;
        for (rapidjson::SizeType k = 0; k < keys->Size(); ++k) {
            const std::string kp = path + "/keys/" + std::to_string(k);
            TimelineKey key;
            if (!readKey((*keys)[k], kp, track.property, key)) continue;
            // A key frame out of order is logged but kept. `last` stays at the highest time so
            // far: 0, 2, 1, 1.5 gives two errors. Equal times are accepted.
            if (key.time < last) error(kp + "/time", "key frames out of time order (sorted)");
            last = std::max(last, key.time);
            track.keys.push_back(key);
        }
        return !track.keys.empty();
    }

    // The property decides which shape the value must have, and each shape is stored as a pair. A
    // key frame without a readable time or value is refused; a time of -1 is logged and becomes 0.
    bool readKey(const Value& v, const std::string& path, TimelineProperty prop, TimelineKey& key) {
        if (!v.IsObject()) {
            error(path, "expected a key frame object");
            return false;
        }
        const Members m = indexMembers(v);
        if (!number(m, K::time, path, key.time, 0, 3600)) {
            if (!m[K::time]) error(path, "missing time");
            return false;
        }
        const Value* val = m[K::value];
        if (!val) {
            error(path, "missing value");
            return false;
        }
        float xy[2];
        switch (prop) {
            case TimelineProperty::POSITION:
                if (!member(m, K::value, path, xy, 2, -kMaxCoord, kMaxCoord)) return false;
                key.value = {xy[0], xy[1]};
                break;
            case TimelineProperty::SCALE:
                if (val->IsNumber()) {
                    float s = 1;
                    if (!number(m, K::value, path, s, -1000, 1000)) return false;
                    // A single number scales both axes, as it does for a widget's scale.
                    key.value = {s, s};
                } else {
                    if (!member(m, K::value, path, xy, 2, -1000, 1000)) return false;
                    key.value = {xy[0], xy[1]};
                }
                break;
            case TimelineProperty::ROTATION:
            case TimelineProperty::OPACITY: {
                float f = 0;
                const bool opacity = prop == TimelineProperty::OPACITY;
                // number() clamps, so an opacity of 300 is logged and becomes 255, whereas a
                // position out of range refuses the key frame. The second component stays unused
                // at 0.
                if (!number(m, K::value, path, f, opacity ? 0 : -36000, opacity ? 255 : 36000)) return false;
                key.value = {f, 0};
                break;
            }
            case TimelineProperty::VISIBLE: {
                bool b = false;
                if (!boolean(m, K::value, path, b)) return false;
                // The flag becomes 1 or 0, so that it fits the same numeric pair as the other
                // properties.
                key.value = {b ? 1.f : 0.f, 0};
                break;
            }
        }
        std::string ease;
        if (string(m, K::ease, path, ease)) {
            // An unknown ease is logged, but the key frame is still used.
            if (!tween::easeFromName(ease, key.ease)) error(at(path, K::ease), "unknown ease \"%s\"", ease.c_str());
        }
        // Optional: when it is absent, the key keeps the default it was created with.
        number(m, K::easeParam, path, key.easeParam, -100, 100);
        return true;
    }

private:
    // Refers to the caller's string, which must outlive the Reader; a temporary must not be passed
    // to the constructor.
    const std::string& file_;
    unsigned errors_ = 0;
};

}  // namespace

// Created on the first call and shared by all callers, so the error count it holds belongs to the
// latest load only.
LayoutReader* LayoutReader::getInstance() {
    static LayoutReader reader;
    return &reader;
}

// The view handed on points into `data`, which lives until the call returns. `file` is also the
// name under which the timelines are registered, so they have to be played with the same string.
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
    std::string error;
    if (!json::parse(doc, json, error)) {
        r.error("/", "does not parse (%s)", error.c_str());
        errors_ = r.errors();
        return nullptr;
    }
    if (!doc.IsObject()) {
        r.error("/", "the root is not a widget object");
        errors_ = r.errors();
        return nullptr;
    }
    int z = 0;  // a root has no siblings
    // The empty path is the JSON pointer of the root; children append "/children/0" and so on.
    Widget* root = r.readWidget(doc, "", 0, z);
    if (root) {
        std::vector<Timeline*> timelines = r.readTimelines(doc, root);
        // The layout is registered even when it has no timelines.
        TimelineManager::getInstance()->registerLayout(file, root, std::move(timelines));
    }
    // Read last, so that timeline errors are counted too. A root can be returned together with a
    // count above zero.
    errors_ = r.errors();
    return root;
}

}  // namespace eng::ui
