/*
 * Fills a scrolling picker with one picture per pattern in the player's list; a touch stores the
 * touched index on the player, announces it and closes the form.
 */
#include "GUI/Game/Drawing/TuAnSelectForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/TuAn.h"
#include "Entity/TuAnList.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/ImageView.h"

namespace {
Player* player() { return EntityMgr::getInstance()->player; }
}  // namespace

TuAnSelectForm::TuAnSelectForm() : ScrollViewSelectForm(WINDOW_TUAN_SELECT) {}

bool TuAnSelectForm::init() {
    if (!ScrollViewSelectForm::init()) return false;
    std::vector<eng::ui::ImageView*> entries;
    Player* p = player();
    // Without a player or a list n is 0, so the loop never dereferences p.
    const int n = (p && p->tuAnList) ? p->tuAnList->getTuAnNum() : 0;
    for (int i = 0; i < n; ++i) entries.push_back(framePicture(p->tuAnList->getTuAnByID(i)->img));
    SetScorllViewItems(entries);
    return true;
}

void TuAnSelectForm::onNodeTouch(int index) {
    if (isClosing()) return;
    if (Player* p = player()) p->tuAnIndex = index;
    // Posted after the index is stored, so an observer reading the player finds the new choice.
    eng::NotificationCenter::getInstance()->postNotification(notify::kYanseTuanChange);
    close();
}
