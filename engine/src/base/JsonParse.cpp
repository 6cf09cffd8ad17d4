/*
 * Parses JSON text into a rapidjson document under a nesting limit. parse() chooses the reader
 * flags, run() drives a reader from inside Document::Populate, and DepthLimit stands between the
 * two, handing events on until one opens too deep. After a failure the document is null and the
 * error text gives the offset and the reason.
 */
#include "eng/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace eng::json {

namespace {

// Passes every event on to the document and stops the parse at the first array or object that opens
// deeper than the limit.
struct DepthLimit {
    rapidjson::Document& doc;
    unsigned max;
    unsigned depth = 0;
    bool tooDeep = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool open() {
        // With max 2, "[[1]]" passes, but the third bracket of "[[[1]]]" raises depth to 3.
        // Returning false makes the reader stop with a generic termination error, so tooDeep
        // records the real reason for parse().
        if (++depth <= max) return true;
        tooDeep = true;
        return false;
    }
    bool StartObject() { return open() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return open() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        return doc.EndArray(n);
    }
};

template <unsigned Flags>
rapidjson::ParseResult run(rapidjson::Document& doc, std::string_view text, DepthLimit& limit) {
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&) {
        rapidjson::MemoryStream in(text.data(), text.size());
        rapidjson::Reader reader;
        // The iterative mode keeps open levels on the reader's heap stack, so nesting does not use
        // up the call stack.
        result = reader.Parse<Flags | rapidjson::kParseIterativeFlag>(in, limit);
        // Populate takes over the finished root value only on true, so a half-built tree never
        // becomes the document.
        return !result.IsError();
    };
    doc.Populate(generate);
    return result;
}

}  // namespace

bool parse(rapidjson::Document& doc, std::string_view text, std::string& error, Utf8 utf8, unsigned maxDepth) {
    doc.SetNull();
    DepthLimit limit{doc, maxDepth};
    const rapidjson::ParseResult result = utf8 == Utf8::Validate
                                              ? run<rapidjson::kParseValidateEncodingFlag>(doc, text, limit)
                                              : run<rapidjson::kParseDefaultFlags>(doc, text, limit);
    if (!result.IsError()) return true;
    doc.SetNull();
    // Written only on failure; after a success `error` still holds whatever the caller had in it.
    error = "offset " + std::to_string(result.Offset()) + ": ";
    if (limit.tooDeep) {
        error += "nested deeper than " + std::to_string(maxDepth) + " levels";
    } else {
        error += rapidjson::GetParseError_En(result.Code());
    }
    return false;
}

}  // namespace eng::json
