// molaroo_autoplay: plays treatments of the game through its headless runner, from the home screen to
// the well-done screen.
//   molaroo_autoplay --patient P --mode M [options]   one treatment (P 1-6, M a mode id of config/Mode.json)
//   molaroo_autoplay --chain --patient P --mode M     patients 1 to P in turn, unlocking each by playing
//   molaroo_autoplay --all [--jobs N]                 all 36, with a table of their figures
//   molaroo_autoplay --find-seeds [--max-seed N]      the seed table for the wheel
// Exit code 0 when every treatment reached well done, 1 when one did not, 2 for bad arguments.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Autoplay.h"

#ifndef MOLAROO_EXE
// Default runner when the build defines no MOLAROO_EXE of its own; --molaroo replaces either one.
#define MOLAROO_EXE "molaroo"
#endif

namespace {

// Goes to standard output for --help and to standard error for bad arguments. The defaults it
// quotes are typed by hand: 420 and 300 must match gameLimit and wallLimit in Options, 1 and 200
// the starting values of jobs and maxSeed in main.
const char* kUsage =
    "usage: molaroo_autoplay (--patient P --mode M | --all | --find-seeds) [options]\n"
    "  --molaroo FILE     the runner (default: the one this build made)\n"
    "  --seed N           the runner's seed instead of the seed table's\n"
    "  --data DIR         a prepared data directory instead of a fresh one that unlocks the patient\n"
    "  --chain            unlock the patient by treating every patient before it first (fresh data;\n"
    "                     the last treatment spins the wheel until it stops on the mode)\n"
    "  --any-mode         in place of --mode: play the mode the wheel stops on (for drivers whose\n"
    "                     wheel no seed steers, such as the browser page)\n"
    "  --keep DIR         keep the run's script, trace and standard error in DIR\n"
    "  --shots DIR        screenshots of the main steps into DIR (GL renderer)\n"
    "  --size WxH         the runner's window size (default: the runner's, 720x1280)\n"
    "  --game-limit S     fail a treatment over S game seconds (default 420)\n"
    "  --wall-limit S     fail a treatment over S wall-clock seconds (default 300)\n"
    "  --jobs N           treatments at once for --all and --find-seeds (default 1)\n"
    "  --max-seed N       the last seed --find-seeds tries (default 200)\n"
    "  --verbose          echo every command to standard error\n";

// Accepts a string only when strtod reads it to its end: "12" passes, "12s" stops at the s and
// fails. An empty string needs its own test, because strtod then leaves end on the terminating
// zero, which would look like success.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Runs `jobs` workers over the indices 0..count-1.
template <class F>
void parallel(int count, int jobs, F&& work) {
    // Hands out the indices: next++ gives each value to one worker, so no index runs twice. With
    // count 3 and two jobs the workers share 0, 1 and 2, then draw 3 and 4 and leave their loops.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, jobs); ++j) {
        workers.emplace_back([&] {
            for (int i; (i = next++) < count;) work(i);
        });
    }
    // The threads hold references to next and work, so they must end before this function returns;
    // callers also read the results right afterwards without a lock.
    for (auto& w : workers) w.join();
}

int runAll(const autoplay::Options& base, int jobs) {
    const std::vector<int>& modes = autoplay::modeTable().ids;
    const int n = int(modes.size());
    // Sized before the workers start and not resized later: each worker writes just the element of
    // its own index, which needs no lock.
    std::vector<autoplay::Result> results(size_t(autoplay::kPatients * n));
    parallel(int(results.size()), jobs, [&](int i) {
        autoplay::Options o = base;
        // The index counts modes fastest. With six modes, index 8 is patient 8 / 6 + 1 = 2 and
        // modes[8 % 6] = modes[2]; the two loops below undo it the same way.
        o.patient = i / n + 1;
        o.mode = modes[size_t(i % n)];
        results[size_t(i)] = autoplay::run(o);
    });
    std::printf("| patient | mode | game s | commands | wall s | result |\n|---|---|---|---|---|---|\n");
    int failed = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const autoplay::Result& r = results[i];
        std::printf("| %d | %d | %.1f | %d | %.1f | %s |\n", int(i) / n + 1, modes[i % size_t(n)],
                    r.gameSeconds, r.commands, r.wallSeconds, r.ok ? "well done" : "FAILED");
        failed += !r.ok;
    }
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i].ok)
            std::fprintf(stderr, "P%d M%d: %s\n", int(i) / n + 1, modes[i % size_t(n)],
                         results[i].error.c_str());
    }
    return failed ? 1 : 0;
}

