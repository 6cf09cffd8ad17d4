// Logging with priority and tag to stderr and to an optional sink (the trace).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

void logMessage(LogPriority prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Receives every line (after formatting). One sink at a time; an empty function removes it.
using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view msg)>;
void setLogSink(LogSink sink);
// Lines below this priority are dropped from stderr (the sink still sees Warn and above). Default: Info.
void setLogLevel(LogPriority minimum);

// The text with every control character (C0, DEL and the C1 range as UTF-8) written as a visible
// escape ("\n", "\x1b", "\xc2\x9b"), so text from outside can neither split a line nor drive a
// terminal. Every log line goes through it.
std::string printable(std::string_view text);

// Writes the assertion line "file function:func line:N" at error priority and goes on.
void logAssert(const char* file, const char* func, int line);

}  // namespace eng

#define ENG_LOGD(tag, ...) ::eng::logMessage(::eng::LogPriority::Debug, tag, __VA_ARGS__)
#define ENG_LOGI(tag, ...) ::eng::logMessage(::eng::LogPriority::Info, tag, __VA_ARGS__)
#define ENG_LOGW(tag, ...) ::eng::logMessage(::eng::LogPriority::Warn, tag, __VA_ARGS__)
#define ENG_LOGE(tag, ...) ::eng::logMessage(::eng::LogPriority::Error, tag, __VA_ARGS__)
// For a failed asset lookup or object creation: one assertion line, execution continues.
#define ENG_ASSERT_LINE() ::eng::logAssert(__FILE__, __func__, __LINE__)
// Programmer errors only, debug builds only. Never for bad data from files.
#ifndef NDEBUG
#include <cassert>
#define ENG_DEBUG_ASSERT(cond) assert(cond)
#else
#define ENG_DEBUG_ASSERT(cond) ((void)0)
#endif
