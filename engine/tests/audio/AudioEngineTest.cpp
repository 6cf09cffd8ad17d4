/*
 * Checks the audio engine without producing sound, by giving it a backend that records the calls
 * it receives. The fixture recreates the engine singleton for each of its tests, so handles,
 * volumes and the memory of reported files start fresh. Tests call the engine and then compare the
 * recorded operations, which shows both what is forwarded and what the engine holds back. The
 * fallback test stands apart and lets the engine choose its backend through init.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "eng/AudioEngine.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() / ("molaroo_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The content is plain text, because the engine needs the files to exist but the null
        // backend never decodes them.
        for (const char* n : {"bg.ogg", "button.ogg", "drill.ogg"}) std::ofstream(dir_ / n) << "not decoded";
        AudioEngine::destroyInstance();
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer must be taken before the move. The engine owns the backend from then on,
        // so null_ is valid only until destroyInstance.
        null_ = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // Reduces the record to operation names, so that one comparison covers order, number and
    // absence of calls.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& c : null_->calls()) out.push_back(c.op);
        return out;
    }
    std::filesystem::path dir_;
    NullAudioBackend* null_ = nullptr;
};

// What the game does with sound, and what the null backend keeps of it, call by call.
TEST_F(AudioTest, NullBackendRecordsEveryCall) {
    AudioEngine* a = AudioEngine::getInstance();
    a->preloadBackgroundMusic(path("bg.ogg"));
    a->preloadEffect(path("button.ogg"));
    a->setBackgroundMusicVolume(0.2f);
    a->playBackgroundMusic(path("bg.ogg"), true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    unsigned h1 = a->playEffect(path("button.ogg"));
    unsigned h2 = a->playEffect(path("drill.ogg"), true, 1.f, 0.f, 0.5f);
    EXPECT_EQ(h1, 1u);
    EXPECT_EQ(h2, 2u);
    a->stopEffect(h2);
    a->stopEffect(0);  // no effect has handle 0: not forwarded
    a->pauseBackgroundMusic();
    a->resumeBackgroundMusic();
    a->stopAllEffects();
    a->setEffectsVolume(3.f);  // clamped to 1
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    // Twelve entries: stopping handle 0 and the two isBackgroundMusicPlaying queries leave no
    // trace. The indices used below refer to this order, so a call added above shifts them.
    EXPECT_EQ(ops(), (std::vector<std::string>{"preloadMusic", "preloadEffect", "setMusicVolume", "playMusic",
                                               "playEffect", "playEffect", "stopEffect", "pauseMusic",
                                               "resumeMusic", "stopAllEffects", "setEffectsVolume", "stopMusic"}));
    const auto& c = null_->calls();
    EXPECT_EQ(c[3].path, path("bg.ogg"));
    EXPECT_TRUE(c[3].loop);
    EXPECT_FLOAT_EQ(c[2].value, 0.2f);
    EXPECT_EQ(c[5].path, path("drill.ogg"));
    EXPECT_TRUE(c[5].loop);
    // The recorded value is the last argument of playEffect, 0.5, not the 1 or 0 before it.
    EXPECT_FLOAT_EQ(c[5].value, 0.5f);
    EXPECT_EQ(c[6].handle, h2);
    EXPECT_FLOAT_EQ(c[10].value, 1.f);
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 0.2f);
}

// A missing file starts nothing, returns handle 0 and is reported once, however often it is asked.
TEST_F(AudioTest, MissingFilesAreReportedOnce) {
    engtest::LogCapture log;
    AudioEngine* a = AudioEngine::getInstance();
    EXPECT_EQ(a->playEffect(path("ghost.ogg")), 0u);
    EXPECT_EQ(a->playEffect(path("ghost.ogg")), 0u);
    a->playBackgroundMusic(path("ghost_music.ogg"), true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // Missing files are caught in the engine, before the backend hears of them.
    EXPECT_TRUE(null_->calls().empty());
    // Three requests give two errors: ghost.ogg was asked for twice but counts once, and
    // ghost_music.ogg adds the other.
    EXPECT_EQ(log.errors(), 2) << log.all();
    EXPECT_TRUE(log.contains("ghost.ogg"));
    EXPECT_NE(a->playEffect(path("button.ogg")), 0u);  // the rest still plays
}

// Test runs have no audio device (SDL's dummy driver): the engine falls back to the null backend
// with one info line.
TEST(AudioFallback, DummyDriverMeansNullBackend) {
    const char* drv = std::getenv("SDL_AUDIODRIVER");
    // With another driver init could open a real device, and the expectations below would not
    // hold.
    if (!drv || std::string(drv) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    AudioEngine::destroyInstance();
    engtest::LogCapture log;
    // A false result means there is no real device, yet a usable backend must still be installed.
    EXPECT_FALSE(AudioEngine::getInstance()->init());
    ASSERT_NE(AudioEngine::getInstance()->getBackend(), nullptr);
    EXPECT_FALSE(AudioEngine::getInstance()->getBackend()->isReal());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.errors(), 0);
    // This test has no fixture to clean up after it, so it drops the singleton itself.
    AudioEngine::destroyInstance();
}

}  // namespace
