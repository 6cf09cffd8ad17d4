// Scenario tests of the front-end screens, driven through the run harness on the real assets.
#include <cmath>

#include "support/GameRun.h"
#include "GUI/DesignSize.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/NativeAdForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UnlockRole.h"
#include "Orb/OrbJni.h"
#include "Orb/OrbJniDesktop.h"
#include "eng/Skeleton.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "support/NodeByName.h"
#include "support/ModeTable.h"

namespace {

// A widget of a screen by its layout name (or "Parent/Child" path).
template <class T = eng::ui::Widget>
T* named(eng::Node* form, const char* path) {
    // A name that is not found is not reported here: callers that must survive it test the result
    // for null first.
    return testsupport::nodeNamed<T>(form, path);
}

using testsupport::FrontTest;
using testsupport::Game;

// The frame ("f") of a trace line.
long frameOf(const std::string& line) {
    // The search text is four characters long, so at + 4 is the first digit, and atol stops at the
    // first character after the number: "f":125, gives 125. A line without the field gives -1,
    // which no real frame can be confused with.
    size_t at = line.find("\"f\":");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + 4);
}

// Returns a reference, so the fallback is a static string that outlives the call. Before the
// player or its role list exists, and for an id the list does not know, the result is that empty
// string.
const std::string& checkImg(int role) {
    static const std::string none;
    Player* p = EntityMgr::getInstance()->player;
    Role* r = p && p->roleList ? p->roleList->getRoleByID(role) : nullptr;
    return r ? r->checkImg : none;
}

// Half the content size is the middle in the node's own space. The conversion turns it into the
// world point that taps and drags are given, so it has to be taken anew after the node has moved.
eng::Vec2 centreOf(eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// A missing node is recorded as a failure but does not stop the test. The caller then goes on with
// a default point, so later failures in the same test may only be the result of this one.
eng::Vec2 at(Game& r, const char* name) {
    auto p = r.h().findNode(name);
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(eng::Vec2());
}

// --- loading ---------------------------------------------------------------------------------

struct GatherCase {
    const char* fixture;  // "" for the game's own gather file
    int sheets;           // -1: as many as the game's file lists
};

// With n sheets the first n frames load one each, and the home scene is asked for on frame n + 2.
// For gather_bad n is 2: frames 1 to 3 must leave the player unmade and the logo scene current,
// and frame 4 brings both the player and the scene request.
TEST_F(FrontTest, LoadingLastsTwoFramesMoreThanItsSheets) {
    const GatherCase cases[] = {{"", -1}, {"gather_empty", 0}, {"gather_bad", 2}};
    for (const auto& c : cases) {
        // The first character decides: an empty name ends at once, leaves the path empty and so
        // boots on the game's own list.
        std::string front = *c.fixture ? testsupport::sourceDir() + "/tests/front/fixtures/" + c.fixture + "/" : "";
        Game& r = boot(1, {}, front);
        auto* logo = r.form<LogoForm>(WINDOW_LOGO);
        ASSERT_NE(logo, nullptr) << c.fixture;
        const int n = static_cast<int>(logo->getPlistFiles().size());
        // The game's own list may grow or shrink without touching this test, so its length is
        // taken from the form and not compared with a fixed number.
        if (c.sheets >= 0) {
            EXPECT_EQ(n, c.sheets) << c.fixture;
        }
        // Taken before any frame is stepped, so that the difference to the frame in the scene's
        // trace line counts loading frames alone.
        const long start = r.h().frameNumber();
        // The player is made, and the home scene asked for, only on the last loading frame.
        for (int k = 1; k < n + 2; ++k) {
            r.h().frames(1);
            EXPECT_EQ(EntityMgr::getInstance()->player, nullptr) << c.fixture << " frame " << k;
            EXPECT_EQ(r.scene(), SCENE_LOGO) << c.fixture << " frame " << k;
            // The load index counts the sheets done, so it is compared during the first n frames
            // and not on the one left over before the last.
            if (k <= n) {
                EXPECT_EQ(logo->getLoadIndex(), static_cast<unsigned>(k));
            }
        }
        // This is frame n + 2, the one the loop stopped short of.
        r.h().frames(1);
        EXPECT_NE(EntityMgr::getInstance()->player, nullptr) << c.fixture;
        // Has to stop the test on failure, because the next check takes the last scene line and
        // needs one to be there.
        ASSERT_EQ(r.count("scene", {"\"id\":2"}), 1u) << c.fixture;
        EXPECT_EQ(frameOf(r.h().traceOf("scene").back()) - start, n + 2) << c.fixture;
        if (std::string(c.fixture) == "gather_bad") {
            // The missing sheet is reported and the next one still loads.
            EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->isSheetLoaded("picture/common.plist"));
            EXPECT_GE(r.count("log", {"missing.plist"}), 1u);
        }
        EXPECT_TRUE(r.until(SCENE_HOME, 5)) << c.fixture;
    }
}

