// The desktop's exit question, a small message box.
#pragma once

namespace desktop {

// Shows "Quit Molaroo?" with Yes and No; true on Yes. When no box can be shown, quits (true).
bool askQuit();

}  // namespace desktop
