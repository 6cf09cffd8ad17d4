// The base of the widget-based controls that are not forms (menu, target widget, patient). Derived
// controls load their own layout file in their creation step and add its root as a child.
#pragma once
#include "eng/ui/Widget.h"

class BaseControl : public eng::ui::Widget {
public:
    ~BaseControl() override = default;
    bool init() override { return eng::ui::Widget::init(); }
    void onEnter() override { eng::ui::Widget::onEnter(); }
    void onExit() override { eng::ui::Widget::onExit(); }

protected:
    BaseControl() = default;
};
