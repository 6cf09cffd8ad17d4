/*
 * Checks the saved settings and the sound manager built on them, using a storage file in the
 * test's writable directory and an audio backend that records calls instead of playing. Settings
 * go through SaveManage to UserDefault, and a simulated restart drops all three layers so that
 * later reads come from the file. The sound tests compare three views of one request: the backend
 * calls, the trace events and the handle of the kept effect. SoundManage preloads on creation, so
 * the sound files must exist before its first getInstance.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "game/GameTestSupport.h"

namespace {

using gametest::GameTest;

// What a restart does to the settings: the storage and the managers are read afresh.
void restart() {
    // Goes from the user of the settings down to the storage. Pointers taken from getInstance
    // before this call are dead afterwards and must be fetched again.
    SoundManage::deleteInstance();
    SaveManage::deleteInstance();
    eng::UserDefault::destroyInstance();
}

class SaveManageTest : public GameTest {};

TEST_F(SaveManageTest, KeysOfEveryId) {
    const char* keys[] = {"IS_SOUND_ON",   "IS_BOY_LOCK",     "IS_GIRL_LOCK",  "IS_MAN_LOCK",
                          "IS_NEGRO_LOCK", "IS_WARITER_LOCK", "IS_WOMAN_LOCK", "CURR_ROLE",
                          "SEL_ROLE",      "IS_NEW"};
    // Ids start at 1 and the array at 0, so id 2 is compared with keys[1], IS_BOY_LOCK.
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(SaveMapping::getSaveKey(static_cast<SAVE_ID>(id)), keys[id - 1]);
    EXPECT_EQ(SaveMapping::getSaveKey(SAVE_ID_NONE), "");
    EXPECT_EQ(SaveMapping::getSaveKey(static_cast<SAVE_ID>(11)), "");
    // One log line for each of the two ids without a key above.
    EXPECT_EQ(logCount("function:getSaveKey"), 2u);
}

TEST_F(SaveManageTest, FreshInstallationDefaultsAndValuesAcrossARestart) {
    auto* save = SaveManage::getInstance();
    EXPECT_TRUE(save->getBoolSave(IS_SOUND_ON, true));
    // The six lock flags are the ids 2 to 7 in a row, so r + 2 reaches each of them.
    for (int r = 0; r < 6; ++r) EXPECT_TRUE(save->getBoolSave(static_cast<SAVE_ID>(r + 2), true)) << r;
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 0);
    EXPECT_EQ(save->getIntSave(SEL_ROLE, 0), 0);
    EXPECT_TRUE(save->getBoolSave(IS_NEW, true));

    save->setBoolSave(IS_GIRL_LOCK, false);
    save->setIntSave(CURR_ROLE, 1);
    save->setIntSave(SEL_ROLE, 1);
    save->setBoolSave(IS_NEW, false);
    save->setBoolSave(IS_SOUND_ON, false);
    // Reads after a write pass the opposite of the stored value as default, so a lost write cannot
    // go unnoticed.
    EXPECT_FALSE(save->getBoolSave(IS_GIRL_LOCK, true));
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 1);

    restart();
    save = SaveManage::getInstance();
    EXPECT_FALSE(save->getBoolSave(IS_GIRL_LOCK, true));
    // This flag was never written, so it must still give the caller's default after the restart.
    EXPECT_TRUE(save->getBoolSave(IS_MAN_LOCK, true));
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 1);
    EXPECT_EQ(save->getIntSave(SEL_ROLE, 0), 1);
    EXPECT_FALSE(save->getBoolSave(IS_NEW, true));
    EXPECT_FALSE(save->getBoolSave(IS_SOUND_ON, true));
    // An id without a key reads the default and writes nothing.
    save->setIntSave(SAVE_ID_NONE, 5);
    // The result is the default 7 and not the 5 just passed to setIntSave.
    EXPECT_EQ(save->getIntSave(SAVE_ID_NONE, 7), 7);
}

TEST_F(SaveManageTest, EveryWriteIsOnDiskAtOnce) {
    SaveManage::getInstance()->setIntSave(CURR_ROLE, 4);
    // No flush of our own here: the value must already be in the file.
    std::ifstream in(writable_ / "UserDefault.json");
    // Reads the raw file and not UserDefault, whose value in memory would prove nothing about the
    // disk. The extra parentheses keep the line from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CURR_ROLE"), std::string::npos) << text;
}

TEST_F(SaveManageTest, CorruptFileKeepsTheDefaults) {
    {
        // JSON cut off in the middle of a value. The temporary stream closes at the end of the
        // statement, so the text is on disk before it is read.
        std::ofstream(writable_ / "UserDefault.json") << "{\"IS_SOUND_ON\": fal";
    }
    // Drops the loaded storage so that the next access has to parse the broken file.
    eng::UserDefault::destroyInstance();
    auto* save = SaveManage::getInstance();
    EXPECT_TRUE(save->getBoolSave(IS_SOUND_ON, true));
    EXPECT_TRUE(save->getBoolSave(IS_BOY_LOCK, true));
    EXPECT_GE(logs_.size(), 1u);
    // A broken file must not block later writes: this value has to survive the restart.
    save->setBoolSave(IS_BOY_LOCK, false);
    restart();
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_BOY_LOCK, true));
}

class SoundManageTest : public GameTest {
protected:
    // The audio engine plays only files that exist: give every sound an (empty) file.
    void SetUp() override {
        GameTest::SetUp();
        const auto root = writable_ / "assets";
        for (const char* path : g_arrSounds) {
            // An ofstream does not create directories, and the sound paths have some, as in
            // Sound/android/bg.ogg.
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path) << "";
        }
        // Has to be set before a test first asks for SoundManage, which preloads every sound when
        // it is created.
        eng::FileUtils::getInstance()->setAssetRoot(root.string());
    }
    size_t count(const std::string& op) const {
        size_t n = 0;
        for (const auto& c : audio_->calls()) n += c.op == op;
        return n;
    }
    // Gives the newest recorded call of that kind, or null when there is none. It points into the
    // backend's record, so use it before that record is added to or cleared.
    const eng::NullAudioBackend::Call* last(const std::string& op) const {
        const eng::NullAudioBackend::Call* found = nullptr;
        for (const auto& c : audio_->calls()) {
            if (c.op == op) found = &c;
        }
        return found;
    }
};

TEST_F(SoundManageTest, TableOfPaths) {
    EXPECT_EQ(SoundMapping::getSoundPath(SOUND_BG), "Sound/android/bg.ogg");
    EXPECT_EQ(SoundMapping::getSoundPath(SOUND_BUTTON), "Sound/android/button.ogg");
    EXPECT_EQ(SoundMapping::getSoundPath(SOUND_TOUSHIJING_MOVE), "Sound/android/effect-toushijing-move.ogg");
    // Two ids may share one file, so a path does not identify an id.
    EXPECT_EQ(SoundMapping::getSoundPath(SOUND_ZHUANPAN), SoundMapping::getSoundPath(SOUND_ZHUANPAN_2));
    EXPECT_EQ(SoundMapping::getSoundPath(SOUND_UNLOCKKESHI), "Sound/android/unlockkeshi.ogg");
    EXPECT_EQ(SoundMapping::getSoundPath(static_cast<RES_SOUND_ID>(SOUND_COUNT)), "");
    EXPECT_EQ(SoundMapping::getSoundPath(static_cast<RES_SOUND_ID>(-1)), "");
}

TEST_F(SoundManageTest, CreationPreloadsEverySoundAndSetsTheMusicVolume) {
    auto* sound = SoundManage::getInstance();
    EXPECT_TRUE(sound->isSoundOn());
    EXPECT_EQ(count("preloadMusic"), 1u);
    // One sound is the background music and is preloaded as such; the rest are effects.
    EXPECT_EQ(count("preloadEffect"), size_t(SOUND_COUNT - 1));
    ASSERT_NE(last("preloadMusic"), nullptr);
    // Searches for the table's path inside the recorded one, which may have the asset root in
    // front.
    EXPECT_NE(last("preloadMusic")->path.find("Sound/android/bg.ogg"), std::string::npos);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(SoundManageTest, SwitchStartsMusicOnceAndStopsIt) {
    auto* sound = SoundManage::getInstance();
    sound->setSoundOn(true);
    EXPECT_EQ(count("playMusic"), 1u);
    EXPECT_TRUE(last("playMusic")->loop);
    sound->setSoundOn(true);  // already playing: not restarted
    sound->playMusic(SOUND_BG);
    EXPECT_EQ(count("playMusic"), 1u);
    // Requests for music that is already playing leave no trace event either.
    EXPECT_EQ(events("music").size(), 1u);

    sound->setSoundOn(false);
    EXPECT_EQ(count("stopMusic"), 1u);
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(events("stopMusic").size(), 1u);
    // The switch also writes the setting, which is what keeps the sound off after the restart
    // below.
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true));

    restart();
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
}

TEST_F(SoundManageTest, NothingStartsWhileOffButEveryRequestIsTraced) {
    auto* sound = SoundManage::getInstance();
    // Starts a kept effect while sound is on, so that stopSound below has a handle it could act
    // on.
    sound->playSound(SOUND_BUTTON, true, false);
    unsigned kept = sound->keptEffect;
    ASSERT_NE(kept, 0u);
    // Sets the flag directly, because setSoundOn(false) would also stop the music and save the
    // setting.
    sound->soundOn = false;
    audio_->clearCalls();
    sound->playSound(SOUND_CAMERA, true, true);
    sound->playMusic(SOUND_BG);
    sound->stopSound();
    EXPECT_TRUE(audio_->calls().empty());
    EXPECT_EQ(sound->keptEffect, kept);
    auto sounds = events("sound");
    // The button from before and the muted camera request, whose id is 3.
    ASSERT_EQ(sounds.size(), 2u);
    rapidjson::Document muted = gametest::parsed(sounds[1]);
    EXPECT_EQ(muted["id"].GetInt(), 3);
    EXPECT_TRUE(muted["muted"].GetBool());
    EXPECT_TRUE(gametest::parsed(events("music").back())["muted"].GetBool());
}

TEST_F(SoundManageTest, OnlyTheLastKeptEffectIsStopped) {
    auto* sound = SoundManage::getInstance();
    sound->playSound(SOUND_TOUSHIJING_MOVE, true, true);
    unsigned first = sound->keptEffect;
    sound->playSound(SOUND_ZHUANPAN, true, false);
    unsigned second = sound->keptEffect;
    sound->playSound(SOUND_BUTTON);  // not kept
    // An effect that is not kept leaves the remembered handle alone.
    EXPECT_EQ(sound->keptEffect, second);
    EXPECT_NE(first, second);
    const auto* play = last("playEffect");
    EXPECT_FALSE(play->loop);
    EXPECT_FLOAT_EQ(play->value, 1.0f);

    sound->stopSound(SOUND_BUTTON);  // not the kept one's id
    // Still zero, which also shows that keeping the second effect did not stop the first; only its
    // handle was replaced.
    EXPECT_EQ(count("stopEffect"), 0u);
    sound->stopSound(SOUND_ZHUANPAN);
    ASSERT_EQ(count("stopEffect"), 1u);
    EXPECT_EQ(last("stopEffect")->handle, second);
    // Zero means that nothing is kept, so the next stopSound has nothing to stop.
    EXPECT_EQ(sound->keptEffect, 0u);
    sound->stopSound();  // nothing kept any more
    EXPECT_EQ(count("stopEffect"), 1u);
}

}  // namespace
