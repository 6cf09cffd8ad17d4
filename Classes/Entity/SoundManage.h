// Background music and sound effects by id, following the saved sound switch. Every effect played,
// music started or stopped is a trace event (also while the switch is off, marked muted).
#pragma once
#include <string>

#include "Orb/Singleton.h"
#include "eng/Ref.h"

enum RES_SOUND_ID {
    SOUND_BG = 0,
    SOUND_BRUSH = 1,
    SOUND_BUTTON = 2,
    SOUND_CAMERA = 3,
    SOUND_TANCHUKUANG = 4,
    SOUND_DAOJU = 5,
    SOUND_XUEPAO = 6,
    SOUND_XIJUN_2 = 7,
    SOUND_FLASHLIGHT = 8,
    SOUND_BUYAQI = 9,
    SOUND_YASHUA = 10,
    SOUND_DIANZHUIZI = 11,
    SOUND_NIEZI = 12,
    SOUND_PENQIANG = 13,
    SOUND_YATAO = 14,
    SOUND_SELECT_ROLE = 15,
    SOUND_ITEM_COMPLETE = 16,
    SOUND_MENU_COMPLETE = 17,
    SOUND_BINGKUAI_HIT = 18,
    SOUND_BINGKUAI_TOUCH = 19,
    SOUND_CHOUZHI = 20,
    SOUND_CLOCK = 21,
    SOUND_JISHUI = 22,
    SOUND_KOUQI = 23,
    SOUND_NANGZHONG = 24,
    SOUND_NEIGUIJING = 25,
    SOUND_PENWU = 26,
    SOUND_QIANZI = 27,
    SOUND_ROLESCENE_ENTER = 28,
    SOUND_TOUSHIJING_MOVE = 29,
    SOUND_XISHUIQI = 30,
    SOUND_YAOGAO = 31,
    SOUND_ZHENTONG = 32,
    SOUND_CHUIFENG_BEGIN = 33,
    SOUND_CHUIFENG_END = 34,
    SOUND_GUANGNENGQIANG = 35,
    SOUND_HUASA_BEGIN = 36,
    SOUND_HUASA_END = 37,
    SOUND_PENHU = 38,
    SOUND_LASER = 39,
    SOUND_ZHUANPAN = 40,
    SOUND_ZHUANPAN_2 = 41,
    SOUND_DIANMODAO = 42,
    SOUND_WANNENGXI = 43,
    SOUND_SIWANG = 44,
    SOUND_HUANHU = 45,
    SOUND_BUYSUCCESS = 46,
    SOUND_UNLOCKKESHI = 47,
    // Answers to the drawing screen's and every screen's own actions.
    SOUND_PICK = 48,         // a colour or pattern chosen
    SOUND_STAMP = 49,        // a stamp pressed on
    SOUND_PICKER_OPEN = 50,  // any picker opens
    SOUND_BACK = 51,         // the back key taken by a screen
    SOUND_PAINT = 52,        // loops while a finger paints a stroke
    SOUND_COUNT = 53,
};

// Asset path of each sound, indexed by RES_SOUND_ID.
extern const char* const g_arrSounds[SOUND_COUNT];

class SoundMapping {
public:
    // The path of id; "" with an assertion line for an id outside 0 to SOUND_COUNT - 1.
    static std::string getSoundPath(RES_SOUND_ID id);
};

class SoundManage : public orb::Singleton<SoundManage, eng::Ref> {
public:
    // Reads the saved switch, preloads the music and every effect, sets the music volume to 0.2.
    SoundManage();

    bool isSoundOn() const { return soundOn; }
    // Off stops the music; on starts music 0. Effects already running go on. Saved at once.
    void setSoundOn(bool on);
    // Starts id as looping music unless the switch is off or music is already playing.
    void playMusic(RES_SOUND_ID id);
    // Starts the effect unless the switch is off; with keep, its handle becomes keptEffect.
    void playSound(RES_SOUND_ID id, bool keep = false, bool loop = false);
    // Stops the kept effect (switch on only).
    void stopSound();
    // Stops the kept effect when it was started for id (switch on only).
    void stopSound(RES_SOUND_ID id);

    bool soundOn = true;
    unsigned keptEffect = 0;
    // The id keptEffect was started for (-1: none).
    int keptEffectId = -1;
};
