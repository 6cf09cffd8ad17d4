// The game screen's part of the runner's `state` event: `game` and `menu`, written while the game
// screen exists.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// Writes the members "game" and "menu" into the open state object, and "inside" and "picker" while
// the inner tooth view or a colour, pattern or tooth picker is open; nothing without a game screen.
void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// Writes the member "draw" (draw mode, tool, undo steps, sticker) while the drawing screen exists.
void writeDrawScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);

// Writes "photo" and "wellDone" while those screens exist.
void writeEndScreensState(rapidjson::Writer<rapidjson::StringBuffer>& w);
