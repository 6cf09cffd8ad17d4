// Typed widget lookup by forms and controls: a missing widget or one of another kind gives null and
// a log that names the caller's source, the screen and the widget.
#include <gtest/gtest.h>

#include <string>

#include "GUI/BaseControl.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "game/GUI/FormTestSupport.h"

namespace {

struct LookupForm : gametest::TestForm {
    LookupForm() : TestForm(WINDOW_DRAW) {}
    using Form::seek;
};
struct LookupControl : BaseControl {
    using BaseControl::seek;
};

class WidgetLookupTest : public gametest::FormTest {};

TEST_F(WidgetLookupTest, MissingOrWrongKindNamesTheScreenAndTheWidget) {
    eng::RefPtr<eng::ui::Widget> root(eng::ui::Widget::create());
    auto* image = eng::ui::ImageView::create();
    image->setName("Image_lamp");
    root->addChild(image);
    eng::RefPtr<LookupForm> form(new LookupForm);
    form->release();
    eng::RefPtr<LookupControl> control(new LookupControl);
    control->release();

    struct Case {
        const char* name;
        bool asButton;
        eng::ui::Widget* root;
        bool found;
        const char* logged;  // the detail line, or null when nothing is logged
    };
    const Case cases[] = {
        {"Image_lamp", false, root.get(), true, nullptr},
        {"Image_none", false, root.get(), false, "no widget \"Image_none\""},
        {"Image_lamp", true, root.get(), false, "widget \"Image_lamp\" is not a Button"},
        {"Image_lamp", false, nullptr, false, "no widget \"Image_lamp\""},
    };
    for (const Case& c : cases) {
        for (bool onControl : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (c.asButton ? " as button" : "") + (onControl ? " on control" : ""));
            logs_.clear();
            const int line = __LINE__ + (onControl ? 2 : 3);  // the call below that runs
            eng::ui::Widget* got =
                onControl ? (c.asButton ? control->seek<eng::ui::Button>(c.root, c.name) : control->seek(c.root, c.name))
                          : (c.asButton ? form->seek<eng::ui::Button>(c.root, c.name) : form->seek(c.root, c.name));
            EXPECT_EQ(got != nullptr, c.found);
            if (!c.logged) {
                EXPECT_TRUE(logs_.empty());
                continue;
            }
            ASSERT_EQ(logs_.size(), 2u);
            // The assertion line names the caller, as a path in the repository without extension.
            EXPECT_EQ(logs_[0], "assert: tests/game/GUI/WidgetLookupTest function:TestBody line:" + std::to_string(line));
            EXPECT_EQ(logs_[1], std::string("widget: ") + (onControl ? "LookupControl" : "LookupForm") + ": " + c.logged);
        }
    }
}

}  // namespace
