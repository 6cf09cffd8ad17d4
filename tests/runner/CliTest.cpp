// The command line end to end (in-process): exit codes, messages, --host errors, and a golden hash of
// a deterministic scripted run.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RunnerFixture.h"
#include "headless/Cli.h"

namespace {

using ::testing::HasSubstr;

// Each test hands an argument list to runner::runCli inside this process, works on files it made
// in the fixture's temporary directory, and then checks the exit code, the captured stderr and the
// trace text. Most go through run(), which puts the common options in front and keeps stderr until
// the next run. The tests expect 2 for a bad script, host answer or option, 1 for a trace file or
// asset tree that cannot be used, and 0 for success. Runs within one test share a data directory,
// so tests that compare traces delete the saved settings in between.
class CliTest : public testutil::RunnerTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of its statement and a
        // run can read the file as soon as the path is returned. Writing to an existing name
        // replaces its content.
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, not as an error, so callers pair this
    // with a check of the exit code or of known content.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs headless on the null renderer; returns the exit code and keeps stderr.
    int run(std::vector<std::string> args) {
        // The common options go in front so that the test's own arguments stay last. The case
        // {"--script"} depends on this: no word follows it, so its value really is missing.
        args.insert(args.begin(), {"--headless", "--renderer", "null", "--data", dir_});
        runner::CliEnv env;
        env.makeApp = testutil::makeTestApp;
        ::testing::internal::CaptureStderr();
        int code = runner::runCli(args, env);
        stderr_ = ::testing::internal::GetCapturedStderr();
        return code;
    }
    // Holds the output of the latest run() only, so check it before the next run.
    std::string stderr_;
};

TEST_F(CliTest, BadScriptLineStopsWithExitTwoAndItsLine) {
    std::string script = write("bad.txt", "wait 0.1\n# fine\nfly away\n");
    std::string trace = dir_ + "/t.jsonl";
    EXPECT_EQ(run({"--script", script, "--trace", trace}), 2);
    EXPECT_EQ(stderr_, "script:3: unknown command 'fly'\n");
    EXPECT_FALSE(std::filesystem::exists(trace));  // nothing ran

    EXPECT_EQ(run({"--script", dir_ + "/missing.txt"}), 2);
    EXPECT_THAT(stderr_, HasSubstr("script: cannot read " + dir_ + "/missing.txt"));
}

TEST_F(CliTest, MissingNodeAtRunTimeIsAScriptErrorAndTheTraceEndsWithIt) {
    std::string script = write("s.txt", "tap @Button_play\ntap @Nope\n");
    std::string trace = dir_ + "/t.jsonl";
    EXPECT_EQ(run({"--script", script, "--trace", trace}), 2);
    // The leading newline in the pattern means that other output came before and that the message
    // starts on a line of its own.
    EXPECT_THAT(stderr_, ::testing::EndsWith("\nscript:2: no visible node named \"Nope\"\n"));
    std::string text = read(trace);
    // The match stops in front of the luck value, so the test does not depend on the random
    // choice.
    EXPECT_THAT(text, HasSubstr("\"msg\":\"tapped Button_play 1 luck="));
    // A failed script still closes the trace with an exit record, and its code equals the one
    // runCli returns.
    EXPECT_THAT(text, ::testing::EndsWith("\"ev\":\"exit\",\"code\":2}\n"));
}

TEST_F(CliTest, BadHostAnswersAreErrorsNamingTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"isNativeLoaded": 1})", "host answer \"isNativeLoaded\" must be true or false"},
        {R"({"getCaptureImgPath": true})", "host answer \"getCaptureImgPath\" must be a string"},
        {R"({"showBannerAD": true})", "unknown host answer \"showBannerAD\""},
        {R"({"isnativeloaded": true})", "unknown host answer \"isnativeloaded\""},
        {R"({"a\u001b[2J\nb": true})", R"(unknown host answer "a\x1b[2J\nb")"},  // escaped, on one line
        {R"([true])", "must be a JSON object keyed by host method name"},
        {R"({"canShowOptAD": tru})", "not JSON at offset"},
        {"", "not JSON at offset 0"},
    };
    for (const Case& c : cases) {
        std::string host = write("host.json", c.json);
        EXPECT_EQ(run({"--host", host, "--frames", "1"}), 2) << c.json;
        EXPECT_THAT(stderr_, HasSubstr("host:" + host + ": " + c.message)) << c.json;
    }
    EXPECT_EQ(run({"--host", dir_ + "/none.json"}), 2);
    EXPECT_THAT(stderr_, HasSubstr("host: cannot read"));
}

