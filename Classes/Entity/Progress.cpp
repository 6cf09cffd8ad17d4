/*
 * Reads and writes patient progress straight through the saved settings, holding no copy, so
 * separate Progress objects over the same settings agree.
 */
#include "Entity/Progress.h"

#include "Entity/SaveManage.h"

namespace {
// The lock flags are stored one after another, the first patient's first.
SAVE_ID lockKey(int patient) { return static_cast<SAVE_ID>(IS_BOY_LOCK + patient); }

bool inList(int patient) { return patient >= 0 && patient < Progress::kPatientCount; }
}  // namespace

static_assert(IS_BOY_LOCK + Progress::kPatientCount - 1 == IS_WOMAN_LOCK, "one lock flag per patient");

Progress Progress::saved() { return Progress(*SaveManage::getInstance()); }

int Progress::nextPatient(int patient) { return inList(patient) && inList(patient + 1) ? patient + 1 : -1; }

// The range test comes first, so no lock key is formed for a patient outside the list; a flag
// never saved counts as locked.
bool Progress::isLocked(int patient) const { return !inList(patient) || save_.getBoolSave(lockKey(patient), true); }

void Progress::openFirst() { save_.setBoolSave(lockKey(0), false); }

int Progress::selected() const {
    const int stored = save_.getIntSave(SEL_ROLE, 0);
    return inList(stored) ? stored : 0;
}

void Progress::select(int patient) { save_.setIntSave(SEL_ROLE, patient); }

int Progress::finishTreatment(int patient) {
    const int next = nextPatient(patient);
    // With 3 reached, finishing 1 changes nothing; finishing 3 opens 4 and returns 4.
    if (next < 0 || save_.getIntSave(CURR_ROLE, 0) > patient) return -1;
    save_.setBoolSave(lockKey(next), false);
    save_.setIntSave(CURR_ROLE, next);
    save_.setIntSave(SEL_ROLE, next);
    return next;
}
