/*
 * Shows the mode selection and names the current patient's sheets along with its own, so that they
 * are known before the game scene needs them.
 */
#include "App/ModeSelectScene.h"

#include <cstdio>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"

bool ModeSelectScene::init() {
    if (!eng::Scene::init()) return false;
    // The game scene comes next, with this patient's mouth, body and chair.
    std::vector<std::string> patient;
    if (Player* p = EntityMgr::getInstance()->player) {
        char control[32];
        // Role ids count from 0 and sheet names from 1, with two digits only here: curRoleId 0
        // gives "PlayerControl01" and "GameRole1".
        std::snprintf(control, sizeof control, "PlayerControl%02d", p->curRoleId + 1);
        patient = {control, "GameRole" + std::to_string(p->curRoleId + 1)};
    }
    ScreenSheets::enterScene("ModeSelectScene", patient);
    if (auto* form = UIFactory::getInstance()->showModeSelectForm()) addChild(form);
    return true;
}
