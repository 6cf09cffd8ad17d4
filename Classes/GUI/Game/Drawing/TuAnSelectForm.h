// The spray pattern picker: the picture of each pattern of the player's pattern list.
#pragma once
#include "GUI/Game/Shared/ScrollViewSelectForm.h"

class TuAnSelectForm : public ScrollViewSelectForm {
public:
    TuAnSelectForm();
    bool init() override;
    // Stores the pattern index, posts "YanseTuanChange" and closes.
    void onNodeTouch(int index) override;
};
