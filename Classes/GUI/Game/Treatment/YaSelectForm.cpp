/*
 * Fills a scrolling list with one picture per tooth style and passes the choice on through the
 * player. The pictures are added in style order, and a tap stores its index in yaIndex before
 * kKongyaSelected goes out and the form closes, so the new style is already in place for whoever
 * hears the notification.
 */
#include "GUI/Game/Treatment/YaSelectForm.h"

#include <cstdio>

#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "eng/NotificationCenter.h"
#include "eng/ui/ImageView.h"

namespace {
Player* player() { return EntityMgr::getInstance()->player; }
// The position is the style number: tooth 12 in style 0 gives "ya_12_baiya.png".
const char* const kToothStyleSuffix[YaSelectForm::kStyleCount] = {
    "_baiya.png",   "_jinya.png",    "_hudieya.png",  "_xingxing.png",   "_meiguo.png",
    "_qianlan.png", "_lvbaoshi.png", "_zibaoshi.png", "_hongbaoshi.png",
};
}  // namespace

YaSelectForm::YaSelectForm(int tooth) : ScrollViewSelectForm(WINDOW_YA_SELECT), toothNumber(tooth) {}

std::string YaSelectForm::toothFrame(int n, int style) {
    if (style < 0 || style >= kStyleCount) return {};
    char name[48];
    std::snprintf(name, sizeof(name), "ya_%02d%s", n, kToothStyleSuffix[style]);
    return name;
}

bool YaSelectForm::init() {
    if (!ScrollViewSelectForm::init()) return false;
    std::vector<eng::ui::ImageView*> entries;
    for (int style = 0; style < kStyleCount; ++style) entries.push_back(framePicture(toothFrame(toothNumber, style)));
    SetScorllViewItems(entries);
    return true;
}

void YaSelectForm::onNodeTouch(int index) {
    if (isClosing()) return;
    if (Player* p = player()) p->yaIndex = index;
    eng::NotificationCenter::getInstance()->postNotification(notify::kKongyaSelected);
    close();
}
