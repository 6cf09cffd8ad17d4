// The desktop host behind OrbJni: every call traced by its host method name, answers from --host,
// photo paths, e-mail through xdg-email with an argument vector, the exit flow.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Orb/OrbJni.h"
#include "RunnerFixture.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/Trace.h"

namespace {

using testutil::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class HostDesktopTest : public testutil::RunnerTest {
protected:
    // Reduces the traced host events to short text that can be compared without frame and time.
    // For example, {"f":2,"t":0.033,"ev":"host","call":"ExitAD","args":[]} becomes "ExitAD []". It
    // reads harness_, so the test must have booted first.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> out;
        for (const std::string& l : harness_->traceOf("host")) {
            rapidjson::Document d = json(l);
            // Drop the stamps: "call args [result]".
            std::string s = std::string(d["call"].GetString()) + " " + l.substr(l.find("\"args\":") + 7);
            // The text cut from the line still ends with the brace that closes the whole event,
            // and this removes it.
            s.pop_back();
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(HostDesktopTest, EveryOperationIsTracedByItsHostMethodName) {
    boot();
    OrbJni* host = OrbJni::getInstance();
    host->More();
    host->showBannerAD();
    host->hideBannerAD();
    host->share();
    host->comment();
    host->shareToEmail("/tmp/p q.png");
    host->FlushCapturePicture("/tmp/p q.png");
    host->showParentsMail();
    host->showPopAD();
    host->showOnLoadAd();
    host->ShowNativeAdForLoading();
    // This one call leaves two lines in the trace: hideNativeAd, then showBannerAD, as the banner
    // comes back once the native ad is gone.
    host->HideNativeAd();
    host->hideOptAD();
    EXPECT_FALSE(host->IsNativeWithPop());
    EXPECT_FALSE(host->HaveNativeAd());
    EXPECT_FALSE(host->CanShowOptAD());
    EXPECT_TRUE(host->isrequestEmail());
    EXPECT_FALSE(host->hasAccelerometer());
    // The banner height is answered without a trace line, so the expected list ends with
    // hasAccelerometer.
    EXPECT_EQ(host->GetBannerHeight(), 0);
    EXPECT_THAT(hostCalls(),
                ElementsAre("More []", "showBannerAD []", "hideBannerAD []", "share []", "comment []",
                            "sendEmail [\"/tmp/p q.png\"]", "flushCameraEnviroment [\"/tmp/p q.png\"]",
                            "showParentsMail []", "showPopAD []", "showOnLoadAds []", "showNativeAdForLoading []",
                            "hideNativeAd []", "showBannerAD []", "hideOptAD []",
                            "isNativeWithPop [],\"result\":false", "isNativeLoaded [],\"result\":false",
                            "canShowOptAD [],\"result\":false", "isrequestEmail [],\"result\":true",
                            "hasAccelerometer [],\"result\":false"));
}

TEST_F(HostDesktopTest, RectanglesAreScaledToWindowPixelsAndTracedAsIntegers) {
    runner::Options o;
    o.width = 1080, o.height = 1920;  // design 640 x 1137.7778: 1.6875 pixels a unit
    boot(o);
    std::vector<std::string> lines;
    eng::setLogLevel(eng::LogPriority::Debug);
    // The sink keeps debug messages only, and the level was lowered just above so that they get
    // through. Both are put back after the two calls, because the sink writes into a local vector.
    eng::setLogSink([&](eng::LogPriority p, std::string_view tag, std::string_view msg) {
        if (p == eng::LogPriority::Debug) lines.push_back(std::string(tag) + ": " + std::string(msg));
    });
    OrbJni::getInstance()->showNativeWithRect(eng::Rect(100, 200, 300, 150), 3);
    OrbJni::getInstance()->showOptAD(10, 20, 30, 41);
    eng::setLogSink(nullptr);
    eng::setLogLevel(eng::LogPriority::Info);
    // The fractions are cut, not rounded: 200 * 1.6875 = 337.5 gives 337, and 10 * 1.6875 = 16.875
    // gives 16. The trailing 3 is not part of the rectangle and passes through unscaled.
    EXPECT_THAT(hostCalls(), ElementsAre("showNativeAdWithRect [168,337,506,253,3]", "showOptAD [16,33,50,69]"));
    // The native ad's pixels are logged before the call; the icon ad's are not.
    EXPECT_THAT(lines, ElementsAre("OrbJni: =ShowNativeAdWithRect======x=168,y=337,w=506,h=253"));
}

TEST(HostRect, TruncatesTowardZeroAndDoesNotFlipY) {
    struct Case {
        eng::Rect design;
        OrbJni::PixelRect pixels;
    };
    eng::Director* d = eng::Director::getInstance();
    // This test has no fixture and boots no run, so it sets up the shared director with a view of
    // its own and resets it before and after.
    d->reset();
    eng::GLView* view = eng::GLView::createPlain(1080, 1920);
    view->setDesignResolutionSize(640, 1137.7778f, eng::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    const Case cases[] = {
        {{100, 200, 300, 150}, {168, 337, 506, 253}},
        {{0, 0, 640, 1137.7778f}, {0, 0, 1080, 1920}},
        {{-1.9f, -0.5f, 0.5f, 0.59f}, {-3, 0, 0, 0}},  // -3.2 -> -3, -0.84 -> 0: toward zero
        {{1e30f, -1e30f, 1, 1}, {2147483520, -2147483520, 1, 1}},  // out of int range: clamped
    };
    // The clamped rows expect 2147483520 because that is the largest float below 2^31. In the row
    // of small values, the height 0.59 * 1.6875 = 0.996 still becomes 0, which rounding would have
    // made 1.
    for (const Case& c : cases) EXPECT_EQ(OrbJni::toHostPixels(c.design), c.pixels) << c.design.origin.x;
    d->setOpenGLView(nullptr);
    d->reset();
}

TEST_F(HostDesktopTest, AnswersOverrideTheDefaults) {
    runner::Options o;
    // The keys are the host's method names, not those of the C++ calls: isNativeLoaded answers
    // HaveNativeAd. The yes-or-no values are the opposite of the defaults, so an answer that was
    // ignored would show.
    o.hostAnswers = {{"isNativeLoaded", true}, {"canShowOptAD", true}, {"isNativeWithPop", true},
                     {"isrequestEmail", false}, {"hasAccelerometer", true},
                     {"getCaptureImgPath", std::string("shots/a.png")}};
    boot(o);
    OrbJni* host = OrbJni::getInstance();
    EXPECT_TRUE(host->HaveNativeAd());
    EXPECT_TRUE(host->CanShowOptAD());
    EXPECT_TRUE(host->IsNativeWithPop());
    EXPECT_FALSE(host->isrequestEmail());
    EXPECT_TRUE(host->hasAccelerometer());
    // A relative path lies under the data directory (its folders are made by the photo's write).
    std::string path = host->getCaptureImgPath();
    EXPECT_EQ(path, eng::FileUtils::getInstance()->getWritablePath() + "shots/a.png");
    // The trace holds the full path handed to the game, not the relative text given as the answer.
    EXPECT_EQ(hostCalls().back(), "getCaptureImgPath [],\"result\":" + eng::trace::quote(path));
}

TEST_F(HostDesktopTest, ARelativePhotoAnswerCannotClimbOutOfTheDataFolder) {
    runner::Options o;
    // Two steps up would leave the data directory, so this answer is dropped and the default
    // numbered photo path is used in its place.
    o.hostAnswers = {{"getCaptureImgPath", std::string("../../escaped.png")}};
    boot(o);
    std::string path = OrbJni::getInstance()->getCaptureImgPath();
    EXPECT_THAT(path, ::testing::EndsWith("/photos/photo-1.png"));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the data directory.
    EXPECT_EQ(path.rfind(eng::FileUtils::getInstance()->getWritablePath(), 0), 0u) << path;
}

TEST_F(HostDesktopTest, DefaultPhotoPathsNeverOverwriteEarlierPhotos) {
    boot();
    OrbJni* host = OrbJni::getInstance();
    std::string first = host->getCaptureImgPath();
    EXPECT_THAT(first, ::testing::EndsWith("/photos/photo-1.png"));
    EXPECT_EQ(host->getCaptureImgPath(), first);  // nothing written yet
    // Asking for a path creates no folder, so the test has to make it before it can write a file
    // there.
    std::filesystem::create_directories(std::filesystem::path(first).parent_path());
    std::ofstream(first) << "png";
    // The name counts as taken once its file exists, and the next free number follows.
    EXPECT_THAT(host->getCaptureImgPath(), ::testing::EndsWith("/photos/photo-2.png"));
}

TEST(HostPictures, PicturesDirectoryFollowsXdgSettings) {
    std::string dir = testutil::makeTempDir();
    // The old values are copied into strings, because the pointers from getenv may no longer hold
    // them after setenv.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    std::string xdgConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/cfg").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    // Neither the variable nor the settings file exists yet, so the result is the plain Pictures
    // folder under HOME. The steps below add the two sources in rising order of priority.
    EXPECT_EQ(OrbJniDesktop::picturesDirectory(), dir + "/Pictures");
    std::filesystem::create_directories(dir + "/cfg");
    std::ofstream(dir + "/cfg/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                                                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The entry for the desktop folder is passed over, and $HOME inside the quoted value is
    // replaced by the current home directory.
    EXPECT_EQ(OrbJniDesktop::picturesDirectory(), dir + "/Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    // The environment variable wins although the settings file is still there.
    EXPECT_EQ(OrbJniDesktop::picturesDirectory(), "/srv/pics");
    unsetenv("XDG_PICTURES_DIR");
    setenv("HOME", home.c_str(), 1);
    // A variable that was not set before is removed again, since setting it to an empty string
    // would leave it defined.
    if (xdgConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", xdgConfig.c_str(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(HostDesktopTest, EmailStartsXdgEmailWithTheExactArgumentsAndNoShell) {
    // A stand-in xdg-email on PATH records its arguments, one a line.
    std::string bin = dir_ + "/bin";
    std::filesystem::create_directories(bin);
    std::string out = dir_ + "/args.txt";
    {
        std::ofstream s(bin + "/xdg-email");
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".tmp'\n/bin/mv '" << out
          << ".tmp' '" << out << "'\n";
    }
    chmod((bin + "/xdg-email").c_str(), 0755);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // PATH is replaced, not extended, so an xdg-email installed on the machine cannot be started
    // by this test.
    setenv("PATH", bin.c_str(), 1);

    boot();
    // The test's own backend goes in after boot and takes the place of the one the run was using.
    OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{{}, {}, true}));
    // A shell would split this name at its blanks and run the parts in $( ) and backquotes, which
    // would leave a file named "pwned". It has to arrive unchanged as a single argument.
    const std::string path = dir_ + "/my photo; $(touch pwned) `id`.png";
    OrbJni::getInstance()->shareToEmail(path.c_str());
    // The mail program runs on its own while the call returns, so the test polls for the result
    // for up to 500 * 10 ms, about 5 seconds. If nothing appears, the argument list stays empty
    // and the comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::vector<std::string> args;
    for (std::string l; std::getline(in, l);) args.push_back(l);
    EXPECT_THAT(args, ElementsAre("--subject", "A photo from Molaroo", "--attach", path));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    // Without xdg-email the call is logged and the game goes on.
    setenv("PATH", dir_.c_str(), 1);
    // PATH now points to a folder that has no xdg-email directly in it, so the start fails.
    OrbJni::getInstance()->shareToEmail("x.png");
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_FALSE(logMessages().empty());
    EXPECT_THAT(logMessages().back(), HasSubstr("cannot start xdg-email"));
    // Both calls are in the trace, the failed one included, since the trace records what the game
    // asked for and not how it went.
    EXPECT_EQ(hostCalls().size(), 2u);
}

TEST_F(HostDesktopTest, ExitFlowAsksOnTheDesktopAndQuitsAtOnceHeadless) {
    boot();
    OrbJni* host = OrbJni::getInstance();
    int asked = 0;
    bool answer = false;
    // The question captures both locals by reference, so changing the answer later reaches the
    // backend already in place.
    host->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{{}, [&] {
                                                                                 ++asked;
                                                                                 return answer;
                                                                             },
                                                                             true}));
    host->ExitAD();
    EXPECT_EQ(asked, 1);
    // A "no" leaves the director running; the same call ends it once the answer is yes.
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    answer = true;
    host->ExitAD();
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

TEST(HostAnswers, ParseKeepsValidAnswersAndNamesEveryBadOne) {
    std::vector<std::string> errors;
    auto answers = OrbJniDesktop::parseAnswers(
        R"({"isNativeLoaded": true, "canShowOptAD": "yes", "nope": 1, "getCaptureImgPath": "a/b.png"})", errors);
    // A bad entry does not stop the parsing: both errors are reported in the order of the text,
    // and the two good answers around them are kept.
    EXPECT_THAT(errors, ElementsAre("host answer \"canShowOptAD\" must be true or false", "unknown host answer \"nope\""));
    ASSERT_EQ(answers.size(), 2u);
    // The value is read by its exact type, so a true stored as a string would throw here.
    EXPECT_EQ(std::get<bool>(answers.at("isNativeLoaded")), true);
    EXPECT_EQ(std::get<std::string>(answers.at("getCaptureImgPath")), "a/b.png");
}

}  // namespace
