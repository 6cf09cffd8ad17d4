// The design size computed at launch from the window's aspect ratio, and its scale against the
// 640 by 960 layout that screen positions are written for.
#pragma once

extern float DEFAULT_W;
extern float DEFAULT_H;
extern float SCALE_W;
extern float SCALE_H;

// Sets the four values for a window of w by h pixels: at least 640 wide and 960 high, with the
// window's own aspect ratio.
void computeDesignSize(float w, float h);
