// Feeds arbitrary bytes as the desktop host's answers file: it is read into answers or refused with
// error lines, never a crash; an accepted file gives no error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Orb/OrbJniDesktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    OrbJniDesktop::Answers answers =
        OrbJniDesktop::parseAnswers(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    for (const std::string& e : errors)
        if (e.empty()) std::abort();
    (void)answers;
    return 0;
}
