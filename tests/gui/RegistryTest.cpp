/*
 * Exercises the table that maps window ids to open forms. The tests register forms through addForm
 * or UIFactory::makeForm, look them up with UIManager, then let the forms go by releaseForm, a
 * passing frame or removal from the scene, and check that the slot follows. logs_ and the "form"
 * events show what was reported on the way.
 */
#include <gtest/gtest.h>

#include "gui/FormTestSupport.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"

namespace {

using testsupport::FormTest;
using testsupport::TestForm;

TEST_F(FormTest, RegistryIgnoresNoSlotAndReportsIdsOutsideTheTable) {
    auto* reg = UIManager::getInstance();
    TestForm* f = addForm(WINDOW_DRAW);
    EXPECT_EQ(reg->findForm(WINDOW_DRAW), f);
    EXPECT_EQ(reg->findForm(WINDOW_NONE), nullptr);
    EXPECT_EQ(reg->createForm(WINDOW_NONE, f), nullptr);
    // WINDOW_NONE means no slot and stays silent in lookup and creation, so the three slotIndex
    // logs counted below come from the ids 23, -2 and 99.
    EXPECT_EQ(logs_.size(), 0u);
    EXPECT_EQ(reg->createForm(static_cast<WINDOW_ID>(23), f), nullptr);
    EXPECT_EQ(reg->findForm(static_cast<WINDOW_ID>(-2)), nullptr);
    reg->releaseForm(static_cast<WINDOW_ID>(99));
    EXPECT_EQ(logCount("function:slotIndex"), 3u);
    for (int id : {7, 9, 11, 18, 19}) EXPECT_EQ(reg->findForm(static_cast<WINDOW_ID>(id)), nullptr);
    EXPECT_EQ(reg->formNames(), std::vector<std::string>{"TestForm"});
}

TEST_F(FormTest, FactoryRefusesARegisteredIdUntilTheFormIsGone) {
    TestForm* first = UIFactory::makeForm<TestForm>(WINDOW_HOME, WINDOW_HOME);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_HOME), first);
    EXPECT_EQ(UIFactory::makeForm<TestForm>(WINDOW_HOME, WINDOW_HOME), nullptr);
    // Nobody adds the first one: the end of the frame frees it and its slot.
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_HOME), nullptr);
    TestForm* again = UIFactory::makeForm<TestForm>(WINDOW_HOME, WINDOW_HOME);
    EXPECT_NE(again, nullptr);

    // Three events, open, close and open again: the refused second makeForm leaves none.
    auto forms = events("form");
    ASSERT_EQ(forms.size(), 3u);
    const char* ops[] = {"open", "close"};
    for (int i = 0; i < 2; ++i) {
        rapidjson::Document e = testsupport::parsed(forms[i]);
        EXPECT_STREQ(e["op"].GetString(), ops[i]) << forms[i];
        EXPECT_EQ(e["id"].GetInt(), 1) << forms[i];
        EXPECT_STREQ(e["name"].GetString(), "TestForm") << forms[i];
    }
}

TEST_F(FormTest, FailedCreationStepLeavesTheRegistryAsBefore) {
    EXPECT_EQ(UIFactory::makeForm<TestForm>(WINDOW_GAME, WINDOW_GAME, false), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_GAME), nullptr);
}

TEST_F(FormTest, ASecondFormOfAnIdTakesTheSlotAndEitherEndEmptiesIt) {
    TestForm* a = addForm(WINDOW_ADORN);
    TestForm* b = addForm(WINDOW_ADORN);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ADORN), b);
    frames(1);  // only the scene holds them now
    // b holds the slot by now, yet taking a out of the scene empties it: the slot is cleared by
    // id, whichever form is leaving.
    scene_->removeChild(a);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ADORN), nullptr);
    (void)b;
}

TEST_F(FormTest, ScreensNotBuiltYetAreNotMade) {
    auto* f = UIFactory::getInstance();
    EXPECT_EQ(f->showPhotoForm(nullptr), nullptr);
    EXPECT_EQ(f->showYaSelectForm(2), nullptr);
}

}  // namespace