// --- home ------------------------------------------------------------------------------------

TEST_F(FrontTest, HomeOpensTheSelectionOnlyFromTheSignAndOnce) {
    Game& r = bootHome();
    auto* home = r.form<HomeForm>(WINDOW_HOME);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getStartSkeleton(), nullptr);
    ASSERT_FALSE(home->getStartPolygon().empty());
    // The mean of the corners serves as a point inside the sign. The polygon is in the skeleton's
    // space, so the mean is converted to world space before it is tapped. The check above for an
    // empty polygon also keeps the division from being by zero.
    eng::Vec2 c;
    for (const auto& p : home->getStartPolygon()) c = c + p;
    c = c * (1.0f / home->getStartPolygon().size());
    const eng::Vec2 inside = home->getStartSkeleton()->convertToWorldSpace(c);
    r.h().seconds(1.0);

    // Points around the sign, clear of the buttons, change nothing.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    for (eng::Vec2 p : {eng::Vec2(win.width / 2, win.height * 0.6f), eng::Vec2(inside.x, inside.y + 160),
                        eng::Vec2(inside.x - 250, inside.y)}) {
        // Proves that the chosen point misses the sign before it is tapped. If the layout or the
        // polygon changes, the test stops here and does not blame the form for answering a tap
        // that really hit.
        ASSERT_FALSE(eng::Skeleton::polygonContainsPoint(home->getStartPolygon(), home->getStartSkeleton()->convertToNodeSpace(p)));
        r.h().tap(p);
    }
    // Leaves time for a scene change started by mistake to show itself before the scene is
    // compared.
    r.h().seconds(3.0);
    EXPECT_EQ(r.scene(), SCENE_HOME);
    EXPECT_FALSE(home->isStarted());

    r.h().tap(inside);
    EXPECT_TRUE(home->isStarted());
    // The second tap comes while the start is already under way. The count at the end shows that
    // it did not ask for the selection scene again.
    r.h().tap(inside);
    EXPECT_TRUE(r.until(SCENE_SELECT, 600));
    r.h().seconds(1.0);
    EXPECT_EQ(r.count("scene", {"\"id\":3"}), 1u);
}

