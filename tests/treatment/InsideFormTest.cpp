// The inner tooth view on the shipped inner page: its targets, the chained one, the loops, the lens
// that decides what the tools can reach, the hint, completion and closing.
#include <gtest/gtest.h>

#include <cmath>

#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "Entity/ModeList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "eng/Armature.h"
#include "eng/ClippingNode.h"
#include "eng/DrawNode.h"
#include "eng/ParticleSystem.h"
#include "support/Screens.h"

namespace {

// The inner view's page, as the mode table names it.
int innerPage() { return EntityMgr::getInstance()->player->modeList->innerPage(); }

using testsupport::GameScreenTest;

class InsideFormTest : public GameScreenTest {
protected:
    InsideForm* openView() {
        if (!enter(0, "")) return nullptr;
        post("InsideFormOpen");
        h().frames(2);
        return run_.form<InsideForm>(WINDOW_INSIDE);
    }
    MonsterWidget* target(InsideForm* v, int id) {
        for (MonsterWidget* m : v->getTargets())
            if (m->getRecord() && m->getRecord()->id == id) return m;
        return nullptr;
    }
    static eng::Vec2 world(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    void moveLensTo(InsideForm* v, eng::Vec2 to) {
        eng::ui::ImageView* lens = v->getLens();
        h().drag(lens->convertToWorldSpace(lens->getAnchorPointInPoints()), to, 0.3);
    }
    // Drags tool type's picture so its working end lies on p, holds it there, lets go.
    void treat(InsideForm* v, int type, eng::Vec2 p, double hold) {
        eng::ui::ImageView* pic = v->tools()[type].getPicture();
        const eng::Vec2 grab = testsupport::centre(pic);
        const eng::Rect zone = v->tools()[type].getRecord()->trigger;
        const eng::Vec2 tip = pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY()));
        const eng::Vec2 finger = p - (tip - grab);
        h().down(grab);
        for (int i = 1; i <= 20; ++i) h().move(grab + (finger - grab) * (i / 20.0f));
        for (int i = 0; i < int(hold * 60); ++i) h().move(finger + eng::Vec2(i % 2, 0));
        h().up(finger);
    }
};

TEST_F(InsideFormTest, TheViewShowsItsPageWithTheChainedTargetHiddenAndTheGermsOnTheirLoops) {
    InsideForm* v = openView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getTargets().size(), 7u);
    MonsterWidget* decay = target(v, 59);
    MonsterWidget* crumbs = target(v, 61);
    ASSERT_TRUE(decay && crumbs);
    EXPECT_EQ(decay->getAppearTarget(), crumbs);
    EXPECT_FALSE(crumbs->isVisible());
    EXPECT_FALSE(crumbs->getRecord()->valid);
    EXPECT_FALSE(v->getBackButton()->isVisible());
    EXPECT_TRUE(v->getCoverClip()->isInverted());
    EXPECT_EQ(v->getCoverClip()->getStencil(), v->getLensStencil());
    ASSERT_NE(v->getLensHint(), nullptr);

    // Germ 57: (40, 0), (0, 30), (-40, -30), 1.5 s a leg, back at its start every 4.5 s.
    MonsterWidget* germ = target(v, 57);
    ASSERT_NE(germ, nullptr);
    const eng::Vec2 start = germ->getPosition();
    const eng::Vec2 legs[] = {{40, 0}, {40, 30}, {0, 0}, {40, 0}};
    for (const eng::Vec2& at : legs) {
        h().seconds(1.5);
        EXPECT_NEAR(germ->getPositionX(), start.x + at.x, 1.0f);
        EXPECT_NEAR(germ->getPositionY(), start.y + at.y, 1.0f);
    }
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