int findSeeds(const autoplay::Options& base, int jobs, int maxSeed) {
    const std::vector<int>& modes = autoplay::modeTable().ids;
    // One row per patient and one column per mode, in the mode table's order. 0 marks a mode
    // without a seed, which works because the seeds tried start at 1.
    std::vector<std::vector<int>> table(autoplay::kPatients, std::vector<int>(modes.size(), 0));
    std::mutex lock;
    int failures = 0;
    for (int p = 1; p <= autoplay::kPatients; ++p) {
        // Seeds in rounds of `jobs`, until every mode has one.
        for (int first = 1; first <= maxSeed; first += std::max(1, jobs)) {
            bool all = true;
            for (int seed : table[size_t(p - 1)]) all = all && seed != 0;
            if (all) break;
            // The last round is cut to the seeds left. With 4 jobs and maxSeed 10 the rounds try 1
            // to 4, 5 to 8 and 9 to 10, the last count being min(4, 10 - 9 + 1) = 2.
            parallel(std::min(std::max(1, jobs), maxSeed - first + 1), jobs, [&](int k) {
                autoplay::Options o = base;
                o.patient = p;
                o.mode = 0;
                o.seed = uint64_t(first + k);
                o.stopAtWheel = true;
                const autoplay::Result r = autoplay::run(o);
                // Taken after the run, so the plays themselves can overlap; it guards the table,
                // the failure count and the message.
                std::lock_guard<std::mutex> g(lock);
                const auto column = std::find(modes.begin(), modes.end(), r.wheelMode);
                if (!r.ok || column == modes.end()) {
                    std::fprintf(stderr, "P%d seed %d: %s\n", p, first + k, r.error.c_str());
                    ++failures;
                    return;
                }
                int& slot = table[size_t(p - 1)][size_t(column - modes.begin())];
                // Runs of one round finish in any order, so a smaller seed replaces one already
                // stored: if 7 reports before 5 for the same mode, 5 takes the slot.
                if (slot == 0 || first + k < slot) slot = first + k;
            });
        }
    }
    // The output is C++ source for the seed table, with 0 left in the places no seed filled.
    std::printf("const std::vector<uint64_t> kSeedTable[kPatients] = {\n");
    bool complete = true;
    for (int p = 0; p < autoplay::kPatients; ++p) {
        std::printf("    {");
        for (size_t m = 0; m < modes.size(); ++m) {
            std::printf("%s%d", m ? ", " : "", table[size_t(p)][m]);
            complete = complete && table[size_t(p)][m] != 0;
        }
        std::printf("},\n");
    }
    std::printf("};\n");
    // One failed run makes the exit code 1 even when other seeds filled every slot.
    return complete && failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A runner that dies must not take the player with it through a broken pipe.
    ::signal(SIGPIPE, SIG_IGN);
    autoplay::Options o;
    o.molaroo = MOLAROO_EXE;
    bool all = false, seeds = false;
    int jobs = 1, maxSeed = 200;
    bool patientGiven = false, modeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference: taking the value moves the argument loop past it, so it is not
        // read as an option next.
        auto value = [&](double& out) {
            if (i + 1 >= argc || !number(argv[i + 1], out)) {
                std::fprintf(stderr, "molaroo_autoplay: %s needs a number\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            ++i;
        };
        auto word = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "molaroo_autoplay: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            out = argv[++i];
        };
        double v = 0;
        if (a == "--patient") {
            value(v);
            o.patient = int(v);
            patientGiven = true;
        } else if (a == "--mode") {
            value(v);
            o.mode = int(v);
            modeGiven = true;
        } else if (a == "--seed") {
            value(v);
            o.seed = uint64_t(v);
        } else if (a == "--game-limit") {
            value(o.gameLimit);
        } else if (a == "--wall-limit") {
            value(o.wallLimit);
        } else if (a == "--jobs") {
            value(v);
            jobs = int(v);
        } else if (a == "--max-seed") {
            value(v);
            maxSeed = int(v);
        } else if (a == "--molaroo") {
            word(o.molaroo);
        } else if (a == "--data") {
            word(o.data);
        } else if (a == "--keep") {
            word(o.keep);
        } else if (a == "--shots") {
            word(o.shots);
        } else if (a == "--size") {
            word(o.size);
        } else if (a == "--all") {
            all = true;
        } else if (a == "--find-seeds") {
            seeds = true;
        } else if (a == "--chain") {
            o.chain = true;
        } else if (a == "--any-mode") {
            o.anyMode = true;
            // Counts as a mode, so the check after the loop does not ask for --mode as well.
            modeGiven = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "molaroo_autoplay: unknown argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // These two set patient and mode themselves, so they run before the check that demands both;
    // with both options given, --all wins.
    if (all) return runAll(o, jobs);
    if (seeds) return findSeeds(o, jobs, maxSeed);
    if (!patientGiven || !modeGiven || o.patient < 1 || o.patient > autoplay::kPatients ||
        (!o.anyMode && !autoplay::modeTable().has(o.mode))) {
        std::fprintf(stderr, "molaroo_autoplay: give --patient 1-6 and --mode (a mode id of the mode table), --all or --find-seeds\n%s",
                     kUsage);
        return 2;
    }
    const autoplay::Result r = autoplay::run(o);
    // The wheel chose the mode here, so the report names where it stopped; at -1 there is no stop
    // to name and o.mode stays as it was.
    if (o.anyMode && r.wheelMode >= 0) o.mode = r.wheelMode;
    std::printf("patient %d mode %d: %s after %.1f s of game time and %d commands (%.1f s wall)\n", o.patient, o.mode,
                r.ok ? "well done" : "FAILED", r.gameSeconds, r.commands, r.wallSeconds);
    if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
    return r.ok ? 0 : 1;
}
