// One slot of the patient carousel: its image view and the home position it returns to after a turn.
#pragma once
#include "eng/Types.h"

namespace eng::ui {
class ImageView;
}

class RoleWidget {
public:
    // With recordPos the widget's present position becomes the home position.
    void setWidget(eng::ui::ImageView* widget, bool recordPos);
    void setInitialPos(const eng::Vec2& pos) { initialPos_ = pos; }
    eng::ui::ImageView* widget() const { return widget_; }
    const eng::Vec2& getInitialPos() const { return initialPos_; }
    // Puts the widget back at its home position.
    void GoInitialPos();

private:
    eng::ui::ImageView* widget_ = nullptr;  // not owned: a child of the form's layout
    eng::Vec2 initialPos_;
};