// A host still fetching the later screens' data: home comes as usual, a later scene waits behind the
// loading screen (the player kept) and follows once the host has the data.
TEST_F(FrontTest, LaterSceneWaitsBehindTheLoadingScreenUntilTheHostHasItsData) {
    Game& r = bootHome(1, {{"isContentReady", false}});
    Player* player = EntityMgr::getInstance()->player;
    ASSERT_NE(player, nullptr);
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(r.until(SCENE_LOGO, 5));
    EXPECT_EQ(Chomper::getInstance()->waitingSceneId, SCENE_SELECT);
    // Long enough to show that the loading screen does not give up waiting and move on by itself.
    r.h().seconds(3.0);
    EXPECT_EQ(r.scene(), SCENE_LOGO);
    EXPECT_NE(r.form<LogoForm>(WINDOW_LOGO), nullptr);

    // Swaps the host under the running game for one with default options, in place of the one that
    // reported its data as not ready. Nothing else is asked of the game, so the waiting scene has
    // to follow by itself.
    OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
    EXPECT_TRUE(r.until(SCENE_SELECT, 120));
    EXPECT_EQ(Chomper::getInstance()->waitingSceneId, SCENE_NONE);
    // Compares addresses: passing through the loading screen a second time must keep the same
    // player object and not make a new one.
    EXPECT_EQ(EntityMgr::getInstance()->player, player);
    EXPECT_EQ(r.count("scene", {"\"id\":3"}), 1u);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

TEST_F(FrontTest, HomeSoundSwitchAndHostButtons) {
    Game& r = bootHome(1, {{"canShowOptAD", true}, {"hasStore", true}});
    r.h().seconds(0.6);
    // The icon advertisement is asked for once, over the hidden placeholder.
    EXPECT_EQ(r.count("host", {"\"call\":\"showOptAD\""}), 1u);
    auto* home = r.form<HomeForm>(WINDOW_HOME);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(named<eng::ui::Button>(home, "Button_music_on") && named<eng::ui::Button>(home, "Button_music_off"));
    EXPECT_TRUE(named<eng::ui::Button>(home, "Button_music_on")->isVisible());
    EXPECT_FALSE(named<eng::ui::Button>(home, "Button_music_off")->isVisible());

    r.h().tap(at(r, "Button_music_on"));
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(named<eng::ui::Button>(home, "Button_music_off")->isVisible());
    // The switch is written to the save at the tap itself, which is what the restart further down
    // relies on.
    EXPECT_EQ(r.count("save", {"IS_SOUND_ON", "false"}), 1u);

    // Sharing waits behind the grown-up gate, and goes to the host once a grown-up has answered.
    r.h().tap(at(r, "Button_share"));
    r.h().seconds(1.0);
    // Checked before the gate is answered: the tap alone must not reach the host.
    EXPECT_EQ(r.count("host", {"\"call\":\"share\""}), 0u);
    std::string error;
    ASSERT_TRUE(r.h().answerGrownUpGate(error)) << error;
    r.h().seconds(1.0);
    EXPECT_EQ(r.count("host", {"\"call\":\"share\""}), 1u);

    // Sound off survives a restart: the off switch is the visible one, and turns sound on.
    r.harness.reset();
    Game& again = bootHome();
    // The form found earlier belonged to the run that has ended, so the pointer is fetched again
    // from the new one before it is used.
    home = again.form<HomeForm>(WINDOW_HOME);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(named<eng::ui::Button>(home, "Button_music_on")->isVisible());
    EXPECT_TRUE(named<eng::ui::Button>(home, "Button_music_off")->isVisible());
    again.h().tap(at(again, "Button_music_off"));
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(named<eng::ui::Button>(home, "Button_music_on")->isVisible());
}

// --- patient selection -------------------------------------------------------------------------

// Opens the patient selection with a stored choice, through the home scene.
SelectForm* openSelect(Game& r, int savedRole) {
    // Goes home first unless already there, so that a second call leaves the selection and opens
    // it afresh. The pointer from an earlier call must not be used after this.
    if (r.scene() != SCENE_HOME) {
        Chomper::getInstance()->onStatusChanged(SCENE_HOME);
        EXPECT_TRUE(r.until(SCENE_HOME));
    }
    // Stored before the scene is asked for, since the form is expected to open on this patient.
    SaveManage::getInstance()->setIntSave(SEL_ROLE, savedRole);
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    EXPECT_TRUE(r.until(SCENE_SELECT));
    r.h().frames(2);
    return r.form<SelectForm>(WINDOW_SELECT);
}

// A slot shows the picture it asked for (checked only where the sheets hold that picture).
void expectPicture(eng::ui::ImageView* image, const std::string& frame, const std::string& what) {
    // Without this a picture absent from the loaded sheets would fail the test for lack of art and
    // not for a wrong choice of slot.
    if (!eng::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) return;
    EXPECT_EQ(image->getTextureName(), frame) << what;
}

// Slot 1 is the middle, slot 0 the patient before it and slot 2 the one after, round the ends:
// with patient 5 in the middle, slot 2 is to show patient 0. It also requires that no turn is
// running, so callers let the animation end first.
void expectCarousel(SelectForm* s, int middle, const std::string& what) {
    // Leaves this helper alone and not the test that called it, so callers that use the form
    // afterwards check the pointer themselves.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCurRole(), middle) << what;
    EXPECT_FALSE(s->isTurning()) << what;
    expectPicture(s->getRoleWidget(1).widget(), checkImg(middle), what);
    expectPicture(s->getRoleWidget(0).widget(), checkImg(SelectForm::previousRole(middle)), what);
    expectPicture(s->getRoleWidget(2).widget(), checkImg(SelectForm::nextRole(middle)), what);
    // Every slot is back home (the middle one may be in its idle hop, which only goes up and down).
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s->getRoleWidget(i).widget()->getPositionX(), s->getRoleWidget(i).getInitialPos().x) << what;
        if (i == 1) continue;
        EXPECT_FLOAT_EQ(s->getRoleWidget(i).widget()->getPositionY(), s->getRoleWidget(i).getInitialPos().y) << what;
    }
}

// The two drags on the middle picture differ only in time, 0.3 s against 3.0 s. The slow one gives
// several turns the time to follow one another under the same finger.
enum class Turn { RightButton, LeftButton, SwipeBackground, DragMiddle, LongDragMiddle };

// One gesture from a given patient and the patient expected in the middle afterwards. The distance
// stays 0 for the buttons, which do not read it.
struct CarouselCase {
    int from;
    Turn how;
    float distance;  // of swipes and drags; negative is to the left
    int expected;
};

