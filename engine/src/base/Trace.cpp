#include "eng/Trace.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Utf8.h"
#include "eng/Director.h"
#include "eng/NumberText.h"

namespace eng::trace {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Never destroyed: events may be emitted from destructors that run at exit.
Sink& sink() {
    static Sink* s = new Sink();
    return *s;
}
StateProvider& provider() {
    static StateProvider* p = new StateProvider();
    return *p;
}
OutlineProvider& outlineProvider() {
    static OutlineProvider* p = new OutlineProvider();
    return *p;
}

// Strings go out as valid UTF-8 (a stray byte would make the whole line invalid JSON); the writer
// escapes quotes, backslashes and control characters.
void writeString(JsonWriter& w, std::string_view s) {
    if (utf8::isValid(s)) {
        w.String(s.data(), rapidjson::SizeType(s.size()));
    } else {
        std::string fixed = utf8::repaired(s);
        w.String(fixed.data(), rapidjson::SizeType(fixed.size()));
    }
}

// The shortest text that reads back to v; JSON has no NaN or infinity, so those are null.
void writeDouble(JsonWriter& w, double v) {
    if (!std::isfinite(v)) {
        w.Null();
        return;
    }
    const std::string text = shortestDecimal(v);
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

void writeValue(JsonWriter& w, const Value& v) {
    switch (v.index()) {
        case 0: w.Null(); break;
        case 1: w.Bool(std::get<bool>(v)); break;
        case 2: w.Int64(std::get<int64_t>(v)); break;
        case 3: writeDouble(w, std::get<double>(v)); break;
        case 4: writeString(w, std::get<std::string>(v)); break;
        case 5: {
            const std::string& json = std::get<Raw>(v).json;
            w.RawValue(json.data(), json.size(), rapidjson::kObjectType);
            break;
        }
    }
}

// Copies the members of one JSON object into an open object of the writer: numbers keep their text,
// strings are written again (escaped by the writer).
struct MemberCopy : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberCopy> {
    explicit MemberCopy(JsonWriter& writer) : w(writer) {}
    JsonWriter& w;
    int depth = 0;
    bool Null() { return w.Null(); }
    bool Bool(bool b) { return w.Bool(b); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return w.RawValue(s, n, rapidjson::kNumberType); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return w.String(s, n); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return w.Key(s, n); }
    bool StartObject() { return depth++ == 0 || w.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return --depth == 0 || w.EndObject(n); }
    bool StartArray() { return w.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return w.EndArray(n); }
};

void copyMembers(JsonWriter& w, std::string_view object) {
    constexpr unsigned kFlags =
        rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    // Checked first, so a broken text never leaves the line half written.
    {
        rapidjson::Reader check;
        rapidjson::BaseReaderHandler<> ignore;
        rapidjson::MemoryStream in(object.data(), object.size());
        if (!check.Parse<kFlags>(in, ignore) || object.find_first_not_of(" \t\r\n") == std::string_view::npos ||
            object[object.find_first_not_of(" \t\r\n")] != '{')
            return;
    }
    rapidjson::Reader reader;
    MemberCopy copy(w);
    rapidjson::MemoryStream in(object.data(), object.size());
    reader.Parse<kFlags>(in, copy);
}

}  // namespace

void setSink(Sink s) { sink() = std::move(s); }

bool enabled() { return static_cast<bool>(sink()); }

void emit(std::string_view ev, std::initializer_list<Field> fields) { emit(ev, {}, fields); }

void emit(std::string_view ev, std::string_view object, std::initializer_list<Field> fields) {
    if (!sink()) return;
    Director* d = Director::getInstance();
    rapidjson::StringBuffer buf;
    JsonWriter w(buf);
    w.StartObject();
    w.Key("f");
    w.Uint64(d->getTotalFrames());
    char t[40];
    int n = std::snprintf(t, sizeof t, "%.3f", d->getTotalTime());
    w.Key("t");
    w.RawValue(t, size_t(n > 0 ? n : 0), rapidjson::kNumberType);
    w.Key("ev");
    writeString(w, ev);
    if (!object.empty()) copyMembers(w, object);
    for (const Field& f : fields) {
        writeString(w, f.key);
        writeValue(w, f.value);
    }
    w.EndObject();
    std::string line(buf.GetString(), buf.GetSize());
    // Copy the sink: it may replace itself while handling the line.
    Sink s = sink();
    s(line);
}

void setStateProvider(StateProvider p) { provider() = std::move(p); }

std::string collectState() { return provider() ? provider()() : std::string(); }

void setOutlineProvider(OutlineProvider p) { outlineProvider() = std::move(p); }

std::vector<Outline> collectOutlines() { return outlineProvider() ? outlineProvider()() : std::vector<Outline>(); }

std::string quote(std::string_view s) {
    rapidjson::StringBuffer buf;
    JsonWriter w(buf);
    writeString(w, s);
    return std::string(buf.GetString(), buf.GetSize());
}

std::string array(const std::vector<std::string>& items) {
    rapidjson::StringBuffer buf;
    JsonWriter w(buf);
    w.StartArray();
    for (const std::string& item : items) w.RawValue(item.data(), item.size(), rapidjson::kObjectType);
    w.EndArray();
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace eng::trace
