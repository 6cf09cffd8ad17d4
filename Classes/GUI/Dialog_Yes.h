// The one-button message box.
#pragma once
#include "GUI/DialogBase.h"

class Dialog_Yes : public DialogBase {
public:
    Dialog_Yes(std::string& text, const AlertHandler& handler) : DialogBase(text, handler) {}
    bool init() override;

    void onYesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Runs when the card has shrunk away: removes the dialog.
    void HideMsgComplete();
};
