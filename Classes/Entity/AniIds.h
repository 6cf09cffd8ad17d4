// Ids of the animation records ("config/Ani.json") that the screens play by name rather than
// through a tool or target record. One name per id, so two screens playing the same record say so.
#pragma once

namespace ani {

inline constexpr int kLensHint = 34;          // the inner view's lens, hinting where to look
inline constexpr int kShake = 57;             // the device-shaking hand
inline constexpr int kDrawButtonSpin = 144;   // the ring turning round the drawing screen's draw button
inline constexpr int kStartDecoration = 148;  // the treatment list's start button
inline constexpr int kNextDecoration = 149;   // the glow on every "next" and "back" button
inline constexpr int kUnlockRole = 151;       // a new patient's lock breaking
inline constexpr int kPliersPull = 152;       // the pliers pulling a back tooth
inline constexpr int kPliersAfterPull = 153;  // the pliers after the pull

}  // namespace ani
