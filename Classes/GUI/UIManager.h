// The window registry: one slot per WINDOW_ID holding the live form of that id. Slots neither own
// nor retain; a form fills its slot in its constructor and empties it in its destructor.
#pragma once
#include <string>
#include <vector>

#include "GUI/WindowId.h"
#include "Orb/Singleton.h"
#include "eng/Ref.h"

class Form;

class UIManager : public orb::Singleton<UIManager, eng::Ref> {
public:
    UIManager() = default;

    // Stores form in slot id (replacing the content) and returns it. WINDOW_NONE: null, nothing
    // stored; an id outside the table: an assertion line and null.
    Form* createForm(WINDOW_ID id, Form* form);
    Form* findForm(WINDOW_ID id) const;
    void releaseForm(WINDOW_ID id);

    // The registered forms, by id: a fixed order, so what is written from them reads the same run to run.
    std::vector<Form*> forms() const;
    // Class names of the registered forms, by id (the trace's state).
    std::vector<std::string> formNames() const;

private:
    Form* slots_[WINDOW_COUNT] = {nullptr};
};
