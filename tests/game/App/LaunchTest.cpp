/*
 * Drives application start-up and scene changes in process and checks the state they leave behind.
 * The launch tests hand a window of some size to the app delegate, or none at all, and read back
 * the design size globals, the view and the director. The scene tests call onStatusChanged on the
 * game manager, which updates its ids at once, while the new scene only becomes the running one
 * after frames(1). Both groups also read the trace events, so the order of scene calls inside a
 * test decides the expected counts and previous ids.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "GUI/DesignSize.h"
#include "App/GameScene.h"
#include "App/GameTrace.h"
#include "App/HomeScene.h"
#include "App/LogoScene.h"
#include "App/ModeSelectScene.h"
#include "App/SelectScene.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "eng/GLView.h"
#include "eng/Scene.h"
#include "game/GameTestSupport.h"

namespace {

using gametest::GameTest;

// One row holds a window size and what launch must derive from it. For 720x1280 the design is 640
// wide and 640 * 1280 / 720 = 1137.78 high, and the height scale is 1137.78 / 960 = 1.185.
struct DesignCase {
    float w, h;
    float designW, designH, scaleW, scaleH;
    float viewX, viewW;  // where the design area lies across the window, in pixels
};

class LaunchTest : public GameTest {};

// Tall windows fix the width at 640 and let the height grow. From 3:4 on the design stays 720x960,
// and the rest of the window becomes side bars: at 1920x1080 the game is 1080 * 3 / 4 = 810 wide
// and starts at (1920 - 810) / 2 = 555.
TEST_F(LaunchTest, DesignSizeFollowsTheWindowUpToPortraitThreeByFour) {
    const DesignCase cases[] = {
        {640, 960, 640, 960, 1.0f, 1.0f, 0, 640},
        {720, 1280, 640, 1137.7778f, 1.0f, 1.1851852f, 0, 720},
        {1080, 1920, 640, 1137.7778f, 1.0f, 1.1851852f, 0, 1080},
        {1080, 2340, 640, 1386.6667f, 1.0f, 1.4444444f, 0, 1080},
        {1080, 2520, 640, 1493.3333f, 1.0f, 1.5555556f, 0, 1080},
        {1536, 2048, 720, 960, 1.125f, 1.0f, 0, 1536},
        {480, 720, 640, 960, 1.0f, 1.0f, 0, 480},  // exactly 2/3 takes the tall branch
        // Wider than 3:4 the game stays 3:4, centred between bars.
        {1920, 1080, 720, 960, 1.125f, 1.0f, 555, 810},
        {1000, 1000, 720, 960, 1.125f, 1.0f, 125, 750},
        {900, 1000, 720, 960, 1.125f, 1.0f, 75, 750},
    };
    for (const auto& c : cases) {
        // Every row needs a launch from scratch. Launch appends its search paths, so without the
        // reset they would pile up from row to row.
        eng::Director::getInstance()->reset();
        Chomper::deleteInstance();
        eng::FileUtils::getInstance()->setSearchPaths({""});
        // The view has to be set before launch, because launch opens a window of its own when the
        // director has none.
        auto* view = eng::GLView::createPlain(c.w, c.h);
        eng::Director::getInstance()->setOpenGLView(view);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_FLOAT_EQ(DEFAULT_W, c.designW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(DEFAULT_H, c.designH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(SCALE_W, c.scaleW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(SCALE_H, c.scaleH) << c.w << "x" << c.h;
        EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(DEFAULT_W, DEFAULT_H));
        EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::SHOW_ALL);
        const eng::Rect& vp = view->getViewPortRect();
        // Half a pixel of tolerance absorbs the rounding of design heights such as 1137.7778.
        EXPECT_NEAR(vp.origin.x, c.viewX, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.size.width, c.viewW, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.origin.y, 0, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.size.height, c.h, 0.5f) << c.w << "x" << c.h;
        // The bars are the room's wall, not black.
        EXPECT_GT(eng::Director::getInstance()->getClearColor().b, 0.9f);
    }
}

// A running window that is resized keeps its design size (every screen is laid out for it) and shows
// it whole and centred by the same rule as at launch.
TEST_F(LaunchTest, AResizedWindowKeepsItsDesignAndCentresIt) {
    // This size launches with a 640x1137.78 design, which the wide window below must not change.
    auto* view = eng::GLView::createPlain(720, 1280);
    eng::Director::getInstance()->setOpenGLView(view);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    view->setFrameSize(1920, 1080);
    app.applicationScreenSizeChanged(1920, 1080);
    EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(640, 1137.7778f));
    const eng::Rect& vp = view->getViewPortRect();
    EXPECT_NEAR(vp.size.height, 1080, 0.5f);
    // Height is now the limit: the scale is 1080 / 1137.78 = 0.949, so the game is 607.5 pixels
    // wide and begins at x = 656.25.
    EXPECT_NEAR(vp.size.width, 640 * 1080 / 1137.7778f, 0.5f);
    EXPECT_NEAR(vp.origin.x, (1920 - vp.size.width) / 2, 0.5f);
    // A touch on a bar is not on the game; one that wanders off is held to the game's edge.
    EXPECT_FALSE(view->isOnDesignArea(eng::Vec2(100, 500)));
    EXPECT_TRUE(view->isOnDesignArea(eng::Vec2(960, 500)));
    // Screen y runs down and design y runs up, so a point above the top right corner is held to
    // (640, 1137.78) and one below the bottom left to (0, 0).
    EXPECT_EQ(view->screenToDesignClamped(eng::Vec2(1900, -40)), eng::Vec2(640, 1137.7778f));
    EXPECT_EQ(view->screenToDesignClamped(eng::Vec2(10, 2000)), eng::Vec2(0, 0));
}

TEST_F(LaunchTest, LaunchStepsWithoutAView) {
    // With no view set, launch sizes its new window from these globals, so unusual values show
    // that they were used.
    DEFAULT_W = 380.0f;
    DEFAULT_H = 500.0f;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "Molaroo");
    EXPECT_EQ(view->getFrameSize(), eng::Size(380, 500));
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    // The three search paths are appended in order, and the loading scene is asked for.
    const auto& paths = eng::FileUtils::getInstance()->getSearchPaths();
    // Must stop the test when it fails, since size() - 3 is unsigned and would wrap. Counting from
    // the end ignores any paths that were there before launch.
    ASSERT_GE(paths.size(), 3u);
    // The file utilities keep directories with a trailing slash.
    EXPECT_EQ(paths[paths.size() - 3], "UI/");
    EXPECT_EQ(paths[paths.size() - 2], "config/");
    EXPECT_EQ(paths[paths.size() - 1], "picture/");
    EXPECT_EQ(Chomper::getInstance()->curSceneId, SCENE_LOGO);
    // No frame has run yet, so the loading scene is still the director's next scene and not the
    // running one.
    EXPECT_NE(dynamic_cast<LogoScene*>(eng::Director::getInstance()->getNextScene()), nullptr);
    auto scenes = events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(gametest::parsed(scenes[0])["id"].GetInt(), 1) << scenes[0];
    EXPECT_EQ(gametest::parsed(scenes[0])["prev"].GetInt(), 0) << scenes[0];

    // The attributes are shared by the whole process, so they are put back below for later tests.
    // Only EXPECT checks stand in between, which cannot skip that step.
    eng::GLContextAttrs before = eng::Application::getGLContextAttrs();
    app.initGLContextAttrs();
    eng::GLContextAttrs attrs = eng::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_EQ(attrs.multisampling, 0);
    eng::Application::setGLContextAttrs(before);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
}

TEST_F(LaunchTest, ComputeDesignSizeIgnoresAnEmptyWindow) {
    // A valid size comes first so that there are known values to keep when the zero and negative
    // sizes are turned away.
    computeDesignSize(720, 1280);
    computeDesignSize(0, 0);
    computeDesignSize(720, -1);
    EXPECT_FLOAT_EQ(DEFAULT_W, 640);
    EXPECT_FLOAT_EQ(DEFAULT_H, 1137.7778f);
}

class SceneFlowTest : public GameTest {
protected:
    // Lags behind onStatusChanged by one frame, so call frames(1) before comparing it with a newly
    // requested scene.
    eng::Scene* running() const { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(SceneFlowTest, EachIdMakesItsSceneAndOtherIdsChangeNoScene) {
    auto* chomper = Chomper::getInstance();
    chomper->onStatusChanged(SCENE_LOGO);
    frames(1);
    EXPECT_NE(dynamic_cast<LogoScene*>(running()), nullptr);

    struct Case {
        // Lambdas without captures convert to plain function pointers, which lets each row carry
        // the type check for its own scene.
        ESceneID id;
        bool (*isScene)(eng::Scene*);
    } cases[] = {
        {SCENE_HOME, [](eng::Scene* s) { return dynamic_cast<HomeScene*>(s) != nullptr; }},
        {SCENE_SELECT, [](eng::Scene* s) { return dynamic_cast<SelectScene*>(s) != nullptr; }},
        {SCENE_MODE_SELECT, [](eng::Scene* s) { return dynamic_cast<ModeSelectScene*>(s) != nullptr; }},
        {SCENE_GAME, [](eng::Scene* s) { return dynamic_cast<GameScene*>(s) != nullptr; }},
        {SCENE_HOME, [](eng::Scene* s) { return dynamic_cast<HomeScene*>(s) != nullptr; }},
    };
    int prev = SCENE_LOGO;
    for (const auto& c : cases) {
        chomper->onStatusChanged(c.id);
        // The ids are checked before the frame because they change with the call itself.
        EXPECT_EQ(chomper->curSceneId, c.id);
        EXPECT_EQ(chomper->prevSceneId, prev);
        frames(1);
        EXPECT_TRUE(c.isScene(running())) << c.id;
        EXPECT_EQ(chomper->curScene, running());
        prev = c.id;
    }

    // These ids have no scene. They are still recorded as current and later as previous, but the
    // scene on show stays.
    for (int id : {0, 6, -3}) {
        eng::Scene* before = running();
        chomper->onStatusChanged(static_cast<ESceneID>(id));
        EXPECT_EQ(chomper->curSceneId, id);
        EXPECT_EQ(chomper->prevSceneId, prev);
        EXPECT_EQ(chomper->curScene, before);
        frames(1);
        EXPECT_EQ(running(), before);
        EXPECT_EQ(eng::Director::getInstance()->getNextScene(), nullptr);
        prev = id;
    }
    auto scenes = events("scene");
    // One event for the logo, five for the table and three for the ids without a scene.
    ASSERT_EQ(scenes.size(), 9u);
    // Event 6 is the first id without a scene, coming from the home scene the table ended on (2).
    // Event 7 follows it, so its previous id is 0.
    const int expected[][3] = {{6, 0, 2}, {7, 6, 0}};  // event, id, prev
    for (const auto& [i, id, prev] : expected) {
        rapidjson::Document e = gametest::parsed(scenes[i]);
        EXPECT_EQ(e["id"].GetInt(), id) << scenes[i];
        EXPECT_EQ(e["prev"].GetInt(), prev) << scenes[i];
    }
}

TEST_F(SceneFlowTest, GameSceneLoadsTargetsAfreshAndFreesThemWhenItGoes) {
    Player* player = EntityMgr::getInstance()->createPlayer();
    // Leaves a mark from an earlier treatment, which entering the game scene must clear.
    player->setItemUse(4, ITEM_USE_DONE);
    auto* chomper = Chomper::getInstance();
    chomper->onStatusChanged(SCENE_GAME);
    EXPECT_EQ(player->getItemUse(4), 0);
    EXPECT_NE(player->monsterList->getMonster(2, 4, 1), nullptr);
    frames(1);

    // A second game scene in a row: the list is loaded once, and the old scene's end does not free
    // what the new one loaded.
    chomper->onStatusChanged(SCENE_GAME);
    // The scenes are swapped in this frame, after the second one has already loaded the list, so
    // an unconditional clear by the outgoing scene would empty it.
    frames(1);
    ASSERT_NE(player->monsterList->getMonsters(2, 4), nullptr);
    EXPECT_EQ(player->monsterList->getMonsters(2, 4)->size(), 1u);  // the other one has no picture

    chomper->onStatusChanged(SCENE_HOME);
    frames(1);
    EXPECT_EQ(player->monsterList->getMonsterByID(1), nullptr);
    EXPECT_EQ(player->monsterList->getMonsterType(0), nullptr);
}

TEST_F(SceneFlowTest, ManagerTeardownDeletesItsSingletons) {
    EntityMgr::getInstance()->createPlayer();
    SaveManage::getInstance();
    ConfigDataCenter::getInstance();
    Chomper::getInstance();
    Chomper::deleteInstance();
    // hasInstance only asks, whereas getInstance would create the object again and defeat the
    // check.
    EXPECT_FALSE(EntityMgr::hasInstance());
    EXPECT_FALSE(ConfigDataCenter::hasInstance());
    EXPECT_FALSE(SoundManage::hasInstance());
    EXPECT_FALSE(SaveManage::hasInstance());
    EXPECT_TRUE(JsonReader::hasInstance());
}

TEST_F(SceneFlowTest, TraceStateNamesSceneFormsPlayerAndTargets) {
    // The exact text before any scene or player exists: the player is null and not an empty
    // object.
    EXPECT_EQ(gameTraceState(), "{\"scene\":0,\"forms\":[],\"player\":null,\"targets\":{}}");
    EntityMgr::getInstance()->createPlayer();
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    std::string text = gameTraceState();
    rapidjson::Document state;
    state.Parse(text.c_str());
    ASSERT_TRUE(state.IsObject()) << text;
    EXPECT_EQ(state["scene"].GetInt(), 5);
    EXPECT_TRUE(state["forms"].IsArray());
    EXPECT_EQ(state["player"]["curRoleId"].GetInt(), 0);
    const rapidjson::Value& targets = state["targets"];
    // Only the target of tool 4 can be treated: the others have no tool, no picture or no hits. Every
    // page the mode table names is there, empty or not.
    const int expected[][2] = {{2, 1}, {3, 0}, {6, 0}, {7, 0}};
    for (const auto& [page, count] : expected) {
        std::string key = std::to_string(page);
        // Checked first because rapidjson asserts when operator[] is given a member that is
        // absent. Page numbers become strings since JSON member names are strings.
        ASSERT_TRUE(targets.HasMember(key.c_str())) << text;
        EXPECT_EQ(targets[key.c_str()].GetInt(), count) << key;
    }
    // After this the trace collects its state from gameTraceState, so both give the same text.
    installGameTraceState();
    EXPECT_EQ(eng::trace::collectState(), gameTraceState());
}

}  // namespace
