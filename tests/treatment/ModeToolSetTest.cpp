// How each treatment's targets are laid on the mouth with the shipped content: which tooth targets a
// mode target hides or puts out of play, the lists a target joins, where targets off the teeth sit,
// and the targets that wait under others. Then the same rules on a small fixture for the iceberg case.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/SaveManage.h"
#include "support/Screens.h"

namespace {

struct ModeLayout {
    int mode;
    std::set<int> hiddenTeeth;           // tooth targets hidden and out of play (pliers, clip)
    std::set<int> inactiveTeeth;         // tooth targets out of play but visible (toothbrush, hair dryer)
    std::map<int, int> chains;           // target id -> the id of the target it reveals
};

const ModeLayout kLayouts[] = {
    {0, {}, {2, 5, 11, 14}, {}},
    {1, {}, {3, 6, 10, 15}, {{111, 131}, {112, 132}, {140, 141}}},
    {2, {}, {}, {{211, 231}, {212, 232}, {240, 241}}},
    {3, {4}, {2, 7, 12, 9, 14}, {{311, 331}, {350, 351}}},
    {4, {}, {}, {{421, 431}, {431, 441}, {432, 442}, {451, 452}}},
    {5, {2, 15}, {}, {{501, 511}, {502, 512}, {530, 533}}},
    {6, {}, {}, {}},  // no such mode: the tooth layer alone
};

class ModeToolSet : public testsupport::GameScreenTest, public ::testing::WithParamInterface<ModeLayout> {
protected:
    std::vector<MonsterWidget*> modeTargets(int mode) {
        std::vector<MonsterWidget*> out;
        for (eng::Node* child : form_->getMouth()->getChildren()) {
            auto* w = dynamic_cast<MonsterWidget*>(child);
            if (w && w->getRecord() && w->getRecord()->sceneId == mode) out.push_back(w);
        }
        return out;
    }
    long holds(int tool, MonsterWidget* w) {
        const auto& list = form_->tools()[tool].getTargets();
        return std::count(list.begin(), list.end(), w);
    }
};

TEST_P(ModeToolSet, TargetsHideTheirTeethJoinTheirListsAndWaitUnderOthers) {
    const ModeLayout& want = GetParam();
    GameForm* f = enter(want.mode, "");
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= GameForm::kToothCount; ++n) {
        SCOPED_TRACE(n);
        MonsterWidget* tooth = f->getYaMonster(n);
        ASSERT_NE(tooth, nullptr);
        EXPECT_EQ(tooth->isVisible(), !want.hiddenTeeth.count(n));
        EXPECT_EQ(tooth->getRecord()->valid, !want.hiddenTeeth.count(n) && !want.inactiveTeeth.count(n));
    }

