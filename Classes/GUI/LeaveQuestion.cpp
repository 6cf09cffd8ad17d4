/*
 * Puts the leaving questions to the player as yes/no message boxes, both built by ask() and
 * differing in text, picture and handler. A yes to quitting ends in ExitAD(), the same call
 * askQuit() makes directly when the host asks for itself, so both ways meet there.
 */
#include "GUI/LeaveQuestion.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/MessageText.h"
#include "GUI/Navigator.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Orb/OrbJni.h"

namespace {

// A missing player or a role outside 0 to 5 falls back to face 0, so role 6 gives 0.
int askingPatient() {
    const Player* player = EntityMgr::getInstance()->player;
    const int role = player ? player->curRoleId : 0;
    return role >= 0 && role < 6 ? role : 0;
}

void ask(const char* id, const char* destination, const AlertHandler& handler) {
    MessageBoxArg arg;
    arg.text = getMessageStringID(id);
    arg.face = askingPatient();
    arg.destination = destination;
    arg.handler = &handler;
    arg.type = MT_YES_NO;
    UIFactory::getInstance()->showMessgeBox(arg);
}

void onQuitAnswer(MBCLICK_TYPE answer, void*) {
    if (answer == MBCLICK_YES) OrbJni::getInstance()->ExitAD();
}

}  // namespace

namespace leave {

void askHome(const AlertHandler& handler) { ask("Item2", "common_icon_home.png", handler); }

void askQuit() {
    auto* host = OrbJni::getInstance();
    if (host->isExitAskedByHost()) {
        host->ExitAD();
        return;
    }
    AlertHandler handler;
    handler.callback = onQuitAnswer;
    ask("Quit", "ask_exit.png", handler);
}

bool dismissOpenBox() {
    Form* box = UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX);
    if (!box) return false;
    navigator().dismiss(box);
    return true;
}

}  // namespace leave
