// The gameplay screens, made known to the window factory. The factory's folder sits below the
// gameplay screens and includes none of them; the game manager calls this at launch instead.
#pragma once

class UIFactory;

// Gives factory a maker for every gameplay screen (again: each maker replaced by the same).
void registerGameScreens(UIFactory& factory);
