#include "GUI/Game/Treatment/ToolTray.h"

#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Actions.h"
#include "eng/ui/ImageView.h"

namespace {
constexpr float kRockTime = 0.1f;
constexpr float kRockDegrees = 3.0f;
}  // namespace

ToolTray::ToolTray(ItemWidget (&items)[ITEM_TYPE_COUNT], ToolHost& host, TouchHandler onTouch)
    : items_(items), host_(host), onTouch_(std::move(onTouch)) {}

bool ToolTray::bind(eng::ui::Widget* picture, int type) {
    auto* image = dynamic_cast<eng::ui::ImageView*>(picture);
    if (!image || type < 0 || type >= ITEM_TYPE_COUNT) return false;
    image->setTag(type);
    image->setTouchEnabled(true);
    image->addTouchEventListener(onTouch_);
    Player* p = EntityMgr::getInstance()->player;
    const Item* record = (p && p->itemList) ? p->itemList->getItemByID(type) : nullptr;
    items_[type].init(image, static_cast<EGameItemType>(type), &host_, makeToolKind(record));
    return true;
}

void ToolTray::showHint(const ItemWidget& tool) {
    if (!hint_) return;
    const Item* record = tool.getRecord();
    if (record && !record->tips.empty()) hint_->loadTexture(record->tips, eng::ui::TextureResType::PLIST);
    hint_->stopAllActions();
    hint_->setVisible(true);
    hint_->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::RotateTo::create(kRockTime, kRockDegrees),
                                                                      eng::RotateTo::create(kRockTime, -kRockDegrees))));
}

void ToolTray::writeState(StateJson& w) const {
    w.Key("tools");
    w.StartArray();
    for (const ItemWidget& tool : items_) tool.writeState(w);
    w.EndArray();
}

void ToolTray::hideHint() {
    if (!hint_) return;
    hint_->setVisible(false);
    hint_->stopAllActions();
}
