// The state of the game in progress: record lists, chosen patient and mode, tool-use states,
// picker choices, behaviour flags and the shake gesture's reference reading. Fields are public.
#pragma once
#include <memory>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Entity/GameDefine.h"
#include "eng/Event.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {
class Armature;
}

class ItemList;
class AniList;
class RoleList;
class ModeList;
class TuAnList;
class YanseList;
class MonsterList;
class Role;
class Mode;

class Player : public eng::Ref {
public:
    // Out of line: the lists are complete types only in the source file.
    Player();
    ~Player() override;

    // Builds the record lists from the configuration store; always true (a missing file gives an
    // empty list).
    bool init();

    Role* getCurrRole() const;
    const Mode* getCurrMode() const;
    // The current treatment's page of targets; -1 when the mode table has no such treatment.
    int getCurrPage() const;
    // Registers the record's file and makes its armature (autoreleased); null for a missing record,
    // and null with an assertion line when the armature cannot be made.
    eng::Armature* getAnimationArmature(int aniId) const;
    // The movement name of an animation record, or "" when there is none.
    std::string getAnimationName(int aniId) const;

    const char* getBandAidImg() const;
    // An adornIndex of 9 or more is first set back to 0.
    const char* getAdornImg();
    eng::Vec2 getAdornPos();

    // 0 for a type outside 0 to 28; setItemUse ignores such a type.
    int getItemUse(int type) const;
    void setItemUse(int type, EItemUseType use);
    void initUseArr();
    void releaseMonsterList();

    // Shake gesture: the first reading after a stop is the reference; a later reading whose y differs
    // from it by more than 0.9 is a shake.
    void useAcc(const eng::Acceleration& reading);
    bool isShake(const eng::Acceleration& reading) const;
    void stopAcc();

    // The state's scalar fields as members of the open object (the trace's "player" object).
    void writeTrace(rapidjson::Writer<rapidjson::StringBuffer>& w) const;
    // The same members as JSON text, without the braces.
    std::string toTraceJson() const;

    // Owned; null until init.
    std::unique_ptr<ItemList> itemList;
    std::unique_ptr<AniList> aniList;
    std::unique_ptr<RoleList> roleList;
    std::unique_ptr<ModeList> modeList;
    std::unique_ptr<TuAnList> tuAnList;
    std::unique_ptr<YanseList> yanseList;
    int bandAidIndex = 0;
    std::unique_ptr<MonsterList> monsterList;
    int curRoleId = 0;
    bool newRoleUnlocked = false;
    int curModeId = 0;
    struct PenColor {
        double r = 1, g = 0, b = 0, a = 1;
    } penColor;
    int tuAnIndex = 0;
    int yanseIndex = 0;
    int adornIndex = 0;
    int pictureIndex = 0;
    int brushIndex = 0;
    int yaIndex = 0;
    bool backKeyEnabled = true;
    eng::Acceleration accBaseline;
    double accBaselineTime = -1.0;
    int itemUse[ITEM_TYPE_COUNT] = {0};
};
