/*
 * Fills, reads and empties a fixed table of form pointers, and each call that takes an id passes
 * it through one range check first. The listing calls walk the same table in slot order and skip
 * empty slots, so their results hold no null entries.
 */
#include "GUI/UIManager.h"

#include "GUI/Form.h"
#include "eng/Log.h"

namespace {
// WINDOW_NONE is ignored quietly; any other value outside the table is a caller's mistake.
bool slotIndex(WINDOW_ID id, int& index) {
    if (id == WINDOW_NONE) return false;
    // WINDOW_COUNT is 23, so id 22 passes and 23 is refused.
    if (id < 0 || id >= WINDOW_COUNT) {
        ENG_ASSERT_LINE();
        return false;
    }
    index = id;
    return true;
}
}  // namespace

Form* UIManager::createForm(WINDOW_ID id, Form* form) {
    int i = 0;
    if (!slotIndex(id, i)) return nullptr;
    slots_[i] = form;
    return form;
}

Form* UIManager::findForm(WINDOW_ID id) const {
    int i = 0;
    if (!slotIndex(id, i)) return nullptr;
    return slots_[i];
}

void UIManager::releaseForm(WINDOW_ID id) {
    int i = 0;
    if (!slotIndex(id, i)) return;
    slots_[i] = nullptr;
}

std::vector<Form*> UIManager::forms() const {
    std::vector<Form*> out;
    for (Form* f : slots_) {
        if (f) out.push_back(f);
    }
    return out;
}

std::vector<std::string> UIManager::formNames() const {
    std::vector<std::string> names;
    for (Form* f : forms()) names.push_back(f->getFormName());
    return names;
}
