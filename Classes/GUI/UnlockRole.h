// The new-patient popup: the unlocked patient on a card with a turning glow. Closing it clears the
// player's new-patient flag and posts "ShowNewRoleUnlock", which plays the lock-breaking reveal.
#pragma once
#include "GUI/Form.h"
#include "eng/ui/Widget.h"

namespace eng::ui {
class ImageView;
}

class UnlockRole : public Form {
public:
    // Made outside the factory; null when the creation step fails or roleIndex is not 0 to 5.
    static UnlockRole* createInstant(int roleIndex);

    bool init() override;
    // Closes the popup on the end of a touch on the card.
    void onBackImageTouched(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The unlocked patient, 0 to 5.
    int getRoleIndex() const { return roleIndex; }

private:
    int roleIndex = 0;
    // Layout widgets (children of the popup); tests reach them by name.
    eng::ui::ImageView* backImage = nullptr;
    eng::ui::ImageView* glowImage = nullptr;
    eng::ui::ImageView* roleImage = nullptr;

    explicit UnlockRole(int index);
    bool closed_ = false;
};
