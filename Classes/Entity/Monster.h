// A target's record from "config/Monster.json": one thing to be treated on a page of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "eng/Types.h"

// A live target's handle, given by the target list when it takes the record and never given again:
// a widget that outlives its record (removed, or the list reloaded) finds nothing rather than
// another target.
enum class TargetId : uint32_t { kNone = 0 };

class Monster {
public:
    static constexpr const char* kFile = "config/Monster.json";
    explicit Monster(const rapidjson::Value& obj);

    int sceneId = 0;
    int type = 0;
    int id = 0;
    std::string picture;
    eng::Vec2 pos;
    bool visible = false;
    int doneNum = 0;
    bool isLoad = false;
    int rotation = 0;
    int aniId = 0;
    int yaId = 0;
    int originalAniId = 0;
    int appearMid = 0;
    bool valid = false;
    int particle = 0;
    TargetId listId = TargetId::kNone;  // kNone outside a target list
    // Optional: where a piece picked onto the small tray lies, from the tray's centre (absent: at the
    // tray's origin); and the legs of a loop the target moves on for ever (absent: it keeps still).
    bool hasTrayPos = false;
    eng::Vec2 trayPos;
    std::vector<eng::Vec2> loop;
};
