// The game screen's part of the trace's `state` event.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// Writes zero or more members (key and value) into the open `state` object: nothing while the game
// screen does not exist.
void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);