    const std::vector<MonsterWidget*> page = modeTargets(want.mode);
    EXPECT_EQ(page.empty(), want.mode > 5);
    const eng::Vec2 anchor = f->getMouth()->convertToWorldSpace(f->getMouth()->getAnchorPointInPoints());
    std::map<int, MonsterWidget*> byId;
    for (MonsterWidget* w : page) {
        const Monster* r = w->getRecord();
        SCOPED_TRACE(r->id);
        byId[r->id] = w;
        EXPECT_EQ(holds(r->type, w), 1);
        if (r->yaId == -1) {
            // Off the teeth: at its offset from the mouth's anchor, and no spray gun colours it.
            const eng::Vec2 at = w->convertToWorldSpace(eng::Vec2());
            EXPECT_NEAR(at.x - anchor.x, r->pos.x * f->getMouth()->getScaleX(), 0.01);
            EXPECT_NEAR(at.y - anchor.y, r->pos.y * f->getMouth()->getScaleY(), 0.01);
            EXPECT_EQ(holds(ITEM_PENQIANG_YANSE, w) + holds(ITEM_PENQIANG_TUAN, w), 0);
        } else {
            EXPECT_EQ(w->getPosition(), f->getTooth(r->yaId)->getPosition());
            EXPECT_EQ(w->getLocalZOrder(), 0);
            EXPECT_EQ(holds(ITEM_PENQIANG_YANSE, w), 1);
            EXPECT_EQ(holds(ITEM_PENQIANG_TUAN, w), 1);
        }
        // Only the tooth layer's sprayer targets are the suction's too.
        if (r->type == ITEM_PENSHUIQI) {
            EXPECT_EQ(holds(ITEM_XISHUIQI, w), 0);
        }
    }
    // Every treatment gives the two water tools of the first tray page work of their own.
    if (want.mode <= 5) {
        for (int tool : {ITEM_PENSHUIQI, ITEM_XISHUIQI}) {
            EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](MonsterWidget* w) { return w->getRecord()->type == tool; }))
                << "tool " << tool << " has nothing to do";
        }
    }
    std::set<int> chained;
    for (const auto& [above, under] : want.chains) chained.insert(under);
    for (MonsterWidget* w : page) {
        const int id = w->getRecord()->id;
        SCOPED_TRACE(id);
        auto link = want.chains.find(id);
        MonsterWidget* next = link == want.chains.end() ? nullptr : byId[link->second];
        EXPECT_EQ(w->getAppearTarget(), next);
        const bool waiting = chained.count(id) > 0;
        EXPECT_EQ(w->isVisible(), !waiting);
        if (waiting) {
            EXPECT_FALSE(w->getRecord()->valid);
        }
    }
    if (want.mode == 5) {
        EXPECT_FLOAT_EQ(f->getYaMonster(3)->getRotation(), -20);
        EXPECT_FLOAT_EQ(f->getYaMonster(6)->getRotation(), 22);
        EXPECT_FLOAT_EQ(f->getYaMonster(14)->getRotation(), -20);
        // The clips wait for the pliers on their teeth.
        for (MonsterWidget* w : page) {
            if (w->getRecord()->type == ITEM_JIAZI) {
                EXPECT_FALSE(w->getRecord()->valid);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Treatments, ModeToolSet, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<ModeLayout>& i) { return "mode" + std::to_string(i.param.mode); });

class ModeChain : public ModeToolSet {};

// A finished target brings the one underneath into play; the one under that still waits.
TEST_F(ModeChain, ASplinterPickedOutRevealsTheSoreAndTheSoreTheScratch) {
    GameForm* f = enter(4, "");
    ASSERT_NE(f, nullptr);
    std::map<int, MonsterWidget*> byId;
    for (MonsterWidget* w : modeTargets(4)) byId[w->getRecord()->id] = w;
    ASSERT_TRUE(byId.count(421) && byId.count(431) && byId.count(441));
    MonsterWidget* sore = byId[431];
    MonsterWidget* scratch = byId[441];
    byId[421]->onHitStart(&f->tools()[ITEM_ZHENTOU], HIT_COUNT, false);
    h().frames(2);
    EXPECT_TRUE(sore->isVisible());
    EXPECT_TRUE(sore->getRecord()->valid);
    EXPECT_TRUE(sore->getRecord()->isLoad);
    EXPECT_FALSE(scratch->isVisible());
    EXPECT_FALSE(scratch->getRecord()->valid);
}

// The rinse of every treatment, played with the finger: the sprayer held on the splash washes it
// away and leaves a puddle, which the suction held on it drinks up; the first-use finger goes from
// the sprayer to the suction once the puddle is there, and away when the suction is done.
TEST_F(ModeChain, TheSprayerWashesTheSplashAndTheSuctionDrinksThePuddleItLeaves) {
    GameForm* f = enter(1, "");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(SaveManage::getInstance()->getBoolSave(IS_NEW, true));
    f->onDengOffTouchListener(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    h().seconds(3);
    std::map<int, MonsterWidget*> byId;
    for (MonsterWidget* w : modeTargets(1)) byId[w->getRecord()->id] = w;
    ASSERT_TRUE(byId.count(140) && byId.count(141));
    MonsterWidget* puddle = byId[141];
    auto fingerOn = [&](int tool) { return f->tools()[tool].getPicture()->getChildByTag(GameForm::kFingerTipsTag) != nullptr; };
    EXPECT_TRUE(fingerOn(ITEM_PENSHUIQI));
    EXPECT_FALSE(fingerOn(ITEM_XISHUIQI));

    // Holds the tool's trigger zone on the target until it is done (or the time is up).
    auto hold = [&](int tool, MonsterWidget* target) {
        eng::ui::ImageView* pic = f->tools()[tool].getPicture();
        const eng::Vec2 grab = testsupport::centre(pic);
        const eng::Rect zone = f->tools()[tool].getRecord()->trigger;
        const eng::Vec2 tip = pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY()));
        const eng::Rect r = target->getHitRect();
        const eng::Vec2 finger = eng::Vec2(r.getMidX(), r.getMidY()) - (tip - grab);
        h().down(grab);
        for (int i = 1; i <= 20; ++i) h().move(grab + (finger - grab) * (i / 20.0f));
        for (int i = 0; i < 6 * 60 && target->getRemaining() > 0; ++i) h().move(finger + eng::Vec2(i % 2, 0));
        h().up(finger);
        // The completion burst, then the target leaves its lists.
        h().seconds(2);
    };
    hold(ITEM_PENSHUIQI, byId[140]);
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_NEW, true));
    EXPECT_TRUE(puddle->isVisible());
    EXPECT_TRUE(puddle->getRecord()->valid);
    EXPECT_TRUE(f->tools()[ITEM_PENSHUIQI].getTargets().empty()) << "the splash is washed away";
    EXPECT_FALSE(fingerOn(ITEM_PENSHUIQI));
    EXPECT_TRUE(fingerOn(ITEM_XISHUIQI));
    hold(ITEM_XISHUIQI, puddle);
    EXPECT_TRUE(f->tools()[ITEM_XISHUIQI].getTargets().empty()) << "the puddle is drunk up";
    EXPECT_EQ(f->getFingerHint(), nullptr);
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