TEST_F(CliTest, HostAnswersReachTheGame) {
    std::string host = write("host.json", R"({"isNativeLoaded": true, "canShowOptAD": false})");
    EXPECT_EQ(run({"--host", host, "--frames", "2"}), 0) << stderr_;
    // Accepted answers leave no warning behind, so stderr must be completely empty.
    EXPECT_EQ(stderr_, "");
}

TEST_F(CliTest, BadOptionsExitTwoWithUsage) {
    // Sizes fail on a zero width, a missing height and a third number. The last two rows are an
    // option without a following value and one with nothing after the equals sign.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0x5"}, {"--size", "720"}, {"--size", "720x1280x3"}, {"--renderer", "vulkan"},
        {"--frames", "-1"}, {"--seed", "x"}, {"--bogus"}, {"--script"}, {"--trace="},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 2) << args[0];
        EXPECT_THAT(stderr_, HasSubstr("molaroo: ")) << args[0];
        EXPECT_THAT(stderr_, HasSubstr("usage: molaroo")) << args[0];
    }
}

TEST_F(CliTest, FramesLimitEndsARunWithoutScript) {
    std::string trace = dir_ + "/t.jsonl";
    // Uses both ways to pass a value, `--frames=10` and `--trace path`. A 640x960 window gives a
    // design of the same size, so both scale factors in the launch record are 1.
    EXPECT_EQ(run({"--frames=10", "--trace", trace, "--size", "640x960"}), 0) << stderr_;
    std::string text = read(trace);
    EXPECT_THAT(text, HasSubstr("\"window\":[640,960],\"design\":[640,960],\"scale\":[1,1]"));
    // Ten frames of 1/60 s are 0.1667 s, which the trace rounds to 0.167.
    EXPECT_THAT(text, ::testing::EndsWith("{\"f\":10,\"t\":0.167,\"ev\":\"exit\",\"code\":0}\n"));
}

TEST_F(CliTest, RelativeDataDirectoryIsTheWorkingDirectorys) {
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the checks; nothing in between may return early.
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::string script = write("s.txt", "tap @Button_play\n");
    std::filesystem::create_directories(dir_ + "/assets");  // files are searched there, not in the cwd
    // An asset tree without files is refused with exit code 1, so the directory needs at least
    // one.
    std::ofstream(dir_ + "/assets/placeholder.txt") << "not empty";
    runner::CliEnv env;
    env.makeApp = testutil::makeTestApp;
    ::testing::internal::CaptureStderr();
    // Calls runCli directly because run() would pass the absolute dir_ as the data directory. Here
    // the data, script and asset paths are all relative.
    int first = runner::runCli({"--headless", "--renderer", "null", "--data", "rel", "--script", "s.txt", "--assets", "assets"}, env);
    int second = runner::runCli({"--headless", "--renderer", "null", "--data", "rel", "--script", "s.txt", "--assets", "assets"}, env);
    stderr_ = ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(old);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The second run reads the first run's settings instead of taking them for damaged.
    EXPECT_THAT(stderr_, ::testing::Not(HasSubstr("damaged")));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/rel/UserDefault.json"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/rel/UserDefault.json.broken"));
}