TEST_F(InsideFormTest, OnlyWhatLiesUnderTheLensCanBeTreatedAndTheStateSaysSo) {
    InsideForm* v = openView();
    ASSERT_NE(v, nullptr);
    MonsterWidget* decay = target(v, 60);
    ASSERT_NE(decay, nullptr);
    const eng::Vec2 spot = world(decay);
    ASSERT_FALSE(v->isUnderLens(spot));
    const int full = decay->getRemaining();
    treat(v, ITEM_JIGUANG, spot, 0.4);
    EXPECT_EQ(decay->getRemaining(), full) << "the laser reached decay under the cover";
    EXPECT_TRUE(decay->getRecord()->valid) << "the cover's mask is lifted after each call";

    moveLensTo(v, spot);
    EXPECT_TRUE(v->isUnderLens(spot));
    EXPECT_EQ(v->getLensHint(), nullptr) << "the hint goes at the first lens touch";
    treat(v, ITEM_JIGUANG, spot, 0.4);
    EXPECT_LT(decay->getRemaining(), full);
    // The lens's looping sound stops when the finger leaves the lens.
    EXPECT_GE(sounds(SOUND_TOUSHIJING_MOVE), 1u);

    // Near the rim of the hole: the state says the target is under the lens exactly when the tools
    // can treat it (the centre of its picture in the hole, not a corner of its hit rectangle).
    // The laser is quick: the second decay stands in for the first, now gone.
    h().seconds(1);  // the laser back home, off the lens
    MonsterWidget* other = target(v, 59);
    ASSERT_NE(other, nullptr);
    const eng::Vec2 rim = world(other);
    eng::ui::ImageView* lens = v->getLens();
    const float a = 0.5f * InsideForm::kLensWidthShare * lens->getContentSize().width * std::fabs(lens->getScaleX());
    auto underLensInState = [&] {
        h().dump();
        rapidjson::Document d;
        d.Parse(h().traceOf("state").back().c_str());
        for (const auto& t : d["inside"]["targets"].GetArray())
            if (t["id"].GetInt() == 59) return t["underLens"].GetBool();
        ADD_FAILURE() << "target 59 is not in the state";
        return false;
    };
    struct Case {
        float lensFromPicture;  // the lens centre, left of the picture's centre, in lens radii
        bool under;
    };
    for (const Case& c : {Case{1.15f, false}, Case{0.9f, true}}) {
        SCOPED_TRACE(c.lensFromPicture);
        moveLensTo(v, rim - eng::Vec2(c.lensFromPicture * a, 0));
        EXPECT_EQ(v->isUnderLens(other), c.under);
        EXPECT_EQ(underLensInState(), c.under);
        const int before = other->getRemaining();
        treat(v, ITEM_JIGUANG, rim, 0.1);
        EXPECT_EQ(other->getRemaining() < before, c.under);
        h().seconds(1);
    }
}

TEST_F(InsideFormTest, ClearingThePageShowsTheBackButtonWhichClosesTheViewAndKeepsWhatIsLeft) {
    InsideForm* v = openView();
    ASSERT_NE(v, nullptr);
    GameForm* game = form_;
    EXPECT_FALSE(game->isVisible()) << "the game screen under the view is drawn for nothing";
    const int before = game->getCompleteCount();
    const size_t sound = sounds(SOUND_MENU_COMPLETE);
    MonsterList* list = EntityMgr::getInstance()->player->monsterList.get();
    // The records go while their widgets still hold their ids.
    for (int type : {ITEM_GUANNENGQIANG, ITEM_INNER_YAOGAO, ITEM_JIGUANG, ITEM_INNER_XISHUIQI}) {
        for (const MonsterVec* records = list->getMonsters(innerPage(), type); records && !records->empty();
             records = list->getMonsters(innerPage(), type))
            list->removeMonster(innerPage(), type, records->front()->id);
    }
    EXPECT_EQ(sounds(SOUND_MENU_COMPLETE), sound + 2) << "the view and the game screen both play";
    EXPECT_EQ(game->getCompleteCount(), before + 1);
    EXPECT_TRUE(v->getBackButton()->isVisible());
    h().tap(testsupport::centre(v->getBackButton()));
    EXPECT_EQ(run_.form<InsideForm>(WINDOW_INSIDE), nullptr);
    EXPECT_TRUE(game->isVisible());

    // Opened again on a cleared page, the view can be left at once.
    post("InsideFormOpen");
    h().frames(1);
    auto* again = run_.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getBackButton()->isVisible());
    EXPECT_TRUE(again->getTargets().empty());
}

