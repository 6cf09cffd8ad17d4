// A dental tool's record from "config/Item.json".
#pragma once
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/GameDefine.h"
#include "eng/Types.h"

class Item {
public:
    static constexpr const char* kFile = "config/Item.json";
    explicit Item(const rapidjson::Value& obj);

    // The animation id of a slot; 0 (no animation) with an assertion line for a slot outside the list.
    int getAniID(EItemAniType slot) const;
    // The sound id of a slot; -1 (no sound) with an assertion line for a slot outside the list.
    int getSoundID(EItemSoundType slot) const;

    int id = 0;
    int triggerType = 0;
    int monsterType = 0;
    std::string tips;
    eng::Vec2 tipsPos;
    eng::Rect trigger;
    eng::Rect moveRange;
    std::vector<int> soundIds;
    std::vector<int> aniIds;
    eng::Vec2 configPos;
    int processId = 0;
    int roleAniType = 0;

    // What sets a tool apart from the ordinary one, from optional fields (absent: as an ordinary tool).
    std::string kind;            // "Kind": the behaviour of a special tool ("tweezers", "pliers", ...)
    bool loopSound = false;      // "LoopSound": the touch sound runs for as long as the tool is held
    bool keepsPicture = false;   // "KeepsPicture": the tray picture stays shown beside the armature
    std::string inUsePicture;    // "InUsePicture": the tray picture while the tool is in use
    bool staysInTray = false;    // "StaysInTray": only the armature follows the finger, with the trigger zone
    bool keepsHitAni = false;    // "KeepsHitAni": a hit does not restart the touch and hit animations
    int scrub = 0;               // "Scrub": a hit runs its target's animation forward (1), back (-1) or on (0)
    std::string hitParticle;     // "HitParticle": particles on the tool picture while it hits
    eng::Vec2 hitParticlePos;    // "HitParticlePos": their place from the top centre of the picture
    std::string targetParticle;  // "TargetParticle": particles on a target a fading hit lightens
    bool keepsMenu = false;      // "KeepsMenu": taking the tool up shows no hint and leaves the menu
};
