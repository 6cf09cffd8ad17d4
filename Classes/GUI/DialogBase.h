// The message box: a form registered as WINDOW_MESSAGE_BOX showing "UI_MessageBox.json" with a text,
// popping in with a bulge and shrinking away when answered.
#pragma once
#include <memory>
#include <string>

#include "GUI/Form.h"
#include "GUI/MessageBoxDefine.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class ImageView;
class Text;
}

class DialogBase : public Form {
public:
    DialogBase(std::string& text, const AlertHandler& handler);
    // Hides the host's native ad.
    ~DialogBase() override;
    // Loads the layout and sets "Label_text"; fails when the layout cannot be read. An empty text
    // with an icon set shows the icon in the text's place instead.
    bool init() override;
    // The sprite frame shown when the text is empty (set before init).
    void setIcon(const std::string& frame) { icon = frame; }
    // The patient who asks (0 to 5) and the picture of where a yes goes, shown above a smaller text
    // (set before init); a face of -1 shows none.
    void setAsking(int role, const std::string& destinationFrame) {
        face = role;
        destination = destinationFrame;
    }
    int getFace() const { return face; }

    // The handler's target is going away: the box forgets it. Forms and controls need not call this
    // (the box sees them go); it is for other targets that can die while a box is open.
    void targetDestroyed(const eng::Ref* target) {
        if (target && handler.target == target) handler.target = nullptr;
    }

    const std::string& getText() const { return text; }
    eng::ui::Widget* getMessageRoot() const { return messageRoot; }
    eng::ui::ImageView* getMessageBox() const { return messageBox; }

protected:
    // Puts the asking patient and the destination on the card over a smaller text.
    void addAskingPictures(eng::ui::Text* label);
    // Removes the dialog (with clean-up) from the scene it was added to.
    void closeDialog();
    // Tells the handler the answer; a target that is a form or a control is left out once it is gone.
    void tell(MBCLICK_TYPE answer) const;

    std::string text;
    std::string icon;
    int face = -1;
    std::string destination;
    eng::ui::Widget* messageRoot = nullptr;   // child of the dialog
    AlertHandler handler;
    // Expires with the handler's target when that target is a form or a control.
    std::weak_ptr<const void> targetLife;
    bool targetWatched = false;
    eng::ui::ImageView* messageBox = nullptr;  // "Image_massage_box", the card
    // Set by the first answer: later taps during the closing motion are ignored.
    bool answered = false;
};
