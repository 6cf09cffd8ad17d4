// A data folder that refuses every write: the game stays playable, says once that its settings cannot
// be saved, and keeps the changed settings in memory for the session. Photos on such a disk fail
// with one line per press and the photo screen goes on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "FaultSupport.h"
#include "photo/PhotoSupport.h"

namespace {

size_t countLines(const std::vector<std::string>& lines, std::initializer_list<std::string> needles) {
    size_t n = 0;
    for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& s : needles) all = all && l.find(s) != std::string::npos;
        n += all;
    }
    return n;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class RefusingDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("molaroo_refusing_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// Home (the sound switched off), the patient selection, the wheel and the game screen, with the trace
// going to a pipe: every settings write fails, one line says so, and the run ends well.
TEST_F(RefusingDisk, TheGameIsPlayedThroughWithOneLineAboutTheSettings) {
    const std::string script = (dir_ / "play.txt").string();
    std::ofstream(script) << "wait 5\n"
                             "tap @Button_music_on\n"
                             "wait 0.5\n"
                             "tap 320,280\nwait 0.5\ntap 320,280\nwait 4\n"
                             "tap 320,587\nwait 3\n"
                             "tap @Button_start\nwait 7.5\n"
                             "tap @Button_next\nwait 2\n"
                             "dump\n";
    const faults::Captured run =
        faults::runCaptured({"--headless", "--renderer", "null", "--seed", "11", "--data", (dir_ / "data").string(),
                             "--script", script, "--trace", "/dev/stdout"},
                            true);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> trace = splitLines(run.out);
    ASSERT_FALSE(trace.empty());

    for (int scene = 2; scene <= 5; ++scene)
        EXPECT_EQ(countLines(trace, {"\"ev\":\"scene\"", "\"id\":" + std::to_string(scene) + ","}), 1u) << scene;
    EXPECT_EQ(countLines(trace, {"\"ev\":\"state\"", "\"GameForm\""}), 1u) << "the game screen is up";
    // Several settings were written and none saved; one line in the trace and on stderr says so.
    EXPECT_GE(countLines(trace, {"\"ev\":\"save\""}), 3u);
    EXPECT_EQ(countLines(trace, {"\"ev\":\"log\"", "settings cannot be saved"}), 1u);
    EXPECT_EQ(countLines(trace, {"\"ev\":\"log\"", "\"prio\":\"error\""}), 1u) << run.out;
    EXPECT_EQ(countLines(splitLines(run.err), {"settings cannot be saved", "File too large"}), 1u) << run.err;
    // The switch holds for the session: every sound after it is muted.
    const size_t off = countLines(trace, {"\"ev\":\"save\"", "IS_SOUND_ON", "false"});
    EXPECT_EQ(off, 1u);
    bool afterSwitch = false;
    size_t mutedAfter = 0, loudAfter = 0;
    for (const std::string& l : trace) {
        if (l.find("\"ev\":\"save\"") != std::string::npos && l.find("IS_SOUND_ON") != std::string::npos)
            afterSwitch = true;
        else if (afterSwitch && l.find("\"ev\":\"sound\"") != std::string::npos)
            (l.find("\"muted\":true") != std::string::npos ? mutedAfter : loudAfter) += 1;
    }
    EXPECT_GT(mutedAfter, 0u);
    EXPECT_EQ(loudAfter, 0u);
    // Nothing half written is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "data"));
}

// No file of this process may grow while it lives (SIGXFSZ ignored, so writes fail with EFBIG).
class NoFileWrites : faults::FileSizeLimit {
public:
    NoFileWrites() : FileSizeLimit(0, SIG_IGN) {}
};

class RefusingDiskPhoto : public phototest::PhotoTest {};

// Saving and mailing a photo on a disk that refuses: one line a press with the reason, no file, no
// "saved" message, no mail; the screen takes the next press and closes as usual.
TEST_F(RefusingDiskPhoto, EachPressFailsWithOneLineAndTheScreenGoesOn) {
    ASSERT_NE(enterWith({}), nullptr);
    PhotoForm* photo = openPhoto();
    ASSERT_NE(photo, nullptr);
    {
        NoFileWrites refuse;
        tapNamed("Button_photo");
        h().seconds(0.5);
        emailAsGrownUp();
        h().seconds(1.5);
    }
    const std::vector<std::string> errors = run_.errors();
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(countLines(errors, {"the photo could not be saved", "photos/", "File too large"}), 2u)
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(photos().empty());
    EXPECT_EQ(hostCalls("flushCameraEnviroment"), 0u);
    EXPECT_EQ(hostCalls("sendEmail"), 0u);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);
    // With the disk back, the next press saves.
    tapNamed("Button_photo");
    h().seconds(PhotoForm::kSaveSeconds);
    EXPECT_EQ(photos().size(), 1u);
}

}  // namespace
