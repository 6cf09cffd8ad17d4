// The design size computed at launch from the window's aspect ratio, and its scale against the
// 640 by 960 layout that screen positions are written for.
#pragma once

#include "eng/Types.h"

namespace eng {
class GLView;
}

extern float DEFAULT_W;
extern float DEFAULT_H;
extern float SCALE_W;
extern float SCALE_H;

// The game is portrait: a window wider than this (width / height) shows it at this shape, centred.
constexpr float kWidestAspect = 0.75f;

// Sets the four values for a window of w by h pixels: at least 640 wide and 960 high, with the
// window's own aspect ratio up to kWidestAspect (720 by 960 for any wider window).
void computeDesignSize(float w, float h);

// A rectangle written for the 640 by 960 layout, in world design units of this screen (each axis by
// its scale, as screens place layout positions).
eng::Rect layoutRectToWorld(const eng::Rect& r);

// Fits the game into the view's window, at launch and after every resize. At launch (decideDesign)
// the design size comes from the window's shape; later it stays, since every screen is laid out for
// it. The design area is then shown whole, its shape kept and centred, and the room's wall colour
// fills the bars beside or above it.
void fitDesignToWindow(eng::GLView* view, bool decideDesign);
