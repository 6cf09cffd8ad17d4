// Two copies of the game on one data folder: the copy that runs first keeps the folder; a second copy
// says so in one line, plays, and saves nothing, so it never writes its values over the first's.
// Once the first has ended, the next copy saves again on top of what the first saved.
#include <gtest/gtest.h>

#include "FaultSupport.h"

namespace {

namespace fs = std::filesystem;

// A runner reading its script live from a pipe, its state lines read back from another.
class LiveChild {
public:
    LiveChild(std::vector<std::string> args, const std::string& err) {
        std::string exe = faults::binary();
        std::vector<char*> argv = faults::argvOf(exe, args);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&child_.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) child_.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = ::fdopen(out[0], "r");
    }
    ~LiveChild() { end(); }
    bool started() const { return child_.pid > 0 && fromChild_; }
    // Sends the lines; with a dump last, waits for its state line.
    bool send(const std::string& lines) {
        if (::write(toChild_, lines.data(), lines.size()) != ssize_t(lines.size())) return false;
        if (lines.find("dump\n") == std::string::npos) return true;
        char buf[1 << 16];
        return std::fgets(buf, sizeof buf, fromChild_) != nullptr;
    }
    // Ends the input, which ends the run; its exit code.
    int end() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
        if (fromChild_) std::fclose(fromChild_);
        fromChild_ = nullptr;
        if (child_.pid <= 0) return -1;
        const int code = faults::waitFor(child_);
        child_.pid = -1;
        return code;
    }

private:
    faults::Child child_;
    int toChild_ = -1;
    std::FILE* fromChild_ = nullptr;
};

size_t linesWith(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(TwoCopies, TheSecondCopyOnAFolderSavesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("molaroo_two_copies_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path settings = dir / "data/UserDefault.json";
    // Progress made earlier: two patients unlocked.
    std::ofstream(settings) << R"({"IS_BOY_LOCK":false,"IS_GIRL_LOCK":false,"IS_MAN_LOCK":false,"CURR_ROLE":2})";
    const std::string before = faults::readFile(settings);
    auto args = [&](const std::string& script) {
        return std::vector<std::string>{"--headless", "--renderer", "null", "--data", (dir / "data").string(),
                                        "--script", script};
    };
    const std::string switchOff = (dir / "off.txt").string(), switchOn = (dir / "on.txt").string();
    std::ofstream(switchOff) << "wait 5\ntap @Button_music_on\nwait 0.5\n";
    std::ofstream(switchOn) << "wait 5\ntap @Button_music_off\nwait 0.5\n";
    const std::string lockLine = "another copy is running on " + (dir / "data").string();

    // The first copy waits on the home screen.
    LiveChild first(args("-"), (dir / "first.err").string());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.send("wait 5\ndump\n"));

    // A second copy switches the sound off: it plays, says once that it does not save, and the file
    // stays as the first copy found it.
    faults::Child second = faults::spawn(args(switchOff), (dir / "second.out").string(), (dir / "second.err").string());
    ASSERT_EQ(faults::waitFor(second), 0) << faults::readFile(dir / "second.err");
    const std::string secondErr = faults::readFile(dir / "second.err");
    EXPECT_EQ(linesWith(secondErr, lockLine), 1u) << secondErr;
    EXPECT_EQ(linesWith(secondErr, "W/UserDefault: " + lockLine + "; this one does not save its settings\n"), 1u)
        << secondErr;
    EXPECT_EQ(faults::readFile(settings), before);

    // The first copy's own change is saved, over its own view of the file.
    ASSERT_TRUE(first.send("tap @Button_music_on\nwait 0.5\ndump\n"));
    std::string error;
    auto saved = faults::readSettings(settings, error);
    ASSERT_TRUE(saved) << error;
    EXPECT_FALSE(faults::boolOf(*saved, "IS_SOUND_ON", true));
    EXPECT_EQ(faults::intOf(*saved, "CURR_ROLE", 0), 2);
    EXPECT_EQ(first.end(), 0);
    EXPECT_EQ(linesWith(faults::readFile(dir / "first.err"), lockLine), 0u);

    // With the first copy gone, the next one holds the folder and saves on top of what it left.
    faults::Child third = faults::spawn(args(switchOn), (dir / "third.out").string(), (dir / "third.err").string());
    ASSERT_EQ(faults::waitFor(third), 0) << faults::readFile(dir / "third.err");
    EXPECT_EQ(linesWith(faults::readFile(dir / "third.err"), lockLine), 0u);
    saved = faults::readSettings(settings, error);
    ASSERT_TRUE(saved) << error;
    EXPECT_TRUE(faults::boolOf(*saved, "IS_SOUND_ON", false));
    EXPECT_FALSE(faults::boolOf(*saved, "IS_MAN_LOCK", true));
    EXPECT_EQ(faults::intOf(*saved, "CURR_ROLE", 0), 2);
    fs::remove_all(dir);
}

}  // namespace
