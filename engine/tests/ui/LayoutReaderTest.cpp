/*
 * Loads widget trees from JSON and checks both the result and the error lines logged on the way.
 * One test reads a whole layout file, looks widgets up by name and plays one of its timelines. The
 * others feed in damaged text or a missing file and expect a single error line, with as much of
 * the tree as can be kept. Log captures are opened before the reading starts, because they see
 * only lines logged during their own lifetime.
 */
#include <cstdlib>
#include <functional>

#include "UiFixture.h"
#include "eng/FileUtils.h"

using namespace eng;
using namespace eng::ui;

namespace {

class LayoutReaderTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Every frame is 100x40, which is where the size expected of the button with a missing
        // pressed picture comes from. The names "nope.png" and "gone.png" are not registered here,
        // so rows that use them meet a missing picture.
        for (const char* n : {"ui_test_cell.png", "ui_test_frame.png", "ui_test_bar.png", "ui_test_fill.png",
                              "ui_test_ball.png", "ui_test_ball_on.png", "ui_test_button.png",
                              "ui_test_button_on.png", "ui_test_button_off.png", "ok.png"})
            addFrame(n, 100, 40, {200, 100, 50, 255});
    }
    // The file name given here does two jobs: it starts the expected error lines, and it is the
    // key under which the timelines of the text are looked up afterwards.
    static Widget* read(const std::string& json) {
        return LayoutReader::getInstance()->widgetFromJsonString(json, "UI_Case.json");
    }
};

TEST_F(LayoutReaderTest, ReadsTheTestLayoutCleanly) {
    FileUtils::getInstance()->addSearchPath(uitest::sourceDir() + "/assets/UI");
    engtest::LogCapture logs;
    Widget* root = LayoutReader::getInstance()->widgetFromJsonFile("UI_Test.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(logs.errors(), 0) << logs.all();
    EXPECT_EQ(LayoutReader::getInstance()->getLastErrorCount(), 0u);
    scene->addChild(root);

    EXPECT_EQ(root->getName(), "Panel_root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    // The cast gives null both when the name is not found and when the widget has another type, so
    // one check covers both. The lookups below work the same way.
    auto* sv = dynamic_cast<ScrollView*>(Helper::seekWidgetByName(root, "ScrollView_grid"));
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->getInnerContainerSize(), Size(420, 560));
    EXPECT_EQ(sv->getChildrenCount(), 9u);
    EXPECT_TRUE(sv->isBounceEnabled());
    auto* cell = Helper::seekWidgetByName(root, "Image_cell_5");
    ASSERT_NE(cell, nullptr);
    // Children listed under a scroll view end up in its inner container, although the count of 9
    // above is asked of the scroll view itself.
    EXPECT_EQ(cell->getParent(), sv->getInnerContainer());
    EXPECT_EQ(cell->getTag(), 4);
    EXPECT_TRUE(cell->isTouchEnabled());
    auto* frame = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "Image_frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isScale9Enabled());
    EXPECT_EQ(frame->getContentSize(), Size(580, 640));
    auto* slider = dynamic_cast<Slider*>(Helper::seekWidgetByName(root, "Slider_grid"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getRotation(), 90);
    auto* off = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "Button_off"));
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
    // State 2 is the disabled look, so the button must not only refuse touches but also show it.
    EXPECT_EQ(off->getDisplayedState(), 2);
    auto* title = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "Label_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Zähne putzen! Layout test");
    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "LoadingBar_progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 60);

    int done = 0;
    // Actions are found by layout file name plus action name. The check on the returned pointer
    // separates an action that was not found from one whose callback did not run.
    ASSERT_NE(TimelineManager::getInstance()->playActionByName("UI_Test.json", "action_title_in", [&] { ++done; }),
              nullptr);
    // The local variable called frame hides the fixture's method of the same name, so the call
    // needs this->. Forty frames have to be enough for the action to end, and its callback may run
    // only once.
    for (int i = 0; i < 40; ++i) this->frame();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(TimelineManager::getInstance()->getTimeline("UI_Test.json", "action_start_pulse"), nullptr);
}

