// Message-box kinds, answers and the record of who is told the answer.
#pragma once
#include <string>

#include "eng/Ref.h"

// 0: one button; any other value: two buttons.
enum MT_TYPE : int {
    MT_YES = 0,
    MT_YES_NO = 1,
};

enum MBCLICK_TYPE : int {
    MBCLICK_YES = 0,
    MBCLICK_NO = 1,
};

using SEL_MessageBoxHandler = void (eng::Ref::*)(MBCLICK_TYPE, void*);
using MessageBoxCallback = void (*)(MBCLICK_TYPE, void*);

// Turns a member operation of a Ref-derived class into a handler's member callback.
template <class T>
SEL_MessageBoxHandler msgbox_selector(void (T::*member)(MBCLICK_TYPE, void*)) {
    return static_cast<SEL_MessageBoxHandler>(member);
}

struct AlertHandler {
    eng::Ref* target = nullptr;
    SEL_MessageBoxHandler memberCallback = nullptr;
    MessageBoxCallback callback = nullptr;  // takes precedence over the member callback
    void* userData = nullptr;

    // The plain callback when set, else the target's member callback, else nobody.
    void notify(MBCLICK_TYPE answer) const {
        if (callback) {
            callback(answer, userData);
        } else if (target && memberCallback) {
            (target->*memberCallback)(answer, userData);
        }
    }
};

// The argument of UIFactory::showMessgeBox.
struct MessageBoxArg {
    std::string text;
    // A sprite frame shown on the card in place of an empty text (none when empty).
    std::string icon;
    // A question of leaving: the patient (0 to 5) who asks, shown on the card beside `destination`,
    // the picture of where a yes goes; -1 for none.
    int face = -1;
    std::string destination;
    const AlertHandler* handler = nullptr;
    MT_TYPE type = MT_YES;
};
