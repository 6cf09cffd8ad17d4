/*
 * Turns a setting's id into its key text and reads or writes the value stored under it through
 * eng::UserDefault. The getters and setters ask getSaveKey first and take an empty key as a
 * refusal: a getter then hands back the caller's default, a setter returns before it touches the
 * storage. No value is cached here, so a read goes to the engine's storage each time.
 */
#include "Entity/SaveManage.h"

#include "eng/Log.h"
#include "eng/UserDefault.h"

const char* const em_save_mapping[SAVE_ID_COUNT] = {
    "",
    "IS_SOUND_ON",
    "IS_BOY_LOCK",
    "IS_GIRL_LOCK",
    "IS_MAN_LOCK",
    "IS_NEGRO_LOCK",
    "IS_WARITER_LOCK",
    "IS_WOMAN_LOCK",
    "CURR_ROLE",
    "SEL_ROLE",
    "IS_NEW",
};

std::string SaveMapping::getSaveKey(SAVE_ID id) {
    if (id <= SAVE_ID_NONE || id >= SAVE_ID_COUNT) {
        ENG_ASSERT_LINE();
        return {};
    }
    return em_save_mapping[id];
}

int SaveManage::getIntSave(SAVE_ID id, int def) {
    std::string key = SaveMapping::getSaveKey(id);
    if (key.empty()) return def;
    return eng::UserDefault::getInstance()->getIntegerForKey(key.c_str(), def);
}

bool SaveManage::getBoolSave(SAVE_ID id, bool def) {
    std::string key = SaveMapping::getSaveKey(id);
    if (key.empty()) return def;
    return eng::UserDefault::getInstance()->getBoolForKey(key.c_str(), def);
}

void SaveManage::setIntSave(SAVE_ID id, int value) {
    std::string key = SaveMapping::getSaveKey(id);
    if (key.empty()) return;
    auto* ud = eng::UserDefault::getInstance();
    ud->setIntegerForKey(key.c_str(), value);
    ud->flush();
}

void SaveManage::setBoolSave(SAVE_ID id, bool value) {
    std::string key = SaveMapping::getSaveKey(id);
    if (key.empty()) return;
    auto* ud = eng::UserDefault::getInstance();
    ud->setBoolForKey(key.c_str(), value);
    ud->flush();
}

void SaveManage::resetProgress() {
    setBoolSave(IS_BOY_LOCK, false);
    // Relies on the lock ids running without a gap from 3 to 7; another id placed between them
    // would be set to true as well.
    for (int id = IS_GIRL_LOCK; id <= IS_WOMAN_LOCK; ++id) setBoolSave(static_cast<SAVE_ID>(id), true);
    setIntSave(CURR_ROLE, 0);
    setIntSave(SEL_ROLE, 0);
    setBoolSave(IS_NEW, true);
}