// The table pins down two different thresholds: 150 units to the left turn the wheel when dragged
// on the middle picture but not when swiped on the background, where 250 do. The long drag of 450
// makes four turns, 2 to 3, 4, 5 and round to 0.
TEST_F(FrontTest, CarouselTurnsAndWrapsByButtonsAndSwipes) {
    const CarouselCase cases[] = {
        {5, Turn::RightButton, 0, 0},         {0, Turn::LeftButton, 0, 5},
        {2, Turn::RightButton, 0, 3},         {2, Turn::LeftButton, 0, 1},
        {2, Turn::SwipeBackground, -250, 3},  {2, Turn::SwipeBackground, 250, 1},
        {2, Turn::SwipeBackground, -150, 2},  {2, Turn::DragMiddle, -150, 3},
        {2, Turn::DragMiddle, 150, 1},        {2, Turn::DragMiddle, -60, 2},
        {2, Turn::LongDragMiddle, -450, 0},  // one turn per 100 units, each after the last has ended
    };
    Game& r = bootHome();
    expectCarousel(openSelect(r, 0), 0, "first look");
    for (const auto& c : cases) {
        const std::string what = "from " + std::to_string(c.from) + " case " + std::to_string(int(c.how)) + " " +
                                 std::to_string(c.distance);
        SelectForm* s = openSelect(r, c.from);
        ASSERT_NE(s, nullptr) << what;
        // Confirms the starting position, so that a failure after the gesture can be laid to the
        // gesture.
        expectCarousel(s, c.from, what);
        const eng::Vec2 middle = centreOf(s->getRoleWidget(1).widget());
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        // A point near the bottom edge, away from the middle picture, so that the swipe is taken
        // as one on the background.
        const eng::Vec2 ground(win.width / 2 + 100, 40);
        switch (c.how) {
            case Turn::RightButton: r.h().tap(at(r, "Button_right")); break;
            case Turn::LeftButton: r.h().tap(at(r, "Button_left")); break;
            case Turn::SwipeBackground: r.h().drag(ground, ground + eng::Vec2(c.distance, 0), 0.3); break;
            case Turn::DragMiddle: r.h().drag(middle, middle + eng::Vec2(c.distance, 0), 0.3); break;
            case Turn::LongDragMiddle: r.h().drag(middle, middle + eng::Vec2(c.distance, 0), 3.0); break;
        }
        // Gives the turn time to finish, as the check that follows wants every slot at rest in its
        // own place.
        r.h().seconds(0.7);
        expectCarousel(s, c.expected, what);
        EXPECT_EQ(r.scene(), SCENE_SELECT) << what;
    }
}

TEST_F(FrontTest, LockedPatientsCannotBeChosenAndTheChoiceOpensTheWheel) {
    Game& r = bootHome();
    SelectForm* s = openSelect(r, 0);
    ASSERT_NE(s, nullptr);
    // A fresh installation: patient 0 open, the others locked, the finger hint on the middle one.
    EXPECT_FALSE(named(s, "Image_current/Image_lock")->isVisible());
    EXPECT_TRUE(named(s, "Image_right/Image_lock")->isVisible());
    EXPECT_TRUE(named(s, "Image_left/Image_lock")->isVisible());
    EXPECT_NE(s->getRoleWidget(1).widget()->getChildByTag(9999), nullptr);

    r.h().tap(at(r, "Button_right"));
    r.h().seconds(0.7);
    EXPECT_EQ(s->getRoleWidget(1).widget()->getChildByTag(9999), nullptr);  // gone at the first turn
    ASSERT_EQ(s->getCurRole(), 1);
    EXPECT_TRUE(named(s, "Image_current/Image_lock")->isVisible());
    r.h().tap(centreOf(s->getRoleWidget(1).widget()));
    // Twice the second that an accepted choice takes to change the scene, so a locked patient
    // accepted by mistake would be seen here.
    r.h().seconds(2.0);
    EXPECT_EQ(r.scene(), SCENE_SELECT);
    EXPECT_FALSE(s->isTurning());
    EXPECT_EQ(r.count("sound", {"\"id\":15"}), 0u);

    r.h().tap(at(r, "Button_left"));
    r.h().seconds(0.7);
    ASSERT_EQ(s->getCurRole(), 0);
    // Read before the tap, so the frame spent on the tap is part of the difference: 1 for it and
    // 60 for the second that follows at 60 frames a second.
    const long tapped = r.h().frameNumber();
    r.h().tap(centreOf(s->getRoleWidget(1).widget()));
    EXPECT_EQ(r.count("sound", {"\"id\":15"}), 1u);
    EXPECT_TRUE(s->isTurning());
    // Input is ignored while the choice plays.
    r.h().tap(at(r, "Button_right"));
    EXPECT_EQ(s->getCurRole(), 0);
    EXPECT_TRUE(r.until(SCENE_MODE_SELECT, 120));
    auto scenes = r.h().traceOf("scene");
    EXPECT_NEAR(frameOf(scenes.back()) - tapped, 1 + 60, 2);  // 1.0 s after the release
    // The default of -1 tells a stored patient 0 from nothing stored at all.
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SEL_ROLE, -1), 0);
    EXPECT_EQ(EntityMgr::getInstance()->player->curRoleId, 0);
}

