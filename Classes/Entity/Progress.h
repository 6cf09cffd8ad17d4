// The player's way through the patients, kept in the saved settings: which patients are open, the
// furthest one reached (a finished treatment of it opens the one after) and the one the selection
// shows first. The game screen and the selection both read it from here.
#pragma once

class SaveManage;

class Progress {
public:
    // The patients in the order they open; each has its own lock flag among the saved settings.
    static constexpr int kPatientCount = 6;

    explicit Progress(SaveManage& save) : save_(save) {}
    // Over the game's saved settings.
    static Progress saved();

    // The patient after patient, or -1 after the last (nothing follows it).
    static int nextPatient(int patient);
    // Whether patient is locked; one outside the list always is.
    bool isLocked(int patient) const;
    // The first patient is open on every visit.
    void openFirst();
    // The patient the selection shows first; a stored one outside the list (an edited or damaged
    // settings file) means the first.
    int selected() const;
    void select(int patient);
    // A treatment of patient is finished. When patient is the furthest reached, the next one opens,
    // becomes the furthest and is shown first; an earlier patient, or the last, opens nothing and
    // never lowers what is reached. Returns the patient opened, or -1.
    int finishTreatment(int patient);

private:
    SaveManage& save_;
};
