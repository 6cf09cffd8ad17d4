// Where a photo may land: only a new file with a picture name, never the settings or a file that is
// there already, never through a link planted in the data folder, and a write that fails (here under
// a file-size limit smaller than the photo) costs one line, leaves nothing behind and ends nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>

#include <rapidjson/document.h>

#include "FaultSupport.h"
#include "support/Screens.h"

namespace {

namespace fs = std::filesystem;

class PhotoWrite : public testsupport::PhotoTest {
protected:
    // The messages of the error lines so far, as logged.
    std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (const std::string& l : h().traceOf("log")) {
            rapidjson::Document d;
            d.Parse(l.c_str(), l.size());
            if (!d.HasParseError() && d["prio"] == "error")
                out.emplace_back(d["msg"].GetString(), d["msg"].GetStringLength());
        }
        return out;
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PhotoWrite, OnlyANewPictureFileIsEverWritten) {
    const fs::path outside = data_.string() + "_outside";
    const struct {
        const char* why;
        std::optional<std::string> answer;  // getCaptureImgPath; none: the host's own photos/ name
        rlim_t sizeLimit;                   // file-size limit while the photo is saved (0: none)
        std::string line;                   // in the one error line; empty: no line
        std::string lands;                  // where the photo is, under the data folder; empty: nowhere
    } cases[] = {
        {"a new name", std::string("shots/new.png"), 0, "", "shots/new.png"},
        {"a size limit smaller than the photo", std::nullopt, 2048,
         "the photo could not be saved (cannot write " + data_.string() + "/photos/photo-1.png: File too large)", ""},
        {"the settings file", std::string("UserDefault.json"), 0,
         "getCaptureImgPath: \"UserDefault.json\" is not a picture name (.png, .jpg or .jpeg); "
         "the photo goes to photos/",
         "photos/photo-1.png"},
        {"an earlier photo", std::string("shots/old.png"), 0,
         "\"shots/old.png\" names a file that exists (a photo never replaces one)", "photos/photo-1.png"},
        {"a folder linked out of the data folder", std::string("away/a.png"), 0,
         "\"away/a.png\" passes through a link in the data folder", "photos/photo-1.png"},
        {"a newline", std::string("a\nb.png"), 0, R"("a\nb.png" holds control characters)", "photos/photo-1.png"},
        {"a terminal escape", std::string("\x1b[2Jx.png"), 0, R"("\x1b[2Jx.png" holds control characters)",
         "photos/photo-1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        run_.harness.reset();
        fs::remove_all(data_);
        fs::remove_all(outside);
        fs::create_directories(data_ / "shots");
        fs::create_directories(outside);
        std::ofstream(data_ / "shots/old.png") << "an earlier photo";
        fs::create_symlink(outside, data_ / "away");
        OrbJniDesktop::Answers host;
        if (c.answer) host["getCaptureImgPath"] = *c.answer;
        ASSERT_NE(enterWith(host), nullptr);
        // Settings as the game keeps them, to see that they stay whole.
        std::ofstream(data_ / "UserDefault.json") << "{\"IS_SOUND_ON\":false,\"CURR_ROLE\":2}";
        PhotoForm* photo = openPhoto();
        ASSERT_NE(photo, nullptr);
        const size_t errorsBefore = errorLines().size();
        {
            // The default action of SIGXFSZ ends the process: the game must not be left to it.
            std::optional<faults::FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit, SIG_DFL);
            tapNamed("Button_photo");
            h().seconds(0.2);
        }
        std::vector<std::string> errors = errorLines();
        errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(errorsBefore));
        if (c.line.empty()) {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        } else {
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
            for (unsigned char ch : errors[0]) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << errors[0];
        }
        if (c.lands.empty()) {
            EXPECT_EQ(photo->getCapturePath(), "");
        } else {
            EXPECT_EQ(photo->getCapturePath(), (data_ / c.lands).string());
            EXPECT_EQ(readAll(data_ / c.lands).substr(1, 3), "PNG");
        }
        EXPECT_EQ(readAll(data_ / "UserDefault.json"), "{\"IS_SOUND_ON\":false,\"CURR_ROLE\":2}");
        EXPECT_EQ(readAll(data_ / "shots/old.png"), "an earlier photo");
        EXPECT_TRUE(fs::is_empty(outside));
        for (const auto& e : fs::recursive_directory_iterator(data_))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        // The screen goes on: the next press saves (the first file is kept) or finds the file saved.
        tapNamed("Button_photo");
        EXPECT_FALSE(photo->getCapturePath().empty());
    }
    run_.harness.reset();
    fs::remove_all(outside);
}

}  // namespace
