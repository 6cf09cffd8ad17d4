/*
 * Reads a patient's record from JSON and maps an expression number to an animation id.
 */
#include "Entity/Role.h"

#include "Entity/GameDefine.h"
#include "Entity/JsonField.h"
#include "Orb/Utils.h"
#include "eng/Log.h"

Role::Role(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    lock = getInt(obj, "Lock", kFile) != 0;
    checkImg = getString(obj, "CheckImg", kFile);
    unCheckImg = getString(obj, "unCheckImg", kFile);
    // The order matters: the position in this list is the expression, so "11,12,13" makes
    // getAniID(1) return 12.
    ani = Utils::SplitStringToInt(getString(obj, "Ani", kFile), ",");
    modeSelectImg = getString(obj, "ModeSelectImg", kFile);
}

int Role::getAniID(int expression) const {
    if (expression < 0 || expression >= ROLE_EXPRESSION_COUNT ||
        expression >= static_cast<int>(ani.size())) {
        ENG_ASSERT_LINE();
        return 0;
    }
    return ani[expression];
}
