/*
 * Turns layout pictures into working tools and answers the geometric and progress questions behind
 * the stuck hints. The tray keeps references to the screen's tool widgets and host, so both must
 * outlive it. bind hands a widget its picture, record, host and kind; the queries then read those
 * same widgets and their target lists. nearestTarget filters by treatable and ranks by distanceSq,
 * while carry turns a chosen tool and target into a drag from one point to another.
 */
#include "GUI/Game/Treatment/ToolTray.h"

#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Actions.h"
#include "eng/ui/ImageView.h"

namespace {
constexpr float kRockTime = 0.1f;
constexpr float kRockDegrees = 3.0f;
}  // namespace

ToolTray::ToolTray(ItemWidget (&items)[ITEM_TYPE_COUNT], ToolHost& host, TouchHandler onTouch)
    : items_(items), host_(host), onTouch_(std::move(onTouch)) {}

// The cast also turns a null picture into a refusal, and the range check must pass before type
// indexes items_. Without a player or item list the record is null, which makeToolKind answers
// with null, so the tool is an ordinary one.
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

// A tool without a record or tips keeps the picture already loaded.
void ToolTray::showHint(const ItemWidget& tool) {
    if (!hint_) return;
    const Item* record = tool.getRecord();
    if (record && !record->tips.empty()) hint_->loadTexture(record->tips, eng::ui::TextureResType::PLIST);
    // Old actions go first, or each further call would stack another endless rocking on the
    // picture.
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

bool ToolTray::treatable(const MonsterWidget* target) {
    const Monster* record = target ? target->getRecord() : nullptr;
    return record && record->valid && target->getRemaining() > 0 && statejson::shown(target);
}

bool ToolTray::working(const ItemWidget& tool) {
    const int s = tool.getState();
    return s == ITEM_STATE_HIT || s == ITEM_STATE_HIT_OVER || s == ITEM_STATE_TARGET;
}

float ToolTray::distanceSq(const MonsterWidget& target, eng::Vec2 world) {
    const eng::Rect r = target.getHitRect();
    const float dx = r.getMidX() - world.x, dy = r.getMidY() - world.y;
    return dx * dx + dy * dy;
}

MonsterWidget* ToolTray::nearestTarget(const ItemWidget& tool, eng::Vec2 world,
                                       const std::function<bool(const MonsterWidget*)>& accept) {
    MonsterWidget* best = nullptr;
    float bestDistance = 0;
    for (MonsterWidget* m : tool.getTargets()) {
        if (!treatable(m) || (accept && !accept(m))) continue;
        const float d = distanceSq(*m, world);
        // The first candidate wins through !best, as bestDistance starts at 0; on equal distances
        // the earlier target stays.
        if (!best || d < bestDistance) {
            best = m;
            bestDistance = d;
        }
    }
    return best;
}

HintStep ToolTray::carry(const ItemWidget& tool, const MonsterWidget& target) {
    HintStep step;
    step.kind = HintStep::Kind::Tool;
    step.tool = tool.getType();
    const Monster* record = target.getRecord();
    step.target = record ? record->id : -1;
    const eng::Rect hit = target.getHitRect();
    step.to = eng::Vec2(hit.getMidX(), hit.getMidY());
    const eng::Rect drawn = tool.getDrawnRect();
    const eng::Vec2 centre(drawn.getMidX(), drawn.getMidY());
    // A finger keeps its grab offset while it drags a tool: taken by its working end, the tool works
    // where the finger stops. A working end outside what is drawn (a tool whose armature goes
    // elsewhere) is taken by its middle.
    const eng::Rect zone = tool.getTriggerZone();
    const eng::Vec2 end(zone.getMidX(), zone.getMidY());
    step.from = drawn.containsPoint(end) ? end : centre;
    // The offset from the grabbed point to the drawn centre: with the centre at (100, 100) and the
    // working end at (80, 130), grip is (20, -30).
    step.grip = centre - step.from;
    if (const eng::ui::ImageView* picture = tool.getPicture()) {
        step.toolFrame = picture->getTextureName();
        const eng::Size s = picture->getContentSize();
        // Drawn 50 wide from a picture 100 wide gives 0.5; the check on s.width keeps out a
        // division by zero.
        if (s.width > 0 && drawn.size.width > 0) step.toolScale = drawn.size.width / s.width;
    }
    return step;
}

uint64_t ToolTray::workMark() const {
    uint64_t mark = 1469598103934665603ull;
    auto mix = [&mark](uint64_t v) { mark = (mark ^ v) * 1099511628211ull; };
    for (const ItemWidget& tool : items_) {
        // The list size goes in even when it is zero, so a tool without targets still counts in
        // the mark.
        mix(tool.getTargets().size());
        for (const MonsterWidget* m : tool.getTargets()) {
            const Monster* record = m->getRecord();
            // Doubling frees the lowest bit for the valid flag: 3 left gives 7 while valid and 6
            // when not.
            mix(static_cast<uint64_t>(m->getRemaining()) * 2 + (record && record->valid ? 1 : 0));
        }
    }
    return mark;
}
