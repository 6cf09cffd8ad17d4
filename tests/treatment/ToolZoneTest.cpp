// Every tool of every treatment, with the shipped art and records, held over the mouth: its trigger
// zone sits on the working end that is drawn for it (inside what is drawn, in its upper half: the
// tools are drawn upright with the working end at the top), and putting that working end on one of
// its targets triggers that target. The inner tooth view's tools the same, once the endoscope has
// opened it.
#include <set>
#include <string>
#include <vector>

#include "Entity/Monster.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/UIManager.h"
#include "eng/Armature.h"
#include "support/Screens.h"

namespace {

eng::Vec2 centreOf(const eng::Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

std::string str(const eng::Rect& r) {
    return "[" + std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) + "," +
           std::to_string(int(r.size.width)) + "," + std::to_string(int(r.size.height)) + "]";
}

// The first target of the tool still to treat: in play, shown, with hits left.
MonsterWidget* firstTarget(const ItemWidget& tool) {
    for (MonsterWidget* m : tool.getTargets()) {
        if (m->getRecord() && m->getRecord()->valid && m->getRemaining() > 0 && m->isVisible()) return m;
    }
    return nullptr;
}

class ToolZone : public testsupport::GameScreenTest, public ::testing::WithParamInterface<int> {
protected:
    // Picks the tool up, lets it reach its held pose, moves it (as a drag would) so that the centre of
    // its trigger zone is on the target's centre, and runs its trigger test there.
    void holdOver(ItemWidget& tool, MonsterWidget* target) {
        const int type = tool.getType();
        SCOPED_TRACE("tool " + std::to_string(type) + ", target " + std::to_string(target->getRecord()->id));
        tool.TouchBegin();
        h().frames(20);
        // The working end goes on the target's picture, where the child sees it.
        eng::ui::ImageView* picture = target->getPicture();
        ASSERT_NE(picture, nullptr);
        const eng::Size ps = picture->getContentSize();
        const eng::Vec2 seen = picture->convertToWorldSpace(eng::Vec2(ps.width / 2, ps.height / 2));
        const eng::Vec2 delta = seen - centreOf(tool.getTriggerZone());
        // The tissue and the crown leave their picture in the tray; the armature follows the finger.
        const bool stays = type == ITEM_CHOUZHI || type == ITEM_YATAO;
        for (eng::Node* n : {static_cast<eng::Node*>(tool.getPicture()), static_cast<eng::Node*>(tool.getAnimation())}) {
            if (!n || (stays && n == tool.getPicture())) continue;
            const eng::Vec2 world = n->getParent()->convertToWorldSpace(n->getPosition()) + delta;
            n->setPosition(n->getParent()->convertToNodeSpace(world));
        }
        const eng::Rect zone = tool.getTriggerZone(), drawn = tool.getDrawnRect();
        const eng::Vec2 c = centreOf(zone);
        EXPECT_TRUE(drawn.containsPoint(c)) << "zone " << str(zone) << " drawn " << str(drawn);
        EXPECT_GE(c.y, drawn.origin.y + drawn.size.height / 2) << "zone " << str(zone) << " drawn " << str(drawn);
        EXPECT_TRUE(target->getHitRect().containsPoint(seen)) << "hit " << str(target->getHitRect());
        const int before = target->getRemaining();
        tool.CheckTrigger();
        // Hitting, docked, carrying the piece or gliding onto the target: it is the tool's target now.
        EXPECT_EQ(tool.getTarget(), target);
        const int s = tool.getState();
        const bool reacted = s == ITEM_STATE_HIT || s == ITEM_STATE_DOCKED || type == ITEM_NIEZI || type == ITEM_JIAZI ||
                             type == ITEM_NEIKUIJING || type == ITEM_YATAO || target->getRemaining() < before;
        EXPECT_TRUE(reacted) << "state " << s;
    }

    // Once, every bound tool of a screen that has a target left, except those in `later`.
    void holdEach(ItemWidget (&items)[ITEM_TYPE_COUNT], const std::set<int>& later, std::set<int>& tried) {
        for (ItemWidget& tool : items) {
            if (!tool.isBound() || later.count(tool.getType()) || tried.count(tool.getType())) continue;
            MonsterWidget* target = firstTarget(tool);
            if (!target) continue;
            holdOver(tool, target);
            tried.insert(tool.getType());
            tool.TouchEnd();
            h().frames(40);
        }
    }
};

TEST_P(ToolZone, EveryToolTriggersWhereItsWorkingEndIsDrawn) {
    GameForm* f = enter(GetParam(), "");
    ASSERT_NE(f, nullptr);
    h().frames(30);
    std::set<int> tried;
    // The mode's tools; the spray guns get the teeth with the tray's third page.
    holdEach(f->tools(), {ITEM_NEIKUIJING}, tried);
    f->onNextButtonClicked(f->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
    f->onNextButtonClicked(f->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
    h().frames(60);
    holdEach(f->tools(), {ITEM_NEIKUIJING}, tried);
    EXPECT_TRUE(tried.count(ITEM_PENQIANG_YANSE) && tried.count(ITEM_PENQIANG_TUAN));
    // The endoscope last: it opens the inner view, whose tools come next.
    ItemWidget& scope = f->tools()[ITEM_NEIKUIJING];
    ASSERT_TRUE(scope.isBound());
    MonsterWidget* hole = firstTarget(scope);
    ASSERT_NE(hole, nullptr);
    holdOver(scope, hole);
    tried.insert(ITEM_NEIKUIJING);
    h().frames(60);
    auto* inside = dynamic_cast<InsideForm*>(UIManager::getInstance()->findForm(WINDOW_INSIDE));
    ASSERT_NE(inside, nullptr);
    h().frames(60);
    holdEach(inside->tools(), {}, tried);
    for (int inner : {ITEM_GUANNENGQIANG, ITEM_JIGUANG, ITEM_INNER_YAOGAO}) EXPECT_TRUE(tried.count(inner)) << inner;
}

INSTANTIATE_TEST_SUITE_P(Modes, ToolZone, ::testing::Range(0, 6));

}  // namespace