TEST_F(FrontTest, SelectionAndLocksSurviveARestart) {
    {
        // The inner block ends the life of this run's reference and form pointer before the
        // harness is reset, so neither can be used on the second run by mistake.
        Game& r = bootHome();
        // Patient 1 starts out locked, so the lock is lifted before the form is opened and reads
        // it.
        SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
        SelectForm* s = openSelect(r, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getRoleWidget(1).widget()->getChildByTag(9999), nullptr);  // no hint once patient 1 is open
        r.h().tap(at(r, "Button_right"));
        r.h().seconds(0.7);
        ASSERT_EQ(s->getCurRole(), 1);
        EXPECT_FALSE(named(s, "Image_current/Image_lock")->isVisible());
        r.h().tap(centreOf(s->getRoleWidget(1).widget()));
        ASSERT_TRUE(r.until(SCENE_MODE_SELECT, 120));
    }
    // Ends the first run, so that the next boot has nothing but the saved values to go by.
    run_.harness.reset();
    Game& r = bootHome();
    // Asked for directly and not through openSelect, which would store a patient of its own and
    // overwrite the choice that this test wants to find again.
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    ASSERT_TRUE(r.until(SCENE_SELECT));
    auto* s = r.form<SelectForm>(WINDOW_SELECT);
    ASSERT_NE(s, nullptr);
    expectCarousel(s, 1, "after restart");
    EXPECT_FALSE(named(s, "Image_current/Image_lock")->isVisible());
    EXPECT_FALSE(named(s, "Image_left/Image_lock")->isVisible());
    EXPECT_TRUE(named(s, "Image_right/Image_lock")->isVisible());
    // The default passed is true, so false has to come from a stored value.
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_BOY_LOCK, true));
}

TEST_F(FrontTest, UnlockPopupShowsOnceAndBreaksTheLock) {
    Game& r = bootHome();
    // Lifting the lock and raising the flag are separate steps, and both come before the form
    // opens: the first makes patient 1 available, the second calls for the popup.
    SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
    EntityMgr::getInstance()->player->newRoleUnlocked = true;
    SelectForm* s = openSelect(r, 1);
    ASSERT_NE(s, nullptr);
    auto* popup = r.form<UnlockRole>(WINDOW_UNLOCK_ROLE);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRoleIndex(), 1);
    EXPECT_EQ(popup->getParent(), s);
    // The role index counts from 0 and the picture names from 1, so patient 1 has the picture with
    // the 2.
    expectPicture(named<eng::ui::ImageView>(popup, "Image_Role"), "role_select_2_btn_1.png", "popup");
    EXPECT_TRUE(named(s, "Image_current/Image_lock")->isVisible());  // shown until the popup is closed
    EXPECT_EQ(r.count("sound", {"\"id\":46"}), 1u);

    // The popup covers the carousel: the arrows do not turn it.
    r.h().tap(at(r, "Button_right"));
    // As long as a turn is given elsewhere, so that an arrow press that got through would have
    // changed the patient by now.
    r.h().seconds(0.7);
    EXPECT_EQ(s->getCurRole(), 1);

    // Closing removes the popup, so from here on it is looked up by its window and the old pointer
    // is left alone.
    r.h().tap(at(r, "Image_UnlockBack"));
    r.h().frames(2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_UNLOCK_ROLE), nullptr);
    // The cleared flag is what keeps the popup from coming back on the later visit below.
    EXPECT_FALSE(EntityMgr::getInstance()->player->newRoleUnlocked);
    EXPECT_EQ(r.count("notify", {"ShowNewRoleUnlock"}), 1u);
    EXPECT_FALSE(named(s, "Image_current/Image_lock")->isVisible());
    EXPECT_EQ(r.count("sound", {"\"id\":47"}), 1u);

    // A later visit shows no popup.
    s = openSelect(r, 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_UNLOCK_ROLE), nullptr);
    // The patients are numbered 0 to 5, so these are the nearest values outside the range at both
    // ends, and both must give null.
    EXPECT_EQ(UnlockRole::createInstant(6), nullptr);
    EXPECT_EQ(UnlockRole::createInstant(-1), nullptr);
}

// --- mode wheel --------------------------------------------------------------------------------

