// The front-end screens' part of the runner's `state` event: what a driver needs to choose a
// patient and to spin the wheel.
#pragma once
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// Writes "home" while the home screen exists, "select" while the patient selection exists and "wheel" while the mode wheel does.
void writeFrontScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w);
