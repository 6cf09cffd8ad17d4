/*
 * Builds one two-layer bottle per colour in the player's list, and turns a touch into the player's
 * stored colour index, a notification and the closing of the form.
 */
#include "GUI/Game/Drawing/YanseSelectForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "Entity/Yanse.h"
#include "Entity/YanseList.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/ImageView.h"

namespace {
Player* player() { return EntityMgr::getInstance()->player; }
}  // namespace

YanseSelectForm::YanseSelectForm() : ScrollViewSelectForm(WINDOW_YANSE_SELECT) {}

bool YanseSelectForm::init() {
    if (!ScrollViewSelectForm::init()) return false;
    std::vector<eng::ui::ImageView*> entries;
    Player* p = player();
    const int n = (p && p->yanseList) ? p->yanseList->getYanseNum() : 0;
    for (int i = 0; i < n; ++i) {
        eng::ui::ImageView* bottle = framePicture("pingzi_01.png");
        eng::ui::ImageView* paint = framePicture("pingzi_02.png");
        // Only this layer is tinted; the bottle picture keeps its own colours.
        paint->setColor(p->yanseList->getYanseByID(i)->getColor());
        const eng::Size s = bottle->getContentSize();
        // Centres the paint in its parent's content area: a 80 x 120 bottle puts it at (40, 60).
        paint->setPosition(s.width / 2, s.height / 2);
        // The negative z order draws the paint behind the bottle picture, which would otherwise be
        // covered by it.
        bottle->addChild(paint, -1);
        entries.push_back(bottle);
    }
    SetScorllViewItems(entries);
    return true;
}

void YanseSelectForm::onNodeTouch(int index) {
    if (isClosing()) return;
    if (Player* p = player()) p->yanseIndex = index;
    // The pattern picker posts this same notification, so its name alone does not tell which index
    // changed.
    eng::NotificationCenter::getInstance()->postNotification(notify::kYanseTuanChange);
    close();
}
