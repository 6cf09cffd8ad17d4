/*
 * Plays music and effects by sound id through eng::AudioEngine and keeps the sound switch. An id
 * is checked against the table, turned into a path, resolved by the file utilities and then handed
 * to the engine. The switch is read from SaveManage at construction; while it is off, a play
 * request is only traced as muted. One effect at a time can be remembered by its handle, and that
 * is the one the stopSound calls act on.
 */
#include "Entity/SoundManage.h"

#include "Entity/SaveManage.h"
#include "eng/AudioEngine.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/Trace.h"

// The position is the sound id, so the order must follow RES_SOUND_ID and there must be
// SOUND_COUNT entries: a shorter list would leave null pointers at its end. Positions 40 and 41
// name the same file; dropping the repeat would shift every later sound by one.
const char* const g_arrSounds[SOUND_COUNT] = {
    "Sound/android/bg.ogg",
    "Sound/android/brush.ogg",
    "Sound/android/button.ogg",
    "Sound/android/camera.ogg",
    "Sound/android/effect_tanchukuang.ogg",
    "Sound/android/effect_daoju.ogg",
    "Sound/android/effect_xuepao.ogg",
    "Sound/android/effect_xijun_2.ogg",
    "Sound/android/effect_flashlight.ogg",
    "Sound/android/item_buyaqi.ogg",
    "Sound/android/item_yashua.ogg",
    "Sound/android/item_dianzhuizi.ogg",
    "Sound/android/effect_niezi.ogg",
    "Sound/android/effect_penqiang.ogg",
    "Sound/android/effect_yatao.ogg",
    "Sound/android/select_role.ogg",
    "Sound/android/item_complete.ogg",
    "Sound/android/menu_complete.ogg",
    "Sound/android/effect-bingkuai_hit.ogg",
    "Sound/android/effect-bingkuai_touch.ogg",
    "Sound/android/effect-chouzhi.ogg",
    "Sound/android/effect-clock.ogg",
    "Sound/android/effect-jishui.ogg",
    "Sound/android/effect-kouqi.ogg",
    "Sound/android/effect-nangzhong.ogg",
    "Sound/android/effect-neiguijing.ogg",
    "Sound/android/effect-penwu.ogg",
    "Sound/android/effect-qianzi.ogg",
    "Sound/android/effect-rolescene_enter.ogg",
    "Sound/android/effect-toushijing-move.ogg",
    "Sound/android/effect-xishuiqi.ogg",
    "Sound/android/effect-yaogao.ogg",
    "Sound/android/effect-zhentong.ogg",
    "Sound/android/item-chuifeng-begin.ogg",
    "Sound/android/item-chuifeng-end.ogg",
    "Sound/android/effect_guangnengqiang.ogg",
    "Sound/android/item-huasa-begin.ogg",
    "Sound/android/item-huasa-end.ogg",
    "Sound/android/item_penhu.ogg",
    "Sound/android/laser.ogg",
    "Sound/android/effect_zhuanpan.ogg",
    "Sound/android/effect_zhuanpan.ogg",
    "Sound/android/dianmodao.ogg",
    "Sound/android/wannengxi.ogg",
    "Sound/android/siwang.ogg",
    "Sound/android/huanhu.ogg",
    "Sound/android/buysuccess.ogg",
    "Sound/android/unlockkeshi.ogg",
    "Sound/android/pick.ogg",
    "Sound/android/stamp.ogg",
    "Sound/android/picker_open.ogg",
    "Sound/android/back.ogg",
    "Sound/android/paint.ogg",
};

namespace {
bool validId(int id) { return id >= 0 && id < SOUND_COUNT; }

// The full path as the file utilities resolve it; the plain name when it is not found, so that the
// audio engine reports the missing file itself.
std::string resolve(RES_SOUND_ID id) {
    std::string path = SoundMapping::getSoundPath(id);
    if (path.empty()) return path;
    std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}
}  // namespace

std::string SoundMapping::getSoundPath(RES_SOUND_ID id) {
    if (!validId(id)) {
        ENG_ASSERT_LINE();
        return {};
    }
    return g_arrSounds[id];
}

SoundManage::SoundManage() {
    soundOn = SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true);
    auto* audio = eng::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(resolve(SOUND_BG));
    // Starts at 1 because entry 0 is the background track, which goes through the music preload
    // instead. Preloading does not look at the switch, so sounds turned on later have been through
    // it too.
    for (int id = 1; id < SOUND_COUNT; ++id) audio->preloadEffect(resolve(static_cast<RES_SOUND_ID>(id)));
    audio->setBackgroundMusicVolume(0.2f);
}

void SoundManage::setSoundOn(bool on) {
    // Set before playMusic is called below, which tests this field: with the old value, switching
    // on would give a muted trace line and no music.
    soundOn = on;
    if (!on) {
        auto* audio = eng::AudioEngine::getInstance();
        if (audio->isBackgroundMusicPlaying()) {
            audio->stopBackgroundMusic();
            eng::trace::emit("stopMusic");
        }
    } else {
        playMusic(SOUND_BG);
    }
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, on);
}

void SoundManage::playMusic(RES_SOUND_ID id) {
    if (!validId(id)) {
        ENG_ASSERT_LINE();
        return;
    }
    if (!soundOn) {
        eng::trace::emit("music", {{"id", static_cast<int>(id)}, {"loop", true}, {"muted", true}});
        return;
    }
    auto* audio = eng::AudioEngine::getInstance();
    // Music that is already playing goes on, even when id names another track, and no trace line
    // is written. Repeated calls therefore do not restart the track.
    if (audio->isBackgroundMusicPlaying()) return;
    audio->playBackgroundMusic(resolve(id), true);
    eng::trace::emit("music", {{"id", static_cast<int>(id)}, {"loop", true}});
}

void SoundManage::playSound(RES_SOUND_ID id, bool keep, bool loop) {
    if (!validId(id)) {
        ENG_ASSERT_LINE();
        return;
    }
    if (!soundOn) {
        eng::trace::emit("sound", {{"id", static_cast<int>(id)}, {"loop", loop}, {"muted", true}});
        return;
    }
    unsigned handle = eng::AudioEngine::getInstance()->playEffect(resolve(id), loop, 1.0f, 0.0f, 1.0f);
    eng::trace::emit("sound", {{"id", static_cast<int>(id)}, {"loop", loop}});
    // A play without keep leaves the remembered handle alone, so a short sound played during a
    // kept loop does not stop that loop from being ended later. A further kept play takes the
    // place of the earlier one.
    if (keep) {
        keptEffect = handle;
        keptEffectId = id;
    }
}

void SoundManage::stopSound() {
    // Handle 0 means nothing is kept, which makes a second call in a row do nothing.
    if (!soundOn || keptEffect == 0) return;
    eng::AudioEngine::getInstance()->stopEffect(keptEffect);
    keptEffect = 0;
    keptEffectId = -1;
}

void SoundManage::stopSound(RES_SOUND_ID id) {
    // Stops the kept effect only if it was started under this id. With 21 kept, a call for 30
    // changes nothing, so a late stop for one sound cannot cut off another that has since taken
    // its place.
    if (!soundOn || keptEffect == 0 || keptEffectId != static_cast<int>(id)) return;
    stopSound();
}
