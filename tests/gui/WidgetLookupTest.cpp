// Typed widget lookup by forms and controls: a missing widget or one of another kind gives null and
// a log that names the caller's source, the screen, the layout file and the widget.
#include <gtest/gtest.h>

#include <string>

#include "GUI/BaseControl.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "gui/FormTestSupport.h"

namespace {

struct LookupForm : testsupport::TestForm {
    LookupForm() : TestForm(WINDOW_DRAW) {}
    using Form::attach;
    using Form::seek;
};
struct LookupControl : BaseControl {
    using BaseControl::seek;
};

class WidgetLookupTest : public testsupport::FormTest {};

TEST_F(WidgetLookupTest, MissingOrWrongKindNamesTheScreenTheLayoutAndTheWidget) {
    eng::RefPtr<eng::ui::Widget> root(eng::ui::Widget::create());
    root->setLayoutFile("UI_Lamp.json");
    auto* panel = eng::ui::Widget::create();
    root->addChild(panel);
    auto* image = eng::ui::ImageView::create();
    image->setName("Image_lamp");
    panel->addChild(image);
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
        {"Image_none", false, root.get(), false, "no widget \"Image_none\" in UI_Lamp.json"},
        // Below the root the file is that of the nearest layout root above.
        {"Image_none", false, panel, false, "no widget \"Image_none\" in UI_Lamp.json"},
        {"Image_lamp", true, root.get(), false, "widget \"Image_lamp\" in UI_Lamp.json is not a Button"},
        // A null root (its own lookup failed and said so) has no file to name.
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
            EXPECT_EQ(logs_[0], "assert: tests/gui/WidgetLookupTest function:TestBody line:" + std::to_string(line));
            EXPECT_EQ(logs_[1], std::string("widget: ") + (onControl ? "LookupControl" : "LookupForm") + ": " + c.logged);
        }
    }
}

// What a form looks up, and what it hangs on a looked-up widget, lives as long as the form, whatever
// the layout does with it; a node whose parent is missing goes on the fallback instead.
TEST_F(WidgetLookupTest, LookedUpAndAttachedNodesLiveAsLongAsTheForm) {
    eng::RefPtr<eng::ui::Widget> root(eng::ui::Widget::create());
    auto* image = eng::ui::ImageView::create();
    image->setName("Image_lamp");
    root->addChild(image);
    auto* form = new LookupForm;
    const uint32_t before = image->getReferenceCount();
    ASSERT_EQ(form->seek(root.get(), "Image_lamp"), image);
    ASSERT_EQ(form->seek(root.get(), "Image_lamp"), image);  // held once however often it is found
    EXPECT_EQ(image->getReferenceCount(), before + 1);

    auto* onImage = eng::Node::create();
    auto* orphan = eng::Node::create();
    EXPECT_TRUE(form->attach(image, onImage, root.get()));
    EXPECT_FALSE(form->attach(nullptr, orphan, root.get(), 3));
    EXPECT_EQ(onImage->getParent(), image);
    EXPECT_EQ(orphan->getParent(), root.get());
    EXPECT_EQ(orphan->getLocalZOrder(), 3);

    // The layout lets go of them: the form's pointers stay good.
    root->removeAllChildren();
    frames(1);
    EXPECT_EQ(image->getReferenceCount(), 1u);
    EXPECT_EQ(image->getName(), "Image_lamp");
    EXPECT_EQ(onImage->getParent(), image);
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
    form->release();  // and they go with the form (the leak check would see them otherwise)
}

}  // namespace
