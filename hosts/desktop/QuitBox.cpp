#include "QuitBox.h"

#include <SDL.h>

#include "eng/Log.h"

namespace desktop {

bool askQuit() {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GL_GetCurrentWindow();
    box.title = "Molaroo";
    box.message = "Quit Molaroo?";
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // Without a box the player could never leave through the game's own exit flow.
        ENG_LOGW("desktop", "cannot show the quit question (%s); quitting", SDL_GetError());
        return true;
    }
    return pressed == 1;
}

}  // namespace desktop
