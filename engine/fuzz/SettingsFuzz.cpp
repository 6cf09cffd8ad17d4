// Reads arbitrary bytes as a settings file. Accepted input must survive a write/read round trip.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eng/Log.h"
#include "storage/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogLevel(eng::LogPriority::Error);
        return true;
    }();
    (void)quiet;
    eng::settings::Map values;
    std::string error;
    if (!eng::settings::parse(std::string_view(reinterpret_cast<const char*>(data), size), values, error)) return 0;
    std::string text = eng::settings::write(values);
    eng::settings::Map again;
    if (!eng::settings::parse(text, again, error) || again != values) std::abort();
    return 0;
}