// The iceberg rules on a fixture: pliers on tooth 4 with a clip record on the same tooth, a toothbrush
// target on tooth 9, a blue-ointment target at (10, -20) from the mouth's anchor.
TEST_F(ModeChain, IcebergPliersHideTheirToothAndHoldBackItsClipTheBrushOnlyDeactivates) {
    std::string monsters = "[";
    for (int n = 1; n <= 16; ++n) {
        monsters += std::string(n > 1 ? "," : "") + R"({"SceneID":7,"Type":18,"ID":)" + std::to_string(100 + n) +
                    R"(,"Picture":"tips_finger.png","Visible":1,"DoneNum":1,"YaID":)" + std::to_string(n) +
                    R"(,"OriginalAniID":-1,"Valid":1})";
    }
    const char* page3[] = {
        R"({"SceneID":3,"Type":12,"ID":1,"Picture":"tips_finger.png","Visible":1,"DoneNum":1,"YaID":4,"OriginalAniID":-1,"Valid":1})",
        R"({"SceneID":3,"Type":6,"ID":2,"Picture":"tips_finger.png","Visible":1,"DoneNum":1,"YaID":4,"OriginalAniID":-1,"Valid":1})",
        R"({"SceneID":3,"Type":15,"ID":3,"Picture":"tips_finger.png","Visible":1,"DoneNum":1,"YaID":9,"OriginalAniID":-1,"Valid":1})",
        R"({"SceneID":3,"Type":7,"ID":4,"Picture":"tips_finger.png","Pos":"{10,-20}","Visible":1,"DoneNum":1,"YaID":-1,"OriginalAniID":-1,"Valid":1})",
    };
    for (const char* r : page3) monsters += std::string(",") + r;
    monsters += "]";
    GameForm* f = enter(3, fixtureWith("config/Monster.json", monsters));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->getYaMonster(4)->isVisible());
    EXPECT_FALSE(f->getYaMonster(4)->getRecord()->valid);
    EXPECT_TRUE(f->getYaMonster(9)->isVisible());
    EXPECT_FALSE(f->getYaMonster(9)->getRecord()->valid);
    std::map<int, MonsterWidget*> byId;
    for (MonsterWidget* w : modeTargets(3)) byId[w->getRecord()->id] = w;
    ASSERT_EQ(byId.size(), 4u);
    EXPECT_FALSE(byId[2]->getRecord()->valid);  // the clip waits for the pliers
    EXPECT_EQ(byId[1]->getTag(), 4);            // the pliers are found by their tooth
    const eng::Vec2 anchor = f->getMouth()->convertToWorldSpace(f->getMouth()->getAnchorPointInPoints());
    const eng::Vec2 at = byId[4]->convertToWorldSpace(eng::Vec2());
    EXPECT_NEAR(at.x - anchor.x, 10 * f->getMouth()->getScaleX(), 0.01);
    EXPECT_NEAR(at.y - anchor.y, -20 * f->getMouth()->getScaleY(), 0.01);
    // The sprayer's tooth targets are the suction's too.
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(holds(ITEM_XISHUIQI, f->getYaMonster(n)), 1) << n;
}

}  // namespace
