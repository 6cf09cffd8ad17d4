// The two questions of leaving, asked alike wherever they come from: going back to the start (the
// in-game menu's home button and the back key during a round) and stopping the game (the back key on
// the first screens). The current patient asks on the card, beside the picture of where a yes goes.
#pragma once
#include "GUI/MessageBoxDefine.h"

namespace leave {

// "Go back to the start?" with the home picture; the handler hears the answer.
void askHome(const AlertHandler& handler);
// Stopping the game: a host that asks the player itself gets the exit flow at once; otherwise the
// game asks in its own dialog and hands the exit flow over on yes.
void askQuit();
// Closes an open message box without an answer; false when none was open. The back key does this
// before it asks anything, so a second press takes the question away.
bool dismissOpenBox();

}  // namespace leave