TEST(ModeWheel, StopsFollowTheTwoRandomNumbers) {
    struct Case {
        float u1, u2;
        int stops;
        int mode;
        float degrees, total;
    };
    // The first number adds whole turns, from two to four, and the second adds sectors. With 0 and
    // 0.17 on six stops, 0.17 * 6 is 1.02, so one sector of 60 degrees joins the 720 and gives
    // 780. The wheel has then gone one stop back from 0, which is mode 5.
    const Case cases[] = {
        {0.0f, 0.0f, 6, 0, 720, 3.7f},       {0.5f, 0.0f, 6, 0, 1080, 4.7f},    {0.9f, 0.0f, 6, 0, 1440, 5.7f},
        {0.0f, 0.17f, 6, 5, 780, 3.8667f},   {0.0f, 0.34f, 6, 4, 840, 4.0333f}, {0.0f, 0.5f, 6, 3, 900, 4.2f},
        {0.0f, 0.99f, 6, 1, 1020, 4.5333f},  {0.999f, 0.9999f, 6, 1, 1740, 6.5333f},
        // A wheel of another size: sectors of 360 / stops degrees; no stop past the last; none at all
        // is one stop.
        {0.0f, 0.2f, 7, 6, 720 + 360.0f / 7, 3.8429f}, {0.0f, 0.9999f, 7, 1, 720 + 6 * 360.0f / 7, 4.5571f},
        {0.0f, 0.5f, 0, 0, 720, 3.7f},
    };
    for (const auto& c : cases) {
        auto spin = ModeSelectForm::spinFor(c.u1, c.u2, c.stops);
        EXPECT_EQ(spin.mode, c.mode) << c.u1 << "," << c.u2;
        EXPECT_FLOAT_EQ(spin.degrees, c.degrees) << c.u1 << "," << c.u2;
        // The spin's own seconds run at one turn a second, and the table's total holds 1.7 more
        // for the end of the spin: 780 degrees take 2.1667 s, 3.8667 s in all.
        EXPECT_NEAR(spin.seconds + 1.7f, c.total, 1e-3) << c.u1 << "," << c.u2;
        // The final slow turn adds 360: the wheel rests with the chosen mode under the pointer.
        const int n = std::max(c.stops, 1);
        // Modes lie against the direction of rotation, hence n - mode: mode 5 of 6 rests at 60
        // degrees, and 780 + 360 leaves the same 60. The outer remainder brings mode 0 to 0 and
        // not to a full turn, and n is at least 1 so that zero stops cannot divide by zero.
        EXPECT_NEAR(std::fmod(spin.degrees + 360.0f, 360.0f), float((n - c.mode) % n) * 360.0f / float(n), 1e-3) << c.u1;
    }
}

// Spins the wheel once under a seed; the mode chosen.
int spinOnce(const std::function<Game&()>& boot) {
    // The boot comes in as a function so that two calls with one seed each start from a fresh run
    // and draw the same random numbers.
    Game& run = boot();
    Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
    EXPECT_TRUE(run.until(SCENE_MODE_SELECT));
    auto* m = run.form<ModeSelectForm>(WINDOW_MODE_SELECT);
    // A fatal check cannot be used in a function that returns a value, so a missing form is handed
    // back as -1, which the caller rejects.
    if (!m) return -1;
    run.h().seconds(1.0);
    EXPECT_FALSE(named(m, "Button_next")->isVisible());
    run.h().tap(at(run, "Button_start"));
    // The mode is the player's from the start of the spin.
    EXPECT_EQ(EntityMgr::getInstance()->player->curModeId, m->getSelectedMode());
    EXPECT_FALSE(named(m, "Button_start")->isTouchEnabled());
    // Shorter than the shortest spin, 3.7 s. With the next wait it makes 7.1 s, longer than the
    // longest spin in the table above, 6.5333 s.
    run.h().seconds(3.5);
    EXPECT_FALSE(named(m, "Button_next")->isVisible());  // hidden until the wheel has stopped
    run.h().seconds(3.6);
    EXPECT_TRUE(named(m, "Button_next")->isVisible());
    EXPECT_TRUE(named(m, "Button_start")->isTouchEnabled());
    // Whole turns are taken off, since the rotation keeps adding up over the spin. The expected
    // angle is the one from the spin table, with the number of modes as the number of stops.
    const float rest = std::fmod(named(m, "Image_zhuanpan")->getRotation(), 360.0f);
    const int n = static_cast<int>(testsupport::modeIds().size());
    EXPECT_NEAR(rest, float((n - m->getSelectedMode()) % n) * 360.0f / float(n), 0.01f);
    return m->getSelectedMode();
}

TEST_F(FrontTest, WheelChoiceFollowsTheSeed) {
    std::set<int> seen;
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        auto again = [&]() -> Game& { return bootHome(seed); };
        const int first = spinOnce(again);
        const int second = spinOnce(again);
        EXPECT_EQ(first, second) << "seed " << seed;
        EXPECT_GE(first, 0);
        EXPECT_LT(first, static_cast<int>(testsupport::modeIds().size()));
        std::printf("seed %llu -> mode %d\n", static_cast<unsigned long long>(seed), first);
        seen.insert(first);
    }
    // Equal results for equal seeds would also come from a wheel that ignores the seed, so at
    // least two seeds have to disagree.
    EXPECT_GE(seen.size(), 2u) << "the seeds all chose one mode";
}

