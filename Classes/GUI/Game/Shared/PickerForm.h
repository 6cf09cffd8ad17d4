// The drawing screen's three pickers, one design: a frame with a close button and nine entry buttons
// "Button_01" to "Button_09". A choice writes the entry's index (0 to 8) into the Player, posts the
// picker's notification and closes the picker; closing changes nothing.
#pragma once
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class Button;
}

class Player;

class PickerForm : public Form {
public:
    static constexpr int kEntries = 9;
    // When the button sound of a choice plays.
    enum class ChoiceSound { AFTER_INDEX, PICK, ON_RELEASE };

    bool init() override;
    // The picker answers its opening with a sound.
    void onEnter() override;
    void onCloseButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The entry buttons, entry i at position i (null where the layout lacks one).
    const std::vector<eng::ui::Button*>& buttons() const { return buttons_; }
    eng::ui::Widget* getRootWidget() const { return rootWidget; }

protected:
    struct Kind {
        WINDOW_ID id;
        const char* layout;
        const char* frame;
        const char* notification;
        int Player::*index;
        ChoiceSound sound;
    };
    explicit PickerForm(const Kind& kind);
    // Entry buttons: the choice on the touch's end.
    void onEntryClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

private:
    void close();
    std::vector<eng::ui::Button*> buttons_;
    Kind kind_;
    bool closed_ = false;
};

class AdornForm : public PickerForm {
public:
    AdornForm();
    void onAdornsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onEntryClicked(sender, type); }
};

class BrushForm : public PickerForm {
public:
    BrushForm();
    void onBrushsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onEntryClicked(sender, type); }
};

class PictureForm : public PickerForm {
public:
    PictureForm();
    void onPicturesClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onEntryClicked(sender, type); }
};
