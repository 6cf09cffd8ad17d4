// Feeds arbitrary bytes to the script parser: it must never crash, and every error names a real line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    runner::ScriptError error;
    auto commands = runner::parseScript(text, error);
    if (!commands) {
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        if (error.line < 1 || size_t(error.line) > lines || error.message.empty()) std::abort();
    }
    return 0;
}