TEST_F(FrontTest, WheelSpinsAgainAndGoesOnOrBack) {
    Game& r = bootHome(5);
    Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
    ASSERT_TRUE(r.until(SCENE_MODE_SELECT));
    auto* m = r.form<ModeSelectForm>(WINDOW_MODE_SELECT);
    ASSERT_NE(m, nullptr);
    r.h().seconds(1.0);
    r.h().tap(at(r, "Button_start"));
    // Outlasts the longest spin, so the start button takes touches again when it is tapped for the
    // second spin.
    r.h().seconds(7.2);
    // Kept now, because the next tap already replaces the selected mode while the check below
    // needs the old one.
    const int first = m->getSelectedMode();
    r.h().tap(at(r, "Button_start"));
    // The previous result's sparkles go before the new spin.
    const Mode* firstMode = EntityMgr::getInstance()->player->modeList->getModeByID(first);
    ASSERT_NE(firstMode, nullptr);
    // The picture is found by the name the mode itself carries. A layout without it has no
    // sparkles to look for, so the check is passed over.
    if (eng::Node* image = named(m, firstMode->wheel.c_str())) {
        EXPECT_EQ(image->getChildByTag(100015), nullptr);
    }
    EXPECT_EQ(r.count("sound", {"\"id\":40"}), 2u);
    // Each landing is cheered.
    EXPECT_EQ(r.count("sound", {"\"id\":" + std::to_string(SOUND_HUANHU) + ","}), 1u);
    r.h().seconds(7.2);
    // The comma in the pattern closes the number, so that an id is not matched by a longer one
    // that begins with the same digits.
    EXPECT_EQ(r.count("sound", {"\"id\":" + std::to_string(SOUND_HUANHU) + ","}), 2u);
    EXPECT_EQ(EntityMgr::getInstance()->player->curModeId, m->getSelectedMode());

    // Two taps in a row: the second must not ask for the game scene again, as the count below
    // shows.
    r.h().tap(at(r, "Button_next"));
    r.h().tap(at(r, "Button_next"));
    EXPECT_TRUE(r.until(SCENE_GAME, 10));
    EXPECT_EQ(r.count("scene", {"\"id\":5"}), 1u);

    // Back from the wheel returns to the patient selection.
    Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
    ASSERT_TRUE(r.until(SCENE_MODE_SELECT));
    r.h().frames(2);
    r.h().tap(at(r, "Button_back"));
    EXPECT_TRUE(r.until(SCENE_SELECT, 10));
}

// --- native ad ---------------------------------------------------------------------------------

TEST_F(FrontTest, NativeAdOverlayAsksTheHostOnTime) {
    // Both answers of the host are played through. With an ad loaded the overlay asks for it to be
    // shown; without one it stays just as long and still gives the hide call.
    for (bool ready : {true, false}) {
        Game& r = bootHome(1, {{"isNativeLoaded", ready}});
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        ASSERT_TRUE(r.until(SCENE_GAME));
        auto* ad = r.form<NativeAdForm>(WINDOW_NATIVE_AD);
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->getLocalZOrder(), 100);
        long created = -1;
        // The last matching line wins, so the frame is that of the newest overlay. The host calls
        // below are measured from it.
        for (const auto& l : r.h().traceOf("form"))
            if (l.find("NativeAdForm") != std::string::npos) created = frameOf(l);
        const float layoutY = 560.0f;
        // With an ad ready the picture sits 210 design units lower: 560 - 210 gives 350, and
        // SCALE_H turns that into the height on the screen.
        EXPECT_NEAR(at(r, "Image_1").y, (ready ? layoutY - 210.0f : layoutY) * SCALE_H, 0.5f) << ready;
        r.h().seconds(6.0);
        long shown = -1, hidden = -1, banner = -1;
        int shows = 0, hides = 0;
        for (const auto& l : r.h().traceOf("host")) {
            long f = frameOf(l);
            // Host calls from before the overlay was made, such as those of the home scene, are
            // not its doing.
            if (f < created) continue;
            if (l.find("\"showNativeAdForLoading\"") != std::string::npos) ++shows, shown = f;
            if (l.find("\"hideNativeAd\"") != std::string::npos) ++hides, hidden = f;
            // Takes the first banner request traced after the hide. The hide is read on the line
            // above, so one in the same frame counts as long as it was traced later.
            if (l.find("\"showBannerAD\"") != std::string::npos && hidden >= 0 && banner < 0) banner = f;
        }
        EXPECT_EQ(shows, ready ? 1 : 0);
        if (ready) {
            // Twelve frames are 0.2 s at 60 frames a second. Without an ad shown stays -1, so this
            // is checked only when one is ready.
            EXPECT_NEAR(shown - created, 12, 1);
        }
        EXPECT_EQ(hides, 1) << ready;
        // Five seconds at 60 frames a second; the 6 s waited above cover it.
        EXPECT_NEAR(hidden - created, 300, 1) << ready;
        EXPECT_EQ(banner, hidden) << ready;
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_NATIVE_AD), nullptr);
        // Ends this run before the loop boots the next one with the other answer.
        r.harness.reset();
    }
}

