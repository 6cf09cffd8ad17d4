// Names of the notifications the game posts through eng::NotificationCenter. Posters and observers
// use these constants so a name cannot be misspelt on one side only; the strings are part of the
// state trace and of the tests, so they stay as they are.
#pragma once

namespace notify {

// A tool touches a target: the screen starts the tool's effect.
inline constexpr const char* kItemTargetTrigger = "ItemTargetTrigger";
// A tool leaves its target or the target is used up: the effect stops.
inline constexpr const char* kItemTargetNormal = "ItemTargetNormal";
// A tool is rocked to hint that it belongs elsewhere.
inline constexpr const char* kItemTargetShake = "ItemTargetShake";
// A target has taken all it can from the tool.
inline constexpr const char* kItemTargetMax = "ItemTargetMax";
// The endoscope asks the game screen to open the inner view.
inline constexpr const char* kInsideFormOpen = "InsideFormOpen";
// A tool has let go of the touch it was following.
inline constexpr const char* kIsCurTouch = "IsCurTouch";
// A tooth target completed, so the tooth pictures change.
inline constexpr const char* kYaMonsterChange = "YaMonsterChange";
// A page of targets is finished.
inline constexpr const char* kMonsterComplete = "MonsterComplete";
// The colour or the pattern of the tooth paint was picked.
inline constexpr const char* kYanseTuanChange = "YanseTuanChange";
// A tooth style for the empty socket was picked.
inline constexpr const char* kKongyaSelected = "KongyaSelected";
// The drawing screen's pickers: an adornment, a brush colour, a picture.
inline constexpr const char* kSetAdornImg = "SetAdornImg";
inline constexpr const char* kSetBrushColor = "SetBrushColor";
inline constexpr const char* kSetPictureImg = "SetPictureImg";
// A new patient was unlocked and its reveal is closed.
inline constexpr const char* kShowNewRoleUnlock = "ShowNewRoleUnlock";

}  // namespace notify
