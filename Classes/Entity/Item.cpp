/*
 * Copies one JSON record into typed fields when the tool is built, so later reads never touch the
 * document. Points, rectangles and id lists arrive as text and are parsed here. The two slot
 * lookups then index the parsed lists with a bounds check.
 */
#include "Entity/Item.h"

#include "Entity/JsonField.h"
#include "Orb/Utils.h"
#include "eng/Log.h"

Item::Item(const rapidjson::Value& obj) {
    using namespace jsonfield;
    // A record that is not an object keeps the member defaults from the class, since no field can
    // be read from it.
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    // The key must match the data letter for letter: an absent member reads as 0 without any log
    // line.
    triggerType = getInt(obj, "TriggerTpye", kFile);
    monsterType = getInt(obj, "MonsterTpye", kFile);
    tips = getString(obj, "Tips", kFile);
    tipsPos = Utils::PointFromString(getString(obj, "TipsPos", kFile));
    trigger = Utils::RectFromString(getString(obj, "Trigger", kFile));
    moveRange = Utils::RectFromString(getString(obj, "MoveRange", kFile));
    soundIds = Utils::SplitStringToInt(getString(obj, "SoundID", kFile), ",");
    aniIds = Utils::SplitStringToInt(getString(obj, "AniID", kFile), ",");
    configPos = Utils::PointFromString(getString(obj, "ConfigPos", kFile));
    processId = getInt(obj, "ProcessId", kFile);
    roleAniType = getInt(obj, "RoleAniType", kFile);
    kind = getString(obj, "Kind", kFile);
    loopSound = getInt(obj, "LoopSound", kFile) != 0;
    keepsPicture = getInt(obj, "KeepsPicture", kFile) != 0;
    inUsePicture = getString(obj, "InUsePicture", kFile);
    staysInTray = getInt(obj, "StaysInTray", kFile) != 0;
    keepsHitAni = getInt(obj, "KeepsHitAni", kFile) != 0;
    scrub = getInt(obj, "Scrub", kFile);
    hitParticle = getString(obj, "HitParticle", kFile);
    hitParticlePos = Utils::PointFromString(getString(obj, "HitParticlePos", kFile));
    targetParticle = getString(obj, "TargetParticle", kFile);
    keepsMenu = getInt(obj, "KeepsMenu", kFile) != 0;
}

// With two animations listed, slots 0 and 1 answer and ITEM_ANI_HIT, which is 2, gives 0.
int Item::getAniID(EItemAniType slot) const {
    int i = static_cast<int>(slot);
    if (i < 0 || i >= static_cast<int>(aniIds.size())) {
        ENG_ASSERT_LINE();
        return 0;
    }
    return aniIds[i];
}

// Sound slots are ordered differently from animation slots: a hit is 1 here but 2 there, so the
// two enums cannot stand in for each other.
int Item::getSoundID(EItemSoundType slot) const {
    int i = static_cast<int>(slot);
    if (i < 0 || i >= static_cast<int>(soundIds.size())) {
        ENG_ASSERT_LINE();
        return -1;
    }
    return soundIds[i];
}
