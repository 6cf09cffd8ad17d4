// Form ids: one registry slot each (0 to 22); -1 stands for no slot.
#pragma once

// The values index the registry's table directly. Numbers such as 7, 9 and 11 have no name, so
// WINDOW_COUNT is one above the highest id, not the number of forms.
enum WINDOW_ID : int {
    WINDOW_NONE = -1,
    WINDOW_LOGO = 0,
    WINDOW_HOME = 1,
    WINDOW_SELECT = 2,
    WINDOW_MODE_SELECT = 3,
    WINDOW_GAME = 4,
    WINDOW_DRAW = 5,
    WINDOW_PHOTO = 6,
    WINDOW_INSIDE = 8,
    WINDOW_MESSAGE_BOX = 10,
    WINDOW_TUAN_SELECT = 12,
    WINDOW_YANSE_SELECT = 13,
    WINDOW_YA_SELECT = 14,
    WINDOW_ADORN = 15,
    WINDOW_BRUSH = 16,
    WINDOW_PICTURE = 17,
    WINDOW_GATE = 18,
    WINDOW_PARENTS = 19,
    WINDOW_UNLOCK_ROLE = 20,
    WINDOW_WELL_DONE = 21,
    WINDOW_NATIVE_AD = 22,
    WINDOW_COUNT = 23,
};
