// The player's way through the patients, over the saved settings.
#include <gtest/gtest.h>

#include <string>

#include "Entity/Progress.h"
#include "Entity/SaveManage.h"
#include "game/GameTestSupport.h"

namespace {

using gametest::GameTest;

class ProgressTest : public GameTest {
protected:
    SaveManage& save() { return *SaveManage::getInstance(); }
    Progress progress() { return Progress(save()); }
};

// A finished treatment, with the furthest patient reached and the patient shown first as saved.
TEST_F(ProgressTest, AFinishedTreatmentOpensTheNextPatientOnlyFromTheFurthestReached) {
    struct Case {
        int treated, furthest;
        int opens;  // -1: nothing
    };
    const Case cases[] = {
        {0, 0, 1},   // the first treatment of a new player
        {2, 2, 3},
        {3, 1, 4},   // ahead of what is saved (an older settings file)
        {0, -4, 1},  // a damaged furthest value
        {1, 3, -1},  // an earlier patient again: nothing new, nothing lowered
        {4, 5, -1},
        {5, 5, -1},  // the last patient: nothing follows
        {5, 2, -1},  // the last patient with less reached: still nothing, and nothing overwritten
        {-1, 0, -1}, // outside the list
        {6, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("treated " + std::to_string(c.treated) + ", furthest " + std::to_string(c.furthest));
        for (int r = 0; r < Progress::kPatientCount; ++r) save().setBoolSave(static_cast<SAVE_ID>(IS_BOY_LOCK + r), true);
        save().setIntSave(CURR_ROLE, c.furthest);
        save().setIntSave(SEL_ROLE, 0);
        save().setBoolSave(IS_SOUND_ON, true);

        EXPECT_EQ(progress().finishTreatment(c.treated), c.opens);
        EXPECT_EQ(save().getIntSave(CURR_ROLE, 0), c.opens >= 0 ? c.opens : c.furthest);
        EXPECT_EQ(progress().selected(), c.opens >= 0 ? c.opens : 0);
        for (int r = 0; r < Progress::kPatientCount; ++r) EXPECT_EQ(progress().isLocked(r), r != c.opens) << r;
        EXPECT_TRUE(save().getBoolSave(IS_SOUND_ON, false)) << "no other setting is written";
    }
}

TEST_F(ProgressTest, TheNextPatientEndsWithTheList) {
    const int cases[][2] = {{0, 1}, {4, 5}, {5, -1}, {-1, -1}, {6, -1}};
    for (const auto& [patient, next] : cases) EXPECT_EQ(Progress::nextPatient(patient), next) << patient;
}

TEST_F(ProgressTest, LocksAndTheChosenPatientReadSafelyFromAnySettingsFile) {
    for (int r = 0; r < Progress::kPatientCount; ++r) EXPECT_TRUE(progress().isLocked(r)) << "fresh: " << r;
    progress().openFirst();
    EXPECT_FALSE(progress().isLocked(0));
    EXPECT_TRUE(progress().isLocked(1));
    // The settings stored next to the lock flags are never read as one.
    save().setBoolSave(IS_SOUND_ON, false);
    save().setIntSave(CURR_ROLE, 0);
    EXPECT_TRUE(progress().isLocked(-1));
    EXPECT_TRUE(progress().isLocked(Progress::kPatientCount));

    const int stored[][2] = {{3, 3}, {5, 5}, {6, 0}, {-2, 0}};
    for (const auto& [value, shown] : stored) {
        save().setIntSave(SEL_ROLE, value);
        EXPECT_EQ(progress().selected(), shown) << value;
    }
    progress().select(4);
    EXPECT_EQ(save().getIntSave(SEL_ROLE, 0), 4);
}

}  // namespace