TEST_F(InsideFormTest, ToolTouchesHideTheLensHintWhileHeldAndTheBackKeyLeavesTheViewAlone) {
    InsideForm* v = openView();
    ASSERT_NE(v, nullptr);
    eng::Armature* hint = v->getLensHint();
    ASSERT_NE(hint, nullptr);
    const eng::Vec2 tool = testsupport::centre(v->tools()[ITEM_INNER_YAOGAO].getPicture());
    h().down(tool);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(v->getTipsImage()->isVisible());
    EXPECT_EQ(v->getCurItem(), &v->tools()[ITEM_INNER_YAOGAO]);
    h().up(tool);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(v->getTipsImage()->isVisible());
    EXPECT_FALSE(v->isKeyboardEnabled());
}

// The endoscope dragged onto the hole in a tooth: the view opens while the finger is still down.
// Its touch is finished before the screen hides, so nothing of it is left when the view closes; once
// the inner page is cleared the hole heals.
TEST_F(InsideFormTest, TheEndoscopeLeavesNothingOfItsTouchAndItsHoleHealsWithTheInnerPage) {
    ASSERT_TRUE(enter(0, ""));
    GameForm* game = form_;
    // The endoscope sits on the second tray page.
    game->onNextButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    h().seconds(1.5);
    ItemWidget& scope = game->tools()[ITEM_NEIKUIJING];
    ASSERT_EQ(scope.getTargets().size(), 1u);
    MonsterWidget* hole = scope.getTargets().front();
    const int z = scope.getPicture()->getLocalZOrder();

    for (int use = 0; use < 2; ++use) {
        eng::ui::ImageView* pic = scope.getPicture();
        const eng::Vec2 grab = testsupport::centre(pic);
        const eng::Rect zone = scope.getRecord()->trigger;
        const eng::Vec2 tip = pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY()));
        const eng::Rect r = hole->getHitRect();
        const eng::Vec2 finger = eng::Vec2(r.getMidX(), r.getMidY()) - (tip - grab);
        h().down(grab);
        for (int i = 1; i <= 20 && !run_.form<InsideForm>(WINDOW_INSIDE); ++i) h().move(grab + (finger - grab) * (i / 20.0f));
        InsideForm* v = run_.form<InsideForm>(WINDOW_INSIDE);
        ASSERT_NE(v, nullptr) << "use " << use;
        // The finger is still down, and the touch is already over.
        EXPECT_FALSE(game->isCurTouch());
        EXPECT_EQ(pic->getLocalZOrder(), z);
        EXPECT_FALSE(hole->getGuideParticle()->isVisible());
        EXPECT_FALSE(game->getTipsImage()->isVisible());
        h().up(finger);
        h().frames(2);
        EXPECT_EQ(pic->getLocalZOrder(), z) << "a lift that reaches the screen late changes nothing";
        if (use == 0) {
            v->removeFromParentAndCleanup(true);
            h().frames(2);
            EXPECT_FALSE(hole->getGuideParticle()->isVisible());
            h().seconds(1.0);
            EXPECT_EQ(scope.getState(), 0) << "the endoscope is back in the tray, idle";
        }
    }

    // Clearing the inner page heals the hole: it leaves the tooth, and the endoscope is done.
    MonsterList* list = EntityMgr::getInstance()->player->monsterList.get();
    InsideForm* v = run_.form<InsideForm>(WINDOW_INSIDE);
    ASSERT_NE(v, nullptr);
    for (int type : {ITEM_GUANNENGQIANG, ITEM_INNER_YAOGAO, ITEM_JIGUANG, ITEM_INNER_XISHUIQI}) {
        for (const MonsterVec* records = list->getMonsters(innerPage(), type); records && !records->empty();
             records = list->getMonsters(innerPage(), type))
            list->removeMonster(innerPage(), type, records->front()->id);
    }
    h().seconds(1.0);
    EXPECT_TRUE(scope.getTargets().empty());
    EXPECT_EQ(EntityMgr::getInstance()->player->getItemUse(ITEM_NEIKUIJING), ITEM_USE_DONE);
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

}  // namespace
