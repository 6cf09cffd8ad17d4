/*
 * Turns script text into a list of commands and plays them against a Harness. Parsing comes first
 * and touches no game state: lines are cut into words, checked and stored, and the first bad line
 * fills the error and ends the parse. Running then walks the list, looks up node names and calls
 * the harness. The live variant sends one input line at a time through the same two stages, so
 * both routes share one set of checks and messages.
 */
#include "Script.h"

#include <charconv>
#include <cmath>

#include "Harness.h"
#include "eng/Log.h"
#include "eng/NumberText.h"

namespace runner {
namespace {

// Dropping '\r' as well lets a script with CRLF line ends parse like one with plain newlines.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// The pieces are views into the caller's text, so they stay valid only as long as it does. Runs of
// blanks yield no empty word, which lets callers read the first character of a word unchecked.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Shown in messages; long or binary junk is cut and made printable.
std::string show(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 40) out += "...";
    return "'" + out + "'";
}

// Infinities and NaN are refused here, so coordinates, durations and accelerations that come from
// a script are finite.
std::optional<double> number(std::string_view s) {
    // The general format takes no leading '+'; allow it, as people write "+3".
    std::string_view t = (!s.empty() && s[0] == '+') ? s.substr(1) : s;
    std::optional<double> v = eng::parseDecimal(t);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<int64_t> integer(std::string_view s) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "3x" or "1.5". A number too big for 64 bits comes back as an error code.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Checks for one script line. Failures go through fail(), which writes the caller's error and
// returns false, so checks can be chained with && and the first one to fail supplies the message.
struct LineParser {
    int line;
    ScriptError& error;

    bool fail(std::string message) {
        error.line = line;
        error.message = std::move(message);
        return false;
    }

    // Needs a non-empty word. A point must be a single word: "tap 1, 2" splits into two arguments
    // and is already refused by the count check.
    bool target(std::string_view s, Target& t) {
        if (s[0] == '@') {
            if (s.size() == 1) return fail("'@' needs a node name");
            t.name = std::string(s.substr(1));
            return true;
        }
        size_t comma = s.find(',');
        if (comma == std::string_view::npos) return fail("bad target " + show(s) + " (X,Y or @Name)");
        auto x = number(s.substr(0, comma));
        auto y = number(s.substr(comma + 1));
        if (!x || !y) return fail("bad target " + show(s) + " (X,Y or @Name)");
        t.point = eng::Vec2(float(*x), float(*y));
        return true;
    }

    bool seconds(std::string_view s, double& out) {
        auto v = number(s);
        if (!v || *v < 0) return fail("bad duration " + show(s) + " (seconds, 0 or more)");
        if (*v > kMaxWaitSeconds) return fail("duration " + show(s) + " is longer than a day");
        out = *v;
        return true;
    }
};

// The command itself is words[0], hence the minus one. Call this before reading words[1] and up;
// the && after it at the call sites keeps a short line from being indexed past its end.
bool arity(LineParser& p, std::string_view cmd, const std::vector<std::string_view>& words, size_t want,
           const char* usage) {
    if (words.size() - 1 == want) return true;
    return p.fail(std::string(cmd) + " takes " + usage);
}

}  // namespace

std::string ScriptError::text() const { return "script:" + std::to_string(line) + ": " + message; }

// Names and file names are copied into the commands, so the result may outlive the text. An empty
// or comment-only script gives an empty list, not nullopt.
std::optional<std::vector<Command>> parseScript(std::string_view text, ScriptError& error) {
    std::vector<Command> commands;
    int lineNo = 0;
    size_t pos = 0;
    // The <= gives empty text, or text ending in a newline, one last empty line. For "wait 1\n"
    // the second round starts at 7, the size, finds nothing and breaks.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Measured before the comment is cut off, so a long comment counts towards the limit too.
        if (raw.size() > kMaxLine) {
            error.line = lineNo;
            error.message = "line longer than " + std::to_string(kMaxLine) + " bytes";
            return std::nullopt;
        }
        // There is no quoting or escape: a '#' inside a node name or a shot's file name also
        // starts a comment.
        if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        std::string_view line = trim(raw);
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        LineParser p{lineNo, error};
        std::vector<std::string_view> words = split(line);
        std::string_view cmd = words[0];
        Command c;
        c.line = lineNo;
        bool ok = true;
        using K = Command::Kind;
        if (cmd == "wait") {
            c.kind = K::Wait;
            ok = arity(p, cmd, words, 1, "one duration in seconds") && p.seconds(words[1], c.seconds);
        } else if (cmd == "frames") {
            c.kind = K::Frames;
            ok = arity(p, cmd, words, 1, "one frame count");
            if (ok) {
                auto n = integer(words[1]);
                if (!n || *n < 0) ok = p.fail("bad frame count " + show(words[1]) + " (0 or more)");
                else if (*n > kMaxFrames) ok = p.fail("frame count " + show(words[1]) + " is more than a day");
                else c.count = *n;
            }
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            c.kind = cmd == "tap" ? K::Tap : cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Up;
            ok = arity(p, cmd, words, 1, "one target (X,Y or @Name)") && p.target(words[1], c.a);
        } else if (cmd == "drag") {
            c.kind = K::Drag;
            ok = arity(p, cmd, words, 3, "a start, an end and a duration (drag A B S)") &&
                 p.target(words[1], c.a) && p.target(words[2], c.b) && p.seconds(words[3], c.seconds);
        } else if (cmd == "key") {
            c.kind = K::KeyBack;
            ok = arity(p, cmd, words, 1, "a key name (key back)");
            if (ok && words[1] != "back") ok = p.fail("unknown key " + show(words[1]) + " (only back)");
        } else if (cmd == "shake") {
            c.kind = K::Shake;
            ok = arity(p, cmd, words, 0, "no arguments");
        } else if (cmd == "accel") {
            c.kind = K::Accel;
            ok = arity(p, cmd, words, 3, "three numbers in g (accel X Y Z)");
            if (ok) {
                auto x = number(words[1]), y = number(words[2]), z = number(words[3]);
                if (!x || !y || !z) ok = p.fail("accel takes three numbers in g (accel X Y Z)");
                else c.x = *x, c.y = *y, c.z = *z;
            }
        } else if (cmd == "shot") {
            c.kind = K::Shot;
            // The file name is the rest of the line, so it may hold spaces.
            std::string_view rest = trim(line.substr(cmd.size()));
            if (rest.empty()) ok = p.fail("shot takes a file name");
            else c.file = std::string(rest);
        } else if (cmd == "dump") {
            c.kind = K::Dump;
            ok = arity(p, cmd, words, 0, "no arguments");
        } else if (cmd == "grownup") {
            c.kind = K::GrownUp;
            ok = arity(p, cmd, words, 0, "no arguments");
        } else {
            ok = p.fail("unknown command " + show(cmd));
        }
        if (!ok) return std::nullopt;
        commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return commands;
}

bool runScript(Harness& h, const std::vector<Command>& commands, ScriptError& error) {
    // Names are looked up when their command runs, not when the script is parsed, so a tap can aim
    // at a node that an earlier command brought up.
    auto resolve = [&](const Command& c, const Target& t, eng::Vec2& out) {
        if (t.name.empty()) {
            out = t.point;
            return true;
        }
        auto p = h.findNode(t.name);
        if (!p) {
            error.line = c.line;
            // The name comes from the script: cut and made printable, a long one does not flood stderr.
            std::string shown = show(t.name);
            // show() wraps its text in single quotes; taking off the first and last character
            // leaves room for the double quotes here.
            error.message = "no visible node named \"" + shown.substr(1, shown.size() - 2) + "\"";
            return false;
        }
        out = *p;
        return true;
    };
    using K = Command::Kind;
    for (const Command& c : commands) {
        // A game that ends early is a success: the remaining commands are skipped and the result
        // is true.
        if (h.ended()) break;
        eng::Vec2 a, b;
        switch (c.kind) {
            case K::Wait: h.seconds(c.seconds); break;
            case K::Frames: h.frames(c.count); break;
            case K::Tap:
            case K::Down:
            case K::Move:
            case K::Up:
                if (!resolve(c, c.a, a)) return false;
                if (c.kind == K::Tap) h.tap(a);
                else if (c.kind == K::Down) h.down(a);
                else if (c.kind == K::Move) h.move(a);
                else h.up(a);
                break;
            case K::Drag:
                // Both ends are found before the finger goes down, so a missing end node leaves no
                // touch half done.
                if (!resolve(c, c.a, a) || !resolve(c, c.b, b)) return false;
                h.drag(a, b, c.seconds);
                break;
            case K::KeyBack: h.backKey(); break;
            case K::Shake: h.shake(); break;
            case K::Accel: h.accel(c.x, c.y, c.z); break;
            case K::Shot: {
                // A renderer that draws nothing has no frame to write: the script asks for what the
                // run cannot do. A shot that fails to be written is noted and ends the run in failure.
                if (!h.canTakeShots()) {
                    error.line = c.line;
                    error.message = "shot needs the GL renderer (--renderer gl)";
                    return false;
                }
                std::string why;
                if (!h.shot(c.file, why)) h.shotFailed("script:" + std::to_string(c.line) + ": " + why);
                break;
            }
            case K::Dump: h.dump(); break;
            case K::GrownUp: {
                std::string why;
                if (!h.answerGrownUpGate(why)) {
                    error.line = c.line;
                    error.message = "grownup: " + why;
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

bool runLiveScript(Harness& h, std::FILE* in, ScriptError& error) {
    int lineNo = 0;
    std::string line;
    while (!h.ended()) {
        // Byte by byte, NUL included: a line is judged whole, exactly as the same bytes from a file.
        line.clear();
        int c = 0;
        // The int keeps EOF apart from a 0xFF byte, which a char could confuse with it.
        while ((c = std::getc(in)) != EOF) {
            line += char(c);
            if (c == '\n') break;
            // Past the limit the parser refuses the line as it does in a file; no need to read it all.
            if (line.size() > kMaxLine) break;
        }
        // Only the end of input leaves the line empty, since a blank line still holds its newline.
        // A last line without a newline is still run.
        if (line.empty()) break;
        ++lineNo;
        auto commands = parseScript(line, error);
        if (!commands) {
            error.line = lineNo;
            return false;
        }
        for (Command& cmd : *commands) cmd.line = lineNo;
        if (!runScript(h, *commands, error)) return false;
    }
    return true;
}

}  // namespace runner
