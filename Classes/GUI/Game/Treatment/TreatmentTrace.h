// The treatment's outlines for the runner's `--outlines`. (The game screen and the inner view write
// their parts of the `state` event themselves, through Form::writeState.)
#pragma once
#include <vector>

#include "eng/Trace.h"

// The rectangles the runner's `--outlines` draws: each shown tool's trigger zone (red), what is drawn
// for a held tool (yellow) and each valid target's hit rectangle (cyan), of the game screen or, while
// it is open, of the inner tooth view.
std::vector<eng::trace::Outline> gameScreenOutlines();
