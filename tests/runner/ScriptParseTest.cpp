// The script language: every command parses into what the runner executes, bad lines name their line.
#include <gtest/gtest.h>

#include "headless/Script.h"

namespace {

using runner::Command;
using K = runner::Command::Kind;

TEST(ScriptParse, EveryCommandWithCommentsAndBlankLines) {
    // Besides the commands, the text carries the awkward forms a script may have: a comment after
    // an argument, a signed coordinate, a CRLF ending, a leading tab and a last line without a
    // newline.
    const char* text =
        "# a scenario\n"
        "\n"
        "wait 1.5\n"
        "frames 3   # trailing comment\n"
        "tap 320,480\n"
        "down @Button_play\n"
        "move -1.5,+2\n"
        "up 10,20\r\n"
        "\tdrag 0,0 @Pad 0.5\n"
        "key back\n"
        "shake\n"
        "accel 0.1 -1 0.25\n"
        "shot out dir/a shot.png\n"
        "grownup\n"
        "dump";  // no newline at the end
    runner::ScriptError err;
    auto cmds = runner::parseScript(text, err);
    ASSERT_TRUE(cmds) << err.text();
    // The size must hold before going on, because the checks below index up to 12 without looking.
    ASSERT_EQ(cmds->size(), 13u);
    const K kinds[] = {K::Wait, K::Frames, K::Tap, K::Down, K::Move, K::Up, K::Drag,
                       K::KeyBack, K::Shake, K::Accel, K::Shot, K::GrownUp, K::Dump};
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ((*cmds)[i].kind, kinds[i]) << i;
    const std::vector<Command>& c = *cmds;
    // Lines count from 1 and include the comment and the blank line, so the first command reports
    // 3, not 1.
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].a.point, eng::Vec2(320, 480));
    // The '@' only marks a name and is not kept in it.
    EXPECT_EQ(c[3].a.name, "Button_play");
    EXPECT_EQ(c[4].a.point, eng::Vec2(-1.5f, 2));
    // This line ends in \r\n; the carriage return must not reach the second number, or 20 would
    // fail to parse.
    EXPECT_EQ(c[5].a.point, eng::Vec2(10, 20));
    EXPECT_EQ(c[6].a.point, eng::Vec2(0, 0));
    // A drag fills both targets, start in a and end in b, and each may be a point or a name.
    EXPECT_EQ(c[6].b.name, "Pad");
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.5);
    EXPECT_DOUBLE_EQ(c[9].y, -1);
    EXPECT_DOUBLE_EQ(c[9].z, 0.25);
    // The file name is the rest of the line, so its inner spaces survive where other commands
    // would split into arguments.
    EXPECT_EQ(c[10].file, "out dir/a shot.png");
    EXPECT_EQ(c[12].line, 15);
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    // An empty string, bare newlines, an indented comment and mixed whitespace with a CRLF each
    // take a different way to nothing.
    for (const char* text : {"", "\n\n", "# only a comment\n   # another", "   \t  \r\n"}) {
        runner::ScriptError err;
        auto cmds = runner::parseScript(text, err);
        // Success with an empty list differs from failure, which gives no list at all; this must
        // hold before cmds is dereferenced.
        ASSERT_TRUE(cmds) << text;
        EXPECT_TRUE(cmds->empty());
    }
}

// One failing script with the error expected from it. The message excludes the "script:N: "
// prefix, which the loop builds from the line number.
struct BadLine {
    const char* script;
    int line;
    const char* message;
};

TEST(ScriptParse, BadLinesNameTheirLineAndProblem) {
    // Some neighbours differ on purpose. "nan" and "inf" are spellings C number parsing accepts,
    // yet they are no durations. The twenty-digit frame count exceeds 64 bits and is a bad count,
    // while 100000000 fits and fails on the one-day limit. "tap 1, 2" splits at the space into two
    // arguments, so it gets the usage message instead of "bad target".
    const BadLine cases[] = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"wait", 1, "wait takes one duration in seconds"},
        {"wait 1 2", 1, "wait takes one duration in seconds"},
        {"wait -1", 1, "bad duration '-1' (seconds, 0 or more)"},
        {"wait abc", 1, "bad duration 'abc' (seconds, 0 or more)"},
        {"wait nan", 1, "bad duration 'nan' (seconds, 0 or more)"},
        {"wait inf", 1, "bad duration 'inf' (seconds, 0 or more)"},
        {"wait 1e9", 1, "duration '1e9' is longer than a day"},
        {"frames 2.5", 1, "bad frame count '2.5' (0 or more)"},
        {"frames -3", 1, "bad frame count '-3' (0 or more)"},
        {"frames 99999999999999999999", 1, "bad frame count '99999999999999999999' (0 or more)"},
        {"frames 100000000", 1, "frame count '100000000' is more than a day"},
        {"tap", 1, "tap takes one target (X,Y or @Name)"},
        {"tap 1, 2", 1, "tap takes one target (X,Y or @Name)"},
        {"tap 12", 1, "bad target '12' (X,Y or @Name)"},
        {"tap 1,2,3", 1, "bad target '1,2,3' (X,Y or @Name)"},
        {"tap x,2", 1, "bad target 'x,2' (X,Y or @Name)"},
        {"tap ,2", 1, "bad target ',2' (X,Y or @Name)"},
        {"down @", 1, "'@' needs a node name"},
        {"drag 1,1 2,2", 1, "drag takes a start, an end and a duration (drag A B S)"},
        {"drag 1,1 2,2 -1", 1, "bad duration '-1' (seconds, 0 or more)"},
        {"key", 1, "key takes a key name (key back)"},
        {"key menu", 1, "unknown key 'menu' (only back)"},
        {"shake hard", 1, "shake takes no arguments"},
        {"accel 1 2", 1, "accel takes three numbers in g (accel X Y Z)"},
        {"accel 1 2 z", 1, "accel takes three numbers in g (accel X Y Z)"},
        {"shot", 1, "shot takes a file name"},
        {"shot   # no name", 1, "shot takes a file name"},
        {"dump now", 1, "dump takes no arguments"},
        {"grownup 15", 1, "grownup takes no arguments"},
        {"WAIT 1", 1, "unknown command 'WAIT'"},
        // The first bad line counts, with comments and blank lines counted as lines.
        {"# intro\n\nwait 1\ntap @A\nfly\nfly", 5, "unknown command 'fly'"},
        {"wait 1\r\nwait x\r\n", 2, "bad duration 'x' (seconds, 0 or more)"},
        // Junk is shown cut and printable.
        {"\x01\x02zz", 1, "unknown command '??zz'"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 1,
         "unknown command 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'"},
    };
    // EXPECT rather than ASSERT lets the whole table run after a mismatch, and the printed script
    // tells which row failed.
    for (const BadLine& c : cases) {
        runner::ScriptError err;
        auto cmds = runner::parseScript(c.script, err);
        EXPECT_FALSE(cmds) << c.script;
        EXPECT_EQ(err.line, c.line) << c.script;
        EXPECT_EQ(err.message, c.message) << c.script;
        EXPECT_EQ(err.text(), "script:" + std::to_string(c.line) + ": " + c.message);
    }
}

}  // namespace
