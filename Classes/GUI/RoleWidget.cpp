/*
 * Keeps a slot's picture and home position; with a null picture, moving home does nothing.
 */
#include "GUI/RoleWidget.h"

#include "eng/ui/ImageView.h"

void RoleWidget::setWidget(eng::ui::ImageView* widget, bool recordPos) {
    widget_ = widget;
    if (widget_ && recordPos) initialPos_ = widget_->getPosition();
}

void RoleWidget::GoInitialPos() {
    if (widget_) widget_->setPosition(initialPos_);
}
