// Forms shown through the navigator: over the running scene until they are taken away, and the
// game manager as the navigator only while it exists.
#include <gtest/gtest.h>

#include <algorithm>

#include "App/Chomper.h"
#include "GUI/Navigator.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "game/GUI/FormTestSupport.h"

namespace {

using gametest::FormTest;
using gametest::TestForm;

TestForm* made(WINDOW_ID id) { return UIFactory::makeForm<TestForm>(id, id); }

bool shows(eng::Scene* scene, const eng::Node* n) {
    const auto& c = scene->getChildren();
    return std::find(c.begin(), c.end(), n) != c.end();
}

TEST_F(FormTest, APresentedPopupShowsOverTheSceneAndIsGoneOnceDismissed) {
    Navigator& nav = *Chomper::getInstance();
    ASSERT_EQ(&navigator(), &nav);
    TestForm* popup = made(WINDOW_YANSE_SELECT);
    ASSERT_NE(popup, nullptr);
    nav.present(popup, 7);
    frames(1);  // only the scene holds it now
    EXPECT_EQ(popup->getParent(), scene_);
    EXPECT_EQ(popup->getLocalZOrder(), 7);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_YANSE_SELECT), popup);

    nav.dismiss(popup);  // frees it: the scene was its only holder
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_YANSE_SELECT), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_NE(made(WINDOW_YANSE_SELECT), nullptr) << "a closed popup can be opened again";

    nav.present(nullptr);
    nav.dismiss(nullptr);
    EXPECT_EQ(logs_.size(), 0u);
}

TEST_F(FormTest, PresentingAloneTakesAwayAllButTheScreenKept) {
    TestForm* kept = addForm(WINDOW_GAME);
    addForm(WINDOW_NATIVE_AD);
    addForm(WINDOW_INSIDE);
    TestForm* next = made(WINDOW_DRAW);
    navigator().presentAlone(next, kept);
    frames(1);
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
    EXPECT_TRUE(shows(scene_, kept));
    EXPECT_TRUE(shows(scene_, next));
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_INSIDE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_NATIVE_AD), nullptr);
}

TEST_F(FormTest, TheGameManagerNavigatesOnlyWhileItExists) {
    Chomper* chomper = Chomper::getInstance();
    EXPECT_EQ(&navigator(), chomper);
    Chomper::deleteInstance();
    Navigator& standIn = navigator();
    EXPECT_NE(&standIn, static_cast<Navigator*>(chomper));
    standIn.requestScene(SCENE_HOME);  // no game manager: no scene to change to
    EXPECT_EQ(standIn.waitingScene(), SCENE_NONE);
    // Forms are still shown and taken away.
    TestForm* popup = made(WINDOW_PHOTO);
    standIn.present(popup);
    EXPECT_EQ(popup->getParent(), scene_);
}

}  // namespace
