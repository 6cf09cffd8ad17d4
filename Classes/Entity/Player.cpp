/*
 * Keeps the state of a running game and answers questions about it by joining the chosen ids with
 * the record lists. init has to run first: until then the lists are null and the lookups give
 * null, -1 or an empty name. The picker getters map an index to a fixed table, the shake methods
 * compare readings with a stored reference, and the trace methods write the scalar fields as JSON.
 */
#include "Entity/Player.h"

#include <cmath>
#include <cstdio>

#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/ItemList.h"
#include "Entity/ModeList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "Entity/TuAnList.h"
#include "Entity/YanseList.h"
#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Log.h"

namespace {
const char* const kBandAidImg[9] = {
    "chuangketie_01.png", "chuangketie_02.png", "chuangketie_03.png",
    "chuangketie_04.png", "chuangketie_05.png", "chuangketie_06.png",
    "chuangketie_07.png", "chuangketie_08.png", "chuangketie_09.png",
};
const char* const kAdornImg[9] = {
    "zhuangshiwu_01.png", "zhuangshiwu_02.png", "zhuangshiwu_03.png",
    "zhuangshiwu_04.png", "zhuangshiwu_05.png", "zhuangshiwu_06.png",
    "zhuangshiwu_07.png", "zhuangshiwu_08.png", "zhuangshiwu_09.png",
};
const eng::Vec2 kAdornPos[9] = {
    {-105, 282}, {0, 195}, {58, 376}, {0, 211}, {0, 139}, {0, 160}, {-30, 340}, {-250, -95}, {-250, -95},
};
// The single-precision 0.9 widened to double, as the gesture threshold.
constexpr double kShakeThreshold = static_cast<double>(0.9f);
}  // namespace

Player::Player() = default;
Player::~Player() = default;

// Each list reads its table from the store as it is built, except monsterList, which starts empty:
// its targets depend on the chosen patient and are judged against the tools, animations and modes
// loaded here, so they are loaded by a separate call. Running init again destroys the old lists,
// and with them the records that pointers from earlier lookups refer to.
bool Player::init() {
    auto* store = ConfigDataCenter::getInstance();
    itemList = std::make_unique<ItemList>(store->item());
    aniList = std::make_unique<AniList>(store->animation());
    roleList = std::make_unique<RoleList>(store->role());
    monsterList = std::make_unique<MonsterList>();
    modeList = std::make_unique<ModeList>(store->mode());
    tuAnList = std::make_unique<TuAnList>(store->tuAn());
    yanseList = std::make_unique<YanseList>(store->yanse());
    return true;
}

Role* Player::getCurrRole() const { return roleList ? roleList->getRoleByID(curRoleId) : nullptr; }
const Mode* Player::getCurrMode() const { return modeList ? modeList->getModeByID(curModeId) : nullptr; }
int Player::getCurrPage() const { return modeList ? modeList->pageOf(curModeId) : -1; }

eng::Armature* Player::getAnimationArmature(int aniId) const {
    Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    if (!ani) return nullptr;
    // The file is registered first, because create finds the armature by name among the registered
    // data.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->filePath);
    eng::Armature* armature = eng::Armature::create(ani->fileName);
    if (!armature) ENG_ASSERT_LINE();
    return armature;
}

std::string Player::getAnimationName(int aniId) const {
    Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    return ani ? ani->aniName : std::string();
}

const char* Player::getBandAidImg() const {
    // No screen changes the index; an index outside the table shows the first picture.
    int i = (bandAidIndex >= 0 && bandAidIndex < 9) ? bandAidIndex : 0;
    return kBandAidImg[i];
}

const char* Player::getAdornImg() {
    // The reset is stored, not just used for this call, so getAdornPos and the trace see index 0
    // from then on too.
    if (adornIndex >= 9 || adornIndex < 0) adornIndex = 0;
    return kAdornImg[adornIndex];
}

eng::Vec2 Player::getAdornPos() {
    if (adornIndex >= 9 || adornIndex < 0) adornIndex = 0;
    // Every position is lowered by 40: index 0 gives (-105, 242) from the table's (-105, 282).
    return kAdornPos[adornIndex] + eng::Vec2(0, -40);
}

int Player::getItemUse(int type) const {
    if (type < 0 || type >= ITEM_TYPE_COUNT) return 0;
    return itemUse[type];
}

void Player::setItemUse(int type, EItemUseType use) {
    // The bound keeps the write inside itemUse, which has ITEM_TYPE_COUNT entries.
    if (type < 0 || type >= ITEM_TYPE_COUNT) return;
    itemUse[type] = use;
}

void Player::initUseArr() {
    for (int& u : itemUse) u = 0;
}

void Player::releaseMonsterList() {
    if (monsterList) monsterList->releaseMonsterList();
}

void Player::useAcc(const eng::Acceleration& reading) {
    // A time of -1 means no reference is held. Later readings are ignored until stopAcc, so the
    // reference does not drift along with the movement.
    if (accBaselineTime != -1.0) return;
    accBaseline = reading;
    accBaselineTime = reading.timestamp;
}

bool Player::isShake(const eng::Acceleration& reading) const {
    if (accBaselineTime == -1.0) return false;
    // Only y counts, in either direction: with a reference y of 0.1, a reading of 1.05 differs by
    // 0.95 and is a shake, while 0.9 is not.
    return std::fabs(reading.y - accBaseline.y) > kShakeThreshold;
}

void Player::stopAcc() { accBaselineTime = -1.0; }

void Player::writeTrace(rapidjson::Writer<rapidjson::StringBuffer>& w) const {
    // Numbers keep the text they always had ("%.17g"), so traces stay comparable across versions.
    auto num = [&](double v) {
        // JSON has no NaN or infinity, so those are written as 0. The longest "%.17g" text of a
        // double is 24 characters, well within the buffer.
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.17g", std::isfinite(v) ? v : 0.0);
        w.RawValue(buf, size_t(n), rapidjson::kNumberType);
    };
    auto integer = [&](const char* key, int v) {
        w.Key(key);
        w.Int(v);
    };
    auto boolean = [&](const char* key, bool v) {
        w.Key(key);
        w.Bool(v);
    };
    integer("bandAidIndex", bandAidIndex);
    integer("curRoleId", curRoleId);
    boolean("newRoleUnlocked", newRoleUnlocked);
    integer("curModeId", curModeId);
    w.Key("penColor");
    w.StartArray();
    for (double c : {penColor.r, penColor.g, penColor.b, penColor.a}) num(c);
    w.EndArray();
    integer("tuAnIndex", tuAnIndex);
    integer("yanseIndex", yanseIndex);
    integer("adornIndex", adornIndex);
    integer("pictureIndex", pictureIndex);
    integer("brushIndex", brushIndex);
    integer("yaIndex", yaIndex);
    boolean("backKeyEnabled", backKeyEnabled);
    w.Key("accBaselineTime");
    num(accBaselineTime);
    w.Key("itemUse");
    w.StartArray();
    for (int i = 0; i < ITEM_TYPE_COUNT; ++i) w.Int(itemUse[i]);
    w.EndArray();
}

// writeTrace needs an open object to put its keys in, so one is opened here and its first and last
// characters, the braces, are cut off again.
std::string Player::toTraceJson() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    writeTrace(w);
    w.EndObject();
    std::string out(buf.GetString(), buf.GetSize());
    return out.substr(1, out.size() - 2);
}
