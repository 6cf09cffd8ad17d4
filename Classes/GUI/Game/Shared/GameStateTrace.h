// The game screen's part of the runner's `state` event: `game` and `menu`, written while the game
// screen exists.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

#include "eng/Trace.h"

// Writes the members "game" and "menu" into the open state object, and "inside" and "picker" while
// the inner tooth view or a colour, pattern or tooth picker is open; nothing without a game screen.
void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// Writes the member "draw" (draw mode, tool, undo steps, sticker) while the drawing screen exists.
void writeDrawScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// Writes "photo" and "wellDone" while those screens exist.
void writeEndScreensState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// The rectangles the runner's `--outlines` draws: each shown tool's trigger zone (red), what is drawn
// for a held tool (yellow) and each valid target's hit rectangle (cyan), of the game screen or, while
// it is open, of the inner tooth view.
std::vector<eng::trace::Outline> gameScreenOutlines();
