#include "eng/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "eng/Director.h"

namespace eng::trace {
namespace {

// Never destroyed: events may be emitted from destructors that run at exit.
Sink& sink() {
    static Sink* s = new Sink();
    return *s;
}
StateProvider& provider() {
    static StateProvider* p = new StateProvider();
    return *p;
}

void appendDouble(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendValue(std::string& out, const Value& v) {
    switch (v.index()) {
        case 0: out += "null"; break;
        case 1: out += std::get<bool>(v) ? "true" : "false"; break;
        case 2: out += std::to_string(std::get<int64_t>(v)); break;
        case 3: appendDouble(out, std::get<double>(v)); break;
        case 4: out += quote(std::get<std::string>(v)); break;
        case 5: out += std::get<Raw>(v).json; break;
    }
}

}  // namespace

void setSink(Sink s) { sink() = std::move(s); }

bool enabled() { return static_cast<bool>(sink()); }

void emit(std::string_view ev, std::initializer_list<Field> fields) {
    if (!sink()) return;
    Director* d = Director::getInstance();
    std::string line;
    line.reserve(64);
    line += "{\"f\":";
    line += std::to_string(d->getTotalFrames());
    char t[40];
    std::snprintf(t, sizeof t, "%.3f", d->getTotalTime());
    line += ",\"t\":";
    line += t;
    line += ",\"ev\":";
    line += quote(ev);
    for (const Field& f : fields) {
        line += ',';
        line += quote(f.key);
        line += ':';
        appendValue(line, f.value);
    }
    line += '}';
    // Copy the sink: it may replace itself while handling the line.
    Sink s = sink();
    s(line);
}

void setStateProvider(StateProvider p) { provider() = std::move(p); }

std::string collectState() { return provider() ? provider()() : std::string(); }

std::string quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
            continue;
        }
        size_t n = utf8Length(s, i);
        if (n == 0) {
            out += "\\ufffd";  // a stray byte would make the whole line invalid JSON
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
    return out;
}

std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    out += ']';
    return out;
}

}  // namespace eng::trace