// Bad surroundings end the run with a non-zero code and one short line: a trace that cannot be
// written, an asset tree that is missing or empty, an unknown @Name of any length.
TEST_F(CliTest, BadSurroundingsFailWithOneShortLine) {
    std::string script = write("s.txt", "tap @Button_play\nwait 0.5\ndump\n");
    EXPECT_EQ(run({"--script", script, "--trace", "/dev/full"}), 1);
    EXPECT_THAT(stderr_, HasSubstr("molaroo: cannot write the trace file /dev/full: No space left on device"));

    std::filesystem::create_directories(dir_ + "/empty");
    for (const std::string& tree : {dir_ + "/empty", dir_ + "/missing"}) {
        EXPECT_EQ(run({"--script", script, "--assets", tree}), 1) << tree;
        EXPECT_EQ(stderr_, "molaroo: the asset tree " + tree + " is missing or empty\n");
    }

    std::string longName = write("long.txt", "tap @" + std::string(60000, 'N') + "\n");
    EXPECT_EQ(run({"--script", longName}), 2);
    EXPECT_LT(stderr_.size(), 200u);
    EXPECT_THAT(stderr_, HasSubstr("script:1: no visible node named \"NNNN"));
    std::string longLine = write("line.txt", "tap @" + std::string(1 << 20, 'N') + "\n");
    EXPECT_EQ(run({"--script", longLine}), 2);
    EXPECT_EQ(stderr_, "script:1: line longer than 65536 bytes\n");
}

// `--script -` in a child process fed one line at a time: each dump's state line comes back on
// standard output before the next line is sent, and the trace equals that of the same lines from a file.
TEST_F(CliTest, LiveScriptFromStandardInputIsAsDeterministicAsAFile) {
    const std::vector<std::string> lines = {"wait 0.25", "tap @Button_play", "dump", "drag 200,150 400,350 0.2",
                                            "dump", "frames 3", "dump"};
    std::string fromFile = dir_ + "/file.jsonl", live = dir_ + "/live.jsonl";
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    ASSERT_EQ(run({"--script", write("s.txt", all), "--trace", fromFile, "--seed", "3"}), 0) << stderr_;
    // The first run left its settings in the shared data directory. Without this the live run
    // would start from a different state than the run it is compared with.
    std::filesystem::remove_all(dir_ + "/UserDefault.json");

    // Index 0 of a pipe is the read end and index 1 the write end: script lines go down toChild,
    // state lines come back through fromChild.
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must also close its own copy of the write end of its input. While that copy stayed
    // open, it would never see end of input after the parent closes its side.
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        runner::CliEnv env;
        env.makeApp = testutil::makeTestApp;
        // _Exit ends the child without static destructors, exit handlers or a flush of buffers
        // copied from the parent, and keeps it from going on into the rest of the test program.
        std::_Exit(runner::runCli({"--headless", "--renderer", "null", "--data", dir_, "--script", "-", "--trace",
                                   live, "--seed", "3"},
                                  env));
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent has closed its copy of the child's output end, so fgets returns null if the child
    // dies, and does not block.
    std::FILE* out = ::fdopen(fromChild[0], "r");
    std::vector<std::string> states;
    for (const std::string& l : lines) {
        std::string line = l + "\n";
        ASSERT_EQ(::write(toChild[1], line.data(), line.size()), ssize_t(line.size()));
        // Only `dump` answers on standard output; waiting for a reply to another command would
        // block both processes.
        if (l != "dump") continue;
        char buf[65536];
        ASSERT_TRUE(std::fgets(buf, sizeof buf, out)) << "no state line after " << states.size() << " dumps";
        // The buffer keeps its newline, so the later substring check also proves that the state
        // ends the trace line.
        states.emplace_back(buf);
    }
    ::close(toChild[1]);  // end of input ends the run
    // The input pipe has to be closed before waitpid: otherwise the child would wait for more
    // lines while the parent waits for the child.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::fclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::string expected = read(fromFile);
    EXPECT_EQ(read(live), expected);
    ASSERT_EQ(states.size(), 3u);
    for (const std::string& st : states) {
        EXPECT_EQ(testutil::json(st)["ev"].GetString(), std::string("state"));
        EXPECT_THAT(expected, HasSubstr(st));  // the very line the trace holds
    }
}