TEST_F(FrontTest, NativeAdLeftEarlyAsksNothingMore) {
    Game& r = bootHome(1, {{"isNativeLoaded", true}});
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    ASSERT_TRUE(r.until(SCENE_GAME));
    // Leaves before the twelfth frame, when the overlay would ask for the ad.
    r.h().seconds(0.1);
    Chomper::getInstance()->onStatusChanged(SCENE_HOME);
    ASSERT_TRUE(r.until(SCENE_HOME));
    // Runs past both the 0.2 s and the 5 s mark, so a timer that outlived the overlay would show
    // up in the host's trace.
    r.h().seconds(6.0);
    EXPECT_EQ(r.count("host", {"showNativeAdForLoading"}), 0u);
    EXPECT_EQ(r.count("host", {"hideNativeAd"}), 0u);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_NATIVE_AD), nullptr);
}

TEST_F(FrontTest, LeaveQuestionAskedOverTheOverlayStillAnswersAfterItHasGone) {
    // The overlay takes the back key and asks the question; it leaves after 5 s while the box stays.
    Game& r = bootHome();
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    ASSERT_TRUE(r.until(SCENE_GAME));
    r.h().seconds(1.0);
    r.h().backKey();
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX), nullptr);
    // With the second before the key this makes 6 s, past the overlay's 5 s. The box has then lost
    // the form that opened it, and its answer must not depend on that form.
    r.h().seconds(5.0);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_NATIVE_AD), nullptr);
    r.h().tap(at(r, "Button_yes"));
    EXPECT_TRUE(r.until(SCENE_HOME, 120));
}

// --- back key ----------------------------------------------------------------------------------

TEST_F(FrontTest, BackKeyOnEachScene) {
    // One scene and what the key may do there. The wheel's row is empty throughout: the key is
    // expected to change nothing on it.
    struct Case {
        int scene;
        int sceneAfter;   // the scene asked for by the key (0: none)
        bool exitFlow;    // the host's exit flow is started
        bool messageBox;  // the leave-the-game question opens
    };
    const Case cases[] = {
        {SCENE_LOGO, 0, true, false},       {SCENE_HOME, 0, true, false}, {SCENE_SELECT, SCENE_HOME, false, false},
        {SCENE_MODE_SELECT, 0, false, false}, {SCENE_GAME, 0, false, true},
    };
    for (const auto& c : cases) {
        // The host declines to quit, so the game goes on after its exit flow.
        Game& r = boot(1, {}, "", [] { return false; });
        // A boot starts on the loading screen, so for that case the key is pressed at once, before
        // anything has been loaded.
        if (c.scene != SCENE_LOGO) {
            ASSERT_TRUE(r.until(SCENE_HOME));
            if (c.scene != SCENE_HOME) Chomper::getInstance()->onStatusChanged(static_cast<ESceneID>(c.scene));
            ASSERT_TRUE(r.until(c.scene)) << c.scene;
            r.h().frames(2);
        }
        // The way to the scene has left lines of its own in the trace, so the counts are taken
        // before the key and compared as differences.
        const size_t scenesBefore = r.h().traceOf("scene").size();
        const size_t backSounds = r.count("sound", {"\"id\":" + std::to_string(SOUND_BACK) + ","});
        r.h().backKey();
        r.h().frames(2);
        // Every screen that takes the key answers it with a sound (the wheel does not take it).
        const size_t answered = c.scene == SCENE_MODE_SELECT ? 0u : 1u;
        EXPECT_EQ(r.count("sound", {"\"id\":" + std::to_string(SOUND_BACK) + ","}), backSounds + answered) << c.scene;
        // Compared as a total and not as a difference: nothing before the key may have started the
        // exit flow either.
        EXPECT_EQ(r.count("host", {"\"ExitAD\""}), c.exitFlow ? 1u : 0u) << c.scene;
        auto scenes = r.h().traceOf("scene");
        if (c.sceneAfter) {
            // Has to stop the test on failure, because the line after it reads the last scene line
            // as the one the key caused.
            ASSERT_EQ(scenes.size(), scenesBefore + 1) << c.scene;
            EXPECT_NE(scenes.back().find("\"id\":" + std::to_string(c.sceneAfter)), std::string::npos) << c.scene;
        } else if (c.scene != SCENE_LOGO) {
            // The loading screen is left out, since loading goes on by itself and may ask for home
            // in these same frames.
            EXPECT_EQ(scenes.size(), scenesBefore) << c.scene;
        }
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX) != nullptr, c.messageBox) << c.scene;
        // Even where the exit flow was started the run has to go on, because the host's answer on
        // boot was no.
        EXPECT_FALSE(r.h().ended()) << c.scene;
        r.harness.reset();
    }
}

}  // namespace
