// The game screen's part of the runner's `state` event: `game` and `menu`, written while the game
// screen exists.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// Writes the members "game" and "menu" into the open state object; writes nothing without a game
// screen.
void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);
