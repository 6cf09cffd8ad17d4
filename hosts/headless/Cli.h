// The molaroo command line:
//   molaroo [--headless] [--renderer gl|null] [--size WxH] [--script FILE] [--trace FILE]
//           [--data DIR] [--host FILE] [--seed N] [--frames N] [--assets DIR] [--outlines]
// Exit codes: 0 the run ended normally, 1 the program could not start (or the asset tree is missing or
// empty, or the trace could not be written whole), 2 bad arguments, a bad --host
// file or a bad script (with "script:LINE: message" on stderr).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"

namespace runner {

struct CliOptions {
    bool headless = false;
    bool nullRenderer = false;
    int width = 720, height = 1280;
    bool sizeGiven = false;
    bool outlines = false;  // draw trigger zones and hit rectangles over the screen
    std::string script, trace, data, host, assets;
    uint64_t seed = 1;
    int64_t frames = -1;
};

// Parses the arguments after the program name. nullopt with `error` on a bad one; `help` is set for
// --help (and the options are not used).
std::optional<CliOptions> parseCli(const std::vector<std::string>& args, std::string& error, bool& help);
const char* cliUsage();

struct CliEnv {
    AppFactory makeApp;
    std::string defaultAssets;  // used when --assets is not given
};

// Runs the whole program; messages go to stderr. Returns the exit code.
int runCli(const std::vector<std::string>& args, const CliEnv& env);

// A whole small file (scripts, host answers); nullopt when missing, unreadable or over the limit.
std::optional<std::string> readSmallFile(const std::string& path, size_t maxSize, std::string& error);

}  // namespace runner
