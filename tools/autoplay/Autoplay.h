// Plays one treatment from the home screen to the well-done screen through the headless runner's
// public interface alone: commands on its standard input, decisions from the `state` lines its
// `dump` prints.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace autoplay {

constexpr int kPatients = 6;

// What the game's mode table ("config/Mode.json" of the runtime tree) says: the treatments' ids in
// the wheel's order and the inner tooth view's page. Read once; empty and -1 when it cannot be read.
struct ModeTable {
    std::vector<int> ids;
    int innerPage = -1;
    bool has(int mode) const;
};
const ModeTable& modeTable();

struct Options {
    std::string molaroo;     // the runner executable
    int patient = 1;         // 1 to 6
    int mode = 0;            // a mode id of the mode table
    uint64_t seed = 0;       // 0: the seed table's seed for (patient, mode)
    std::string data;        // a prepared data directory; empty: a fresh one unlocking the patient
    std::string keep;        // a directory that keeps the script, trace and standard error of the run
    std::string shots;       // a directory for screenshots of the main steps (needs the GL renderer)
    std::string size;        // the runner's window size "WxH"; empty: the runner's default
    double gameLimit = 420;  // game seconds per treatment
    double wallLimit = 300;  // wall-clock seconds per treatment
    bool stopAtWheel = false;  // only as far as the wheel's stop (for finding seeds)
    bool chain = false;        // treat patients 1 to `patient` in turn, each unlocking the next
    bool anyMode = false;      // play the mode the wheel stops on (a driver whose wheel no seed steers)
    bool spinUntilMode = false;  // spin again until the wheel stops on the mode (no seed is known)
    bool checkUnlock = true;   // go on to the selection at the end and check the patient it unlocked
                               // (not with a prepared data directory: what it unlocks is unknown)
    bool verbose = false;
};

struct Result {
    bool ok = false;
    std::string error;      // why it failed
    double gameSeconds = 0;  // game time at the end
    int commands = 0;        // command lines sent
    double wallSeconds = 0;
    int wheelMode = -1;      // the mode the wheel stopped on
};

Result run(const Options& options);

// The seed that makes the wheel stop on `mode` for `patient` along the autoplayer's own route; 0 when
// the table has none (a run then spins again until the wheel stops on the mode).
uint64_t tableSeed(int patient, int mode);

}  // namespace autoplay
