#include "eng/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/HeldLog.h"

namespace eng {
namespace {

LogSink& sink() {
    // Never destroyed: destructors that run at exit may still log.
    static LogSink* s = new LogSink();
    return *s;
}
LogPriority gLevel = LogPriority::Info;
// A sink that logs must not recurse into itself.
thread_local bool gInSink = false;
// Where lines of this thread are held instead of written (a background job's thread).
thread_local std::vector<detail::HeldLogLine>* gHeld = nullptr;

char letter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return 'V';
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warn: return 'W';
        case LogPriority::Error: return 'E';
    }
    return '?';
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

void emitLine(LogPriority prio, const char* tag, const std::string& raw) {
    if (!tag) tag = "";
    if (gHeld) {
        // Escaped when written, on the main thread.
        gHeld->push_back({prio, tag, raw});
        return;
    }
    // Messages carry names and answers from files and hosts: one line each, whatever they hold.
    const std::string msg = printable(raw);
    if (prio >= gLevel) std::fprintf(stderr, "%c/%s: %s\n", letter(prio), tag, msg.c_str());
    if ((prio >= gLevel || prio >= LogPriority::Warn) && sink() && !gInSink) {
        gInSink = true;
        sink()(prio, tag, msg);
        gInSink = false;
    }
}

}  // namespace

std::string printable(std::string_view text) {
    auto needsEscape = [&](size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        return isControl(c) ||
               (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                static_cast<unsigned char>(text[i + 1]) <= 0x9f);
    };
    size_t i = 0;
    while (i < text.size() && !needsEscape(i)) ++i;
    if (i == text.size()) return std::string(text);
    std::string out(text.substr(0, i));
    char hex[16];
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(i)) {
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == 0xc2) {
            std::snprintf(hex, sizeof hex, "\\xc2\\x%02x", static_cast<unsigned char>(text[i + 1]));
            out += hex;
            ++i;
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

void logMessage(LogPriority prio, const char* tag, const char* fmt, ...) {
    if (!fmt) return;
    if (prio < gLevel && prio < LogPriority::Warn) return;
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string msg;
    if (n < 0) {
        msg = fmt;
    } else if (size_t(n) < sizeof small) {
        msg.assign(small, size_t(n));
    } else {
        msg.resize(size_t(n) + 1);
        std::vsnprintf(msg.data(), msg.size(), fmt, copy);
        msg.resize(size_t(n));
    }
    va_end(copy);
    emitLine(prio, tag, msg);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

namespace detail {
void holdLogLines(std::vector<HeldLogLine>* into) { gHeld = into; }
void writeHeldLogLines(const std::vector<HeldLogLine>& lines) {
    for (const HeldLogLine& l : lines) emitLine(l.prio, l.tag.c_str(), l.msg);
}
}  // namespace detail

void setLogLevel(LogPriority minimum) { gLevel = minimum; }

void logAssert(const char* file, const char* func, int line) {
    // The source is named as a module path: the build passes __FILE__ relative to the repository,
    // and the extension is dropped here ("Classes/GUI/Form", not ".../Classes/GUI/Form.cpp").
    std::string_view source = file ? file : "?";
    size_t dot = source.rfind('.');
    size_t slash = source.rfind('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) source = source.substr(0, dot);
    logMessage(LogPriority::Error, "assert", "%.*s function:%s line:%d", static_cast<int>(source.size()),
               source.data(), func ? func : "?", line);
}

}  // namespace eng
