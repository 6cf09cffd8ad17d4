// The treatment's part of the runner's `state` event: `game`, the game screen's `menu` and `inside`,
// written while the game screen exists; and the treatment's outlines.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

#include "eng/Trace.h"

// Writes the member "game", "menu" while the game screen's menu is on top, and "inside" while the
// inner tooth view is open; nothing without a game screen.
void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// The rectangles the runner's `--outlines` draws: each shown tool's trigger zone (red), what is drawn
// for a held tool (yellow) and each valid target's hit rectangle (cyan), of the game screen or, while
// it is open, of the inner tooth view.
std::vector<eng::trace::Outline> gameScreenOutlines();
