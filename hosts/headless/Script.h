// The runner's script language: one command a line, '#' starts a comment.
//   wait S | frames N | tap T | down T | move T | up T | drag A B S | key back | shake | accel X Y Z
//   shot FILE | dump | grownup
// A target T is "X,Y" in design units or "@Name", the centre of the top-most visible node of that name.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Types.h"

namespace runner {

class Harness;

struct Target {
    std::string name;  // non-empty: "@Name"
    eng::Vec2 point;   // otherwise
};

struct Command {
    enum class Kind { Wait, Frames, Tap, Down, Move, Up, Drag, KeyBack, Shake, Accel, Shot, Dump, GrownUp };
    Kind kind = Kind::Dump;
    int line = 0;
    double seconds = 0;  // wait, drag
    int64_t count = 0;   // frames
    Target a, b;         // touches; drag goes from a to b
    double x = 0, y = 0, z = 0;  // accel
    std::string file;    // shot
};

struct ScriptError {
    int line = 0;
    std::string message;
    // "script:LINE: message"
    std::string text() const;
};

// Longest run a single wait or frames command may ask for (a day of game time).
constexpr double kMaxWaitSeconds = 86400.0;
constexpr int64_t kMaxFrames = 86400 * 60;

// Parses the whole script; on the first bad line returns nullopt and fills `error`.
std::optional<std::vector<Command>> parseScript(std::string_view text, ScriptError& error);

// Runs the commands until they end or the game ends. A command that cannot be carried out (an @Name
// that is not on screen, a shot on a renderer that draws nothing) stops the run: returns false with
// `error`. A shot that cannot be written is logged and noted in the harness (the run fails at its
// end) and the run goes on.
bool runScript(Harness& harness, const std::vector<Command>& commands, ScriptError& error);

// Longest line a script may hold, from a file or live (its newline not counted).
constexpr size_t kMaxLine = 64u << 10;

// Reads commands from `in` one line at a time as they arrive and runs each before reading the next, so
// the game waits (does not advance) while the driver decides. End of input ends the run as the end of a
// script file does. A bad line or a failed command stops it: false with `error`.
bool runLiveScript(Harness& harness, std::FILE* in, ScriptError& error);

}  // namespace runner