// Each row breaks one thing. Below the root the damage stays local: a child of unknown type "Foo"
// is dropped and its two siblings stay, a child without a name is reported but kept, and an
// opacity of 300 leaves 255. A position given as text leaves (0, 0), while the size beside it is
// still read as 30x40. Text that does not parse, or a root that cannot be built, gives null.
TEST_F(LayoutReaderTest, BadDataGivesOneLineWithThePathAndKeepsTheRest) {
    std::string deep;  // 70 widgets, each inside the one before
    for (int i = 0; i < 70; ++i) deep += R"({"type":"Widget","name":"d)" + std::to_string(i) + R"(","children":[)";
    // Closes every array and object opened above, so the text is valid JSON and its depth is the
    // only thing to complain about.
    for (int i = 0; i < 70; ++i) deep += "]}";
    struct Case {
        const char* what;
        std::string json;
        const char* line;  // expected after "UI_Case.json: "
        // Returns void because the ASSERT macros leave the function they stand in with a plain
        // return. A failed one ends only this check, and the loop goes on to the next row.
        std::function<void(Widget*)> check;
    } cases[] = {
        {"unknown type",
         R"({"type":"Panel","name":"r","children":[{"type":"Panel","name":"a"},{"type":"Panel","name":"b"},{"type":"Foo","name":"c"}]})",
         "/children/2/type: unknown widget type \"Foo\"",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(w->getChildrenCount(), 2u); }},
        {"missing type", R"({"type":"Panel","name":"r","children":[{"name":"a"}]})", "/children/0: missing type",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(w->getChildrenCount(), 0u); }},
        {"missing name", R"({"type":"Panel","name":"r","children":[{"type":"ImageView","image":"ok.png"}]})",
         "/children/0: missing name",
         [](Widget* w) { ASSERT_TRUE(w); ASSERT_EQ(w->getChildrenCount(), 1u); }},
        {"missing picture", R"({"type":"ImageView","name":"i","image":"nope.png","size":[10,20]})",
         "/image: missing picture \"nope.png\"",
         [](Widget* w) {
             auto* iv = dynamic_cast<ImageView*>(w);
             ASSERT_TRUE(iv);
             // The widget survives without its picture and keeps the size from the layout, so the
             // space it takes up does not change.
             EXPECT_FALSE(iv->hasTexture());
             EXPECT_EQ(iv->getCustomSize(), Size(10, 20));
         }},
        {"missing button picture", R"({"type":"Button","name":"b","normal":"ok.png","pressed":"gone.png"})",
         "/pressed: missing picture \"gone.png\"",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(w->getContentSize(), Size(100, 40)); }},
        {"wrong value type", R"({"type":"Panel","name":"r","position":"10,20","size":[30,40]})",
         "/position: expected an array of 2 numbers",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(w->getPosition(), Vec2()); EXPECT_EQ(w->getContentSize(), Size(30, 40)); }},
        {"out of range", R"({"type":"Panel","name":"r","opacity":300})", "/opacity: 300 is out of range [0, 255]",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(w->getOpacity(), 255); }},
        {"bad enum", R"({"type":"ScrollView","name":"s","direction":"sideways"})",
         "/direction: unknown value \"sideways\"",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_EQ(static_cast<ScrollView*>(w)->getDirection(), ScrollView::Direction::VERTICAL); }},
        {"track without widget",
         R"({"type":"Panel","name":"r","timelines":[{"name":"t","tracks":[{"widget":"zz","property":"opacity","keys":[{"time":0,"value":1}]}]}]})",
         "/timelines/0/tracks/0/widget: no widget named \"zz\"",
         [](Widget* w) { ASSERT_TRUE(w); EXPECT_NE(TimelineManager::getInstance()->getTimeline("UI_Case.json", "t"), nullptr); }},
        {"unknown ease",
         R"({"type":"Panel","name":"r","timelines":[{"name":"t","tracks":[{"widget":"r","property":"opacity","keys":[{"time":0,"value":1,"ease":"wobble"}]}]}]})",
         "/timelines/0/tracks/0/keys/0/ease: unknown ease \"wobble\"", [](Widget* w) { ASSERT_TRUE(w); }},
        {"too deep", deep, "/children/0/children/0", [](Widget* w) { ASSERT_TRUE(w); }},
        {"does not parse", R"({"type":"Panel", "name": })", "/: does not parse", [](Widget* w) { EXPECT_FALSE(w); }},
        {"trailing garbage", R"({"type":"Panel","name":"r"} x)", "/: does not parse", [](Widget* w) { EXPECT_FALSE(w); }},
        {"root not an object", "[1,2]", "/: the root is not a widget object", [](Widget* w) { EXPECT_FALSE(w); }},
        {"root of unknown type", R"({"type":"Nope","name":"r"})", "/type: unknown widget type \"Nope\"",
         [](Widget* w) { EXPECT_FALSE(w); }},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the count of 1 below cannot include lines from the row
        // before.
        engtest::LogCapture logs;
        Widget* w = read(c.json);
        EXPECT_EQ(logs.errors(), 1) << c.what << "\n" << logs.all();
        // The search is for a substring, so a row may give just the start of a message. The row
        // for deep nesting relies on this and names only the first two levels of the path.
        EXPECT_TRUE(logs.contains(std::string("UI_Case.json: ") + c.line)) << c.what << "\n" << logs.all();
        c.check(w);
    }
}

// A file that cannot be found gives null and one error line, not an empty tree.
TEST_F(LayoutReaderTest, AMissingFileGivesNoTree) {
    engtest::LogCapture logs;
    EXPECT_EQ(LayoutReader::getInstance()->widgetFromJsonFile("UI_Nowhere.json"), nullptr);
    EXPECT_EQ(logs.errors(), 1) << logs.all();
}

}  // namespace
