/*
 * Turns the command line into one complete run of the game and its exit code. Everything that can
 * be refused up front (options, host answers, a script file, the asset tree) is read and checked
 * before a harness exists, so bad input ends the run without starting the engine. What passes is
 * copied into the harness's options; the harness then boots, plays the script or runs freely, and
 * is finished with the code to report. Parsers here return nothing on failure and leave the reason
 * in a shared error string, which runCli prints.
 */
#include "Cli.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Script.h"
#include "eng/Log.h"

namespace runner {
namespace {

// Comes to 4,194,304 bytes, applied separately to the host answers and to the script.
constexpr size_t kMaxInputFile = 4u << 20;

// Accepts a number only if it fills the whole text. On trailing text `out` may already hold the
// leading digits, so callers use it only after true.
template <class T>
bool parseInt(const std::string& s, T& out) {
    // from_chars skips no spaces, takes no plus sign and reports overflow as an error. For "12px"
    // it reads 12 and leaves p at the "p", which the end test below refuses.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

}  // namespace

const char* cliUsage() {
    return "usage: molaroo [--headless] [--renderer gl|null] [--size WxH] [--script FILE] [--trace FILE]\n"
           "               [--data DIR] [--host FILE] [--seed N] [--frames N] [--assets DIR] [--outlines]\n";
}

// Walks the arguments once, left to right, and stops at the first bad one. An option given twice
// keeps its last value.
std::optional<CliOptions> parseCli(const std::vector<std::string>& args, std::string& error, bool& help) {
    CliOptions o;
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--name=value" at the first equals sign, so "--trace=a=b.txt" gives "--trace" and
        // "a=b.txt". Arguments without the leading dashes stay whole.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Takes the inline value if there was one, otherwise the next argument, whatever it looks
        // like. Stepping i here keeps the loop from reading that value as an option.
        auto needValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
            // Arguments after this one are not looked at, but a bad one before it has already been
            // refused.
            return o;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--outlines") {
            o.outlines = true;
        } else if (arg == "--renderer") {
            if (!needValue()) return std::nullopt;
            if (value == "gl") o.nullRenderer = false;
            else if (value == "null") o.nullRenderer = true;
            else {
                error = "--renderer takes gl or null, not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!needValue()) return std::nullopt;
            size_t x = value.find('x');
            int w = 0, h = 0;
            // "720x1280" splits at index 3 into 720 and 1280. "720x" fails on the empty height and
            // "720x1280x2" on the text left after 1280.
            if (x == std::string::npos || !parseInt(value.substr(0, x), w) || !parseInt(value.substr(x + 1), h) ||
                w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--size takes WxH in pixels (1 to 16384), not '" + value + "'";
                return std::nullopt;
            }
            o.width = w, o.height = h, o.sizeGiven = true;
        } else if (arg == "--seed") {
            if (!needValue()) return std::nullopt;
            // The seed is unsigned, so a minus sign fails the parse instead of wrapping round.
            if (!parseInt(value, o.seed)) {
                error = "--seed takes a whole number, not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!needValue()) return std::nullopt;
            // Negative counts are refused because the default of -1 stands for no limit; 0 is
            // valid and ends the run before its first frame.
            if (!parseInt(value, o.frames) || o.frames < 0) {
                error = "--frames takes a frame count (0 or more), not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "--script" || arg == "--trace" || arg == "--data" || arg == "--host" ||
                   arg == "--assets") {
            if (!needValue()) return std::nullopt;
            // An empty string means "not given" in runCli, so "--data=" would otherwise be dropped
            // without a word.
            if (value.empty()) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            // The last branch can only be --assets, since the condition above admits just these
            // five names. A new option of this kind must be added in both places.
            std::string& slot = arg == "--script" ? o.script
                                : arg == "--trace" ? o.trace
                                : arg == "--data"  ? o.data
                                : arg == "--host"  ? o.host
                                                   : o.assets;
            slot = value;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

// Reads in chunks of 64 KiB and checks the limit after each, so an oversized file is given up at
// most one chunk past it.
std::optional<std::string> readSmallFile(const std::string& path, size_t maxSize, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    // The last, short read fails the stream but still delivers bytes, hence the gcount test. A
    // file of 100,000 bytes gives 65,536, then 34,464, then nothing.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > maxSize) {
            error = path + " is larger than " + std::to_string(maxSize) + " bytes";
            return std::nullopt;
        }
    }
    // Reaching the end also stops the loop; only bad() tells a real read error from it.
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return text;
}

// Every line below may quote names from the command line, a script or a file: they are written with
// their control characters escaped (eng::printable), as log lines are.
int runCli(const std::vector<std::string>& args, const CliEnv& env) {
    std::string error;
    bool help = false;
    std::optional<CliOptions> cli = parseCli(args, error, help);
    // Tested before the options, because parseCli returns a usable-looking set for --help too.
    if (help) {
        std::fputs(cliUsage(), stdout);
        return 0;
    }
    if (!cli) {
        std::fprintf(stderr, "molaroo: %s\n%s", eng::printable(error).c_str(), cliUsage());
        return 2;
    }

    Options options;
    if (!cli->host.empty()) {
        auto text = readSmallFile(cli->host, kMaxInputFile, error);
        if (!text) {
            std::fprintf(stderr, "host: %s\n", eng::printable(error).c_str());
            return 2;
        }
        std::vector<std::string> errors;
        options.hostAnswers = OrbJniDesktop::parseAnswers(*text, errors);
        for (const std::string& e : errors)
            std::fprintf(stderr, "host:%s: %s\n", eng::printable(cli->host).c_str(), eng::printable(e).c_str());
        // All the errors are printed first, so a host file can be corrected in one go; a single
        // one still refuses the run.
        if (!errors.empty()) return 2;
    }
    std::vector<Command> commands;
    // A script named "-" is read from stdin while the game runs, so it cannot be parsed ahead like
    // a file.
    const bool live = cli->script == "-";
    if (!cli->script.empty() && !live) {
        auto text = readSmallFile(cli->script, kMaxInputFile, error);
        if (!text) {
            std::fprintf(stderr, "script: %s\n", eng::printable(error).c_str());
            return 2;
        }
        ScriptError se;
        auto parsed = parseScript(*text, se);
        if (!parsed) {
            std::fprintf(stderr, "%s\n", eng::printable(se.text()).c_str());
            return 2;
        }
        commands = std::move(*parsed);
    }

    options.seed = cli->seed;
    // Relative directories mean the working directory's, whatever the engine searches later.
    auto absolute = [](const std::string& dir) {
        // The error code keeps absolute() from throwing. An empty name stays empty, which boot
        // takes as no directory given.
        std::error_code ec;
        return dir.empty() ? dir : std::filesystem::absolute(dir, ec).lexically_normal().string();
    };
    options.dataDir = absolute(cli->data);
    options.assetDir = absolute(cli->assets.empty() ? env.defaultAssets : cli->assets);
    // Without its assets the game would run blank and say little about why.
    if (!options.assetDir.empty()) {
        std::error_code ec;
        // With an error code a directory that cannot be listed yields the end iterator, so it
        // counts as empty here.
        if (!std::filesystem::is_directory(options.assetDir, ec) ||
            std::filesystem::directory_iterator(options.assetDir, ec) == std::filesystem::directory_iterator()) {
            std::fprintf(stderr, "molaroo: the asset tree %s is missing or empty\n",
                         eng::printable(options.assetDir).c_str());
            return 1;
        }
    }
    options.traceFile = cli->trace;
    // Whoever feeds a live script reads the state dumps back from stdout.
    if (live) options.stateOut = stdout;
    // Trace lines are not collected in memory, so a long run does not grow with them.
    options.keepTrace = false;
    options.maxFrames = cli->frames;
    options.outlines = cli->outlines;
    if (cli->headless) {
        options.surface = cli->nullRenderer ? SurfaceKind::Null : SurfaceKind::GL;
        options.width = cli->width, options.height = cli->height;
    } else {
        options.surface = SurfaceKind::Window;
        // Zero passes on that no size was asked for; the default of 720 by 1280 thus applies to
        // headless runs only.
        options.width = cli->sizeGiven ? cli->width : 0;
        options.height = cli->sizeGiven ? cli->height : 0;
        // A person at the window is asked in the game's own dialog before it quits.
        options.quitAskedInGame = true;
    }

    Harness harness(options);
    if (!harness.boot(env.makeApp, error)) {
        std::fprintf(stderr, "molaroo: %s\n", eng::printable(error).c_str());
        // Records code 1 if boot got far enough to trace. Otherwise the harness's destructor would
        // finish the run with 0.
        harness.finish(1);
        return 1;
    }
    // A trace that could not be written whole, or a shot that wrote nothing, is a failed run, whatever
    // else went well.
    auto end = [&](int code) {
        // Shot errors are looked at before finish, so that the code in the exit line includes
        // them. Trace errors are looked at after it, because closing the file can still fail. A
        // script failure's 2 is never lowered to 1.
        if (code == 0 && !harness.shotError().empty()) {
            std::fprintf(stderr, "molaroo: a shot was not written (%s)\n",
                         eng::printable(harness.shotError()).c_str());
            code = 1;
        }
        harness.finish(code);
        if (harness.traceError().empty()) return code;
        std::fprintf(stderr, "molaroo: %s\n", eng::printable(harness.traceError()).c_str());
        return code == 0 ? 1 : code;
    };
    if (live || !commands.empty()) {
        ScriptError se;
        // Both runners stop at a failing command and fill `se`; the run then ends with 2 and does
        // not go on to the free-running loop below.
        if (!(live ? runLiveScript(harness, stdin, se) : runScript(harness, commands, se))) {
            std::fprintf(stderr, "%s\n", eng::printable(se.text()).c_str());
            return end(2);
        }
    }
    // Headless runs end with their script; without one they run to --frames or the game's end.
    // A window stays until it is closed.
    if (!cli->headless || cli->script.empty()) {
        while (!harness.ended()) harness.frames(600);
    }
    return end(0);
}

}  // namespace runner
