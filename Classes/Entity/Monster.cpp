/*
 * Turns one JSON object into a target's record, reading each field under its key and parsing the
 * position texts into vectors.
 */
#include "Entity/Monster.h"

#include "Entity/JsonField.h"
#include "Orb/Utils.h"

Monster::Monster(const rapidjson::Value& obj) {
    using namespace jsonfield;
    // Anything but an object leaves every field at its default.
    if (!checkObject(obj, kFile)) return;
    sceneId = getInt(obj, "SceneID", kFile);
    type = getInt(obj, "Type", kFile);
    id = getInt(obj, "ID", kFile);
    picture = getString(obj, "Picture", kFile);
    pos = Utils::PointFromString(getString(obj, "Pos", kFile));
    visible = getInt(obj, "Visible", kFile) != 0;
    doneNum = getInt(obj, "DoneNum", kFile);
    isLoad = getInt(obj, "IsLoad", kFile) != 0;
    rotation = getInt(obj, "Rotation", kFile);
    aniId = getInt(obj, "AniID", kFile);
    yaId = getInt(obj, "YaID", kFile);
    originalAniId = getInt(obj, "OriginalAniID", kFile);
    appearMid = getInt(obj, "AppearMID", kFile);
    valid = getInt(obj, "Valid", kFile) != 0;
    particle = getInt(obj, "Particle", kFile);
    const std::string tray = getString(obj, "TrayPos", kFile);
    // An empty text is told apart from a position at the origin.
    hasTrayPos = !tray.empty();
    if (hasTrayPos) trayPos = Utils::PointFromString(tray);
    const std::vector<int> legs = Utils::SplitStringToInt(getString(obj, "Loop", kFile), ",");
    // The numbers pair up as x and y: 10,0,-10,0 gives legs (10,0) and (-10,0); an odd last number
    // is dropped.
    for (size_t i = 0; i + 1 < legs.size(); i += 2) loop.emplace_back(float(legs[i]), float(legs[i + 1]));
}
