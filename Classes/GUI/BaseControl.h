// The base of the widget-based controls that are not forms (menu, target widget, patient). Derived
// controls load their own layout file in their creation step and add its root as a child. A message
// box whose handler is a control stops calling it once the control is gone (Watchable).
#pragma once
#include <string>
#include <typeinfo>

#include "GUI/Watchable.h"
#include "GUI/WidgetKit.h"
#include "eng/ui/Widget.h"

class BaseControl : public eng::ui::Widget, public Watchable, protected gui::Kit {
public:
    ~BaseControl() override = default;
    bool init() override { return eng::ui::Widget::init(); }
    void onEnter() override { eng::ui::Widget::onEnter(); }
    void onExit() override { eng::ui::Widget::onExit(); }

    // The control's class name ("MenuControl"), named in the log by a failed lookup.
    std::string getControlName() const { return gui::className(typeid(*this)); }

protected:
    BaseControl() = default;

    // The layout widget called name below root as a T, held by the control; null, with the
    // assertion line for the caller and a line naming this control, the layout file and the widget,
    // when it is missing or of another kind.
    template <class T = eng::ui::Widget>
    T* seek(eng::ui::Widget* root, const char* name,
            const gui::CallSite& where = {}) const {
        return hold(gui::seekAs<T>(getControlName(), root, name, where));
    }
};
