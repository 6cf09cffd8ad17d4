// The replacement-tooth picker: the nine styles of a new tooth, drawn for the tooth being replaced.
#pragma once
#include <string>

#include "GUI/Game/Shared/ScrollViewSelectForm.h"

class YaSelectForm : public ScrollViewSelectForm {
public:
    static constexpr int kStyleCount = 9;

    explicit YaSelectForm(int toothNumber);
    bool init() override;
    // Stores the tooth style index, posts "KongyaSelected" and closes.
    void onNodeTouch(int index) override;

    // The frame of tooth n in style s ("ya_07_jinya.png"); empty for a style outside 0 to 8.
    static std::string toothFrame(int n, int style);

    int toothNumber;
};
