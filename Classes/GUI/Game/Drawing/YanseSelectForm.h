// The spray colour picker: a bottle tinted with each colour of the player's colour list.
#pragma once
#include "GUI/Game/Shared/ScrollViewSelectForm.h"

class YanseSelectForm : public ScrollViewSelectForm {
public:
    YanseSelectForm();
    bool init() override;
    // Stores the colour index, posts "YanseTuanChange" and closes.
    void onNodeTouch(int index) override;
};
