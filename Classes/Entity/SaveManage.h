// Saved settings under fixed keys in the engine's key-value storage; every write is flushed at once.
#pragma once
#include <string>

#include "Orb/Singleton.h"
#include "eng/Ref.h"

enum SAVE_ID {
    SAVE_ID_NONE = 0,
    IS_SOUND_ON = 1,
    IS_BOY_LOCK = 2,
    IS_GIRL_LOCK = 3,
    IS_MAN_LOCK = 4,
    IS_ROLE3_LOCK = 5,  // patient 3; its stored key text is kept as saved files have it
    IS_WARITER_LOCK = 6,
    IS_WOMAN_LOCK = 7,
    CURR_ROLE = 8,
    SEL_ROLE = 9,
    IS_NEW = 10,
    SAVE_ID_COUNT = 11,
};

// Key text of each SAVE_ID, indexed by the id (index 0 has no key).
extern const char* const em_save_mapping[SAVE_ID_COUNT];

class SaveMapping {
public:
    // The key of id; "" with an assertion line for an id outside 1 to 10.
    static std::string getSaveKey(SAVE_ID id);
};

class SaveManage : public orb::Singleton<SaveManage, eng::Ref> {
public:
    SaveManage() = default;

    // The stored value, or def when the key was never written (or the id has no key).
    int getIntSave(SAVE_ID id, int def);
    bool getBoolSave(SAVE_ID id, bool def);
    // Store and flush; an id without a key changes nothing.
    void setIntSave(SAVE_ID id, int value);
    void setBoolSave(SAVE_ID id, bool value);
    // Back to a first game: only the first patient unlocked and chosen, the first hints again. The
    // sound switch stays as it is.
    void resetProgress();
};
