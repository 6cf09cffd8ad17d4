// The two-button message box; makes room for the host's native ad when the host has one.
#pragma once
#include "GUI/DialogBase.h"

class Dialog_YesNo : public DialogBase {
public:
    Dialog_YesNo(std::string& text, const AlertHandler& handler) : DialogBase(text, handler) {}
    // Hides the host's native ad.
    ~Dialog_YesNo() override;
    bool init() override;

    void onYesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onNoButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Run when the card has shrunk away: yes tells the handler and removes the dialog; no removes it.
    void yesButtonCallback();
    void noButtonCallback();

    // The rectangle offered to the host's native ad (zero when there is no ad).
    const eng::Rect& getAdArea() const { return adArea; }

private:
    eng::Rect adArea;
};
