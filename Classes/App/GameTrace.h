// The game's part of the trace's `state` event: scene, registered forms, player, targets, what the
// game screen adds and what each open form writes of itself.
#pragma once
#include <string>

// The object text: {"scene":N,"forms":[...],"player":{...}|null,"targets":{"page":count,...},...}.
std::string gameTraceState();
// Registers gameTraceState as the trace's state provider.
void installGameTraceState();
