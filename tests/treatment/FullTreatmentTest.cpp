// One whole treatment played with touches alone, from the wheel to the third tray page: the
// sandwich page, the endoscope into the tooth, every target of the inner view under the lens, back
// out, then both spray guns with a colour and a pattern chosen in their pickers. The next patient
// is unlocked in the saves on the way.
#include <gtest/gtest.h>

#include <functional>

#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/SaveManage.h"
#include "Entity/Yanse.h"
#include "Entity/YanseList.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/ScrollViewSelectForm.h"
#include "support/Screens.h"
#include "support/Treatment.h"

namespace {

constexpr uint64_t kSandwichSeed = 11;  // the wheel stops on the sandwich mode with this seed

class FullTreatment : public testsupport::GameScreenTest {
protected:
    static eng::Vec2 world(eng::Node* n) { return testsupport::world(n); }
    // Drags the tool so that its working end follows the target, until the target is finished (its
    // record let go) or the time is up; then lets go.
    bool treat(ItemWidget& tool, MonsterWidget* target, double seconds) { return testsupport::treat(h(), tool, target, seconds); }
    void tapNamed(const char* name) {
        auto p = h().findNode(name);
        ASSERT_TRUE(p.has_value()) << name;
        h().tap(*p);
    }
};

TEST_F(FullTreatment, OnePatientIsTreatedFromTheWheelToTheLastTrayPage) {
    testsupport::Game& g = boot(kSandwichSeed);
    ASSERT_EQ(testsupport::walkToTheGame(h()), "");
    ASSERT_EQ(g.scene(), SCENE_GAME);
    Player* p = EntityMgr::getInstance()->player;
    ASSERT_EQ(p->curModeId, 0);
    ASSERT_EQ(p->curRoleId, 0);
    auto* f = g.form<GameForm>(WINDOW_GAME);
    ASSERT_NE(f, nullptr);
    h().seconds(4);  // past the ad overlay
    tapNamed("Image_light_off");
    h().seconds(4);

    // The sandwich page: every target with the tool of its kind.
    for (int round = 0; round < 40 && f->getCompleteCount() == 0; ++round) {
        MonsterWidget* next = testsupport::nextTargetOnPage(f, 0);
        if (!next) {
            h().seconds(1);
            continue;
        }
        treat(f->tools()[next->getRecord()->type], next, 12);
    }
    ASSERT_EQ(f->getCompleteCount(), 1) << "the sandwich page is not cleared";
    tapNamed("Button_forward");
    h().seconds(1.5);
    ASSERT_EQ(f->getPropPage(), 1);

    // The endoscope into the hole of a tooth opens the inner view.
    ItemWidget& scope = f->tools()[ITEM_NEIKUIJING];
    ASSERT_FALSE(scope.getTargets().empty());
    testsupport::openInnerView(h(), scope);
    h().seconds(1);
    auto* inside = g.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(inside, nullptr);

    // Inside: the lens over each target, then its tool on it; the crumbs appear after their decay.
    EXPECT_EQ(testsupport::treatInnerPage(h(), inside), std::vector<int>{}) << "targets not finished";
    ASSERT_TRUE(inside->getBackButton()->isVisible()) << "the inner page is not cleared";
    EXPECT_EQ(f->getCompleteCount(), 2);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 1) << "the next patient is unlocked";
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(static_cast<SAVE_ID>(3), true));
    h().tap(testsupport::centre(inside->getBackButton()));
    h().seconds(1);
    EXPECT_EQ(g.form<InsideForm>(WINDOW_INSIDE), nullptr);
    ASSERT_EQ(f->getPropPage(), 2);

    // The third page: a colour and a pattern from the pickers, sprayed on two teeth.
    auto pick = [&](eng::ui::Button* button, WINDOW_ID id, int entry) {
        h().tap(testsupport::centre(button));
        h().seconds(0.8);
        auto* picker = g.form<ScrollViewSelectForm>(id);
        ASSERT_NE(picker, nullptr);
        h().tap(testsupport::centre(picker->getScrollView()->getChildByTag(entry)));
        h().seconds(0.6);
        EXPECT_EQ(g.form<ScrollViewSelectForm>(id), nullptr);
    };
    pick(f->getYanseButton(), WINDOW_YANSE_SELECT, 2);
    EXPECT_EQ(p->yanseIndex, 2);
    MonsterWidget* tooth = f->getYaMonster(5);
    ASSERT_NE(tooth, nullptr);
    treat(f->tools()[ITEM_PENQIANG_YANSE], tooth, 1.5);
    // The gun's spray is wider than a tooth: it colours the first tooth under it, 5 or a neighbour.
    auto anyTooth = [&](const std::function<bool(MonsterWidget*)>& is) {
        for (int n : {4, 5, 6, 11, 12, 13})
            if (f->getYaMonster(n) && is(f->getYaMonster(n))) return true;
        return false;
    };
    const eng::Color3B chosen = p->yanseList->getYanseByID(2)->getColor();
    EXPECT_TRUE(anyTooth([&](MonsterWidget* m) { return m->getPicture()->getColor() == chosen; })) << "no tooth coloured";

    pick(f->getTuanButton(), WINDOW_TUAN_SELECT, 0);
    EXPECT_EQ(p->tuAnIndex, 0);
    MonsterWidget* other = f->getYaMonster(12);
    ASSERT_NE(other, nullptr);
    treat(f->tools()[ITEM_PENQIANG_TUAN], other, 1.5);
    EXPECT_TRUE(anyTooth([](MonsterWidget* m) { return !m->getPicture()->getChildren().empty(); })) << "no pattern on a tooth";
    EXPECT_TRUE(f->getForwardButton()->isVisible());
}

}  // namespace