// Live input is judged exactly as the same bytes from a file: a NUL belongs to its line (it neither
// cuts the line short nor joins what follows to the next line), and a bad line stops both alike.
TEST_F(CliTest, LiveLinesAreJudgedAsTheSameBytesFromAFile) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "fra\0x\nmes 5\n"s,
        "wait 0.1\ndump\0\n"s,
        "wait 0.1\n\0\nframes 2\n"s,
        "wait 0.1\r\n# a note\nfly away\n"s,
        "frames 2\ndump"s,  // no newline at the end
        "wait 0.1\nshot "s + std::string(70000, 'x') + ".png\nframes 1\n",  // over the line limit
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const int fromFile = run({"--script", write("s.txt", bytes)});
        const std::string fileErr = stderr_;
        ASSERT_NE(std::freopen(write("in.txt", bytes).c_str(), "rb", stdin), nullptr);
        EXPECT_EQ(run({"--script", "-"}), fromFile);
        EXPECT_EQ(stderr_, fileErr);
    }
    ASSERT_NE(std::freopen(write("in.txt", cases[0]).c_str(), "rb", stdin), nullptr);
    EXPECT_EQ(run({"--script", "-"}), 2);
    EXPECT_THAT(stderr_, ::testing::EndsWith("script:1: unknown command 'fra?x'\n"));
    ASSERT_NE(std::freopen(write("in.txt", cases[5]).c_str(), "rb", stdin), nullptr);
    EXPECT_EQ(run({"--script", "-"}), 2);
    EXPECT_THAT(stderr_, ::testing::EndsWith("script:2: line longer than 65536 bytes\n"));
}

// The null renderer draws nothing to write: a shot there stops the run as a script error at its line.
TEST_F(CliTest, AShotOnTheNullRendererIsAScriptError) {
    const std::string trace = dir_ + "/t.jsonl";
    const std::string script = write("s.txt", "frames 2\nshot " + dir_ + "/a.png\nshot b.png\n");
    EXPECT_EQ(run({"--script", script, "--trace", trace}), 2);
    EXPECT_EQ(stderr_, "script:2: shot needs the GL renderer (--renderer gl)\n");  // said once
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/a.png"));
    EXPECT_THAT(read(trace), ::testing::EndsWith("\"ev\":\"exit\",\"code\":2}\n"));
}

// Each byte is xored in before the multiplication, so the order of bytes matters. The product
// wraps modulo 2^64, which is defined for unsigned types, and the unsigned char keeps bytes above
// 127 from being sign-extended. The golden value depends on both constants, so changing either one
// invalidates it.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Any change in what a scripted run traces (frame stamps, event order, fields, the runner's input timing)
// changes this hash; update it only for an intended change, after reading the new trace.
TEST_F(CliTest, ScriptedRunTraceHasAGoldenHash) {
    std::string script = write("golden.txt",
                               "wait 0.25\n"
                               "tap @Button_play\n"
                               "drag 200,150 400,350 0.2\n"
                               "down @Button_play\nmove 330,560\nup 330,560\n"
                               "shake\n"
                               "accel 0 -1 0\n"
                               "frames 3\n"
                               "dump\n"
                               "key back\n");
    std::string a = dir_ + "/a.jsonl", b = dir_ + "/b.jsonl";
    ASSERT_EQ(run({"--script", script, "--trace", a, "--seed", "7"}), 0) << stderr_;
    std::filesystem::remove_all(dir_ + "/UserDefault.json");
    ASSERT_EQ(run({"--script", script, "--trace", b, "--seed", "7"}), 0) << stderr_;
    std::string ta = read(a);
    EXPECT_EQ(ta, read(b));
    std::string c = dir_ + "/c.jsonl";
    ASSERT_EQ(run({"--script", script, "--trace", c, "--seed", "8"}), 0) << stderr_;
    EXPECT_NE(ta, read(c));  // the seed reaches the game's random choices
    EXPECT_EQ(fnv1a(ta), 2644735941467288367ull) << ta;
}

}  // namespace
