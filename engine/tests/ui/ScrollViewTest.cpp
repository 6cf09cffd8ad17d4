#include "UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

// A 300x300 vertical view at (100,100) over a 300x900 container: y runs from -600 (top) to 0.
class ScrollViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        addFrame("cell.png", 100, 100, {255, 128, 0, 255});
        floor = Layout::create();
        floor->setName("floor");
        floor->setContentSize({640, 960});
        floor->setTouchEnabled(true);
        scene->addChild(floor);
        sv = ScrollView::create();
        sv->setName("sv");
        sv->setContentSize({300, 300});
        sv->setPosition(100, 100);
        sv->setInnerContainerSize({300, 900});
        sv->setInertiaScrollEnabled(false);
        scene->addChild(sv);
        top = cell("top", {150, 850});        // visible at the start
        bottom = cell("bottom", {150, 50});   // hidden below the view at the start
        sv->addEventListener([this](Ref*, ScrollView::EventType t) { events.push_back(t); });
        log.watch(top);
        log.watch(bottom);
        log.watch(floor);
    }
    Button* cell(const char* name, Vec2 pos) {
        auto* b = Button::create("cell.png", "", "", TextureResType::PLIST);
        b->setName(name);
        b->setPosition(pos);
        sv->addChild(b);
        return b;
    }
    float y() const { return sv->getInnerContainerPosition().y; }
    int count(ScrollView::EventType t) const { return int(std::count(events.begin(), events.end(), t)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    Layout* floor = nullptr;
    ScrollView* sv = nullptr;
    Button *top = nullptr, *bottom = nullptr;
    std::vector<ScrollView::EventType> events;
    uitest::TouchLog log;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsToPercents) {
    EXPECT_FLOAT_EQ(y(), -600);
    struct Case {
        float percent, y;
    } cases[] = {{0, -600}, {50, -300}, {100, 0}, {25, -450}, {-10, -600}, {250, 0}};
    for (const Case& c : cases) {
        sv->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(y(), c.y) << c.percent;
        EXPECT_NEAR(sv->getScrolledPercentVertical(), std::clamp(c.percent, 0.f, 100.f), 1e-3) << c.percent;
    }
    sv->setInnerContainerSize({300, 100});  // never smaller than the view: nothing to scroll
    EXPECT_EQ(sv->getInnerContainerSize(), Size(300, 300));
    sv->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollViewTest, ScrollingEventsLetASliderMirrorThePosition) {
    // The picker's rule: percent = (y / (container height - view height) + 1) * 100.
    int sliderPercent = -1;
    sv->addEventListener([&](Ref*, ScrollView::EventType t) {
        if (t == ScrollView::EventType::SCROLLING) sliderPercent = int((y() / (900.f - 300.f) + 1) * 100);
    });
    sv->jumpToPercentVertical(50);
    EXPECT_EQ(sliderPercent, 50);
    drag({250, 150}, {250, 1000}, 10);  // the finger pushes the content up to its end
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(sliderPercent, 100);
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtEachEnd) {
    drag({250, 150}, {250, 390}, 6);
    EXPECT_FLOAT_EQ(y(), -360);
    drag({250, 150}, {250, 950}, 8);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(ScrollView::EventType::SCROLL_TO_BOTTOM), 1);
    drag({250, 390}, {250, 110}, 4);
    drag({250, 390}, {250, 110}, 4);
    drag({250, 390}, {250, 110}, 4);
    EXPECT_FLOAT_EQ(y(), -600);
    EXPECT_EQ(count(ScrollView::EventType::SCROLL_TO_TOP), 1);
    frames(30);
    EXPECT_FLOAT_EQ(y(), -600);
}

TEST_F(ScrollViewTest, WithBounceADragPastTheEndSpringsBack) {
    sv->setBounceEnabled(true);
    sv->jumpToBottom();
    down({250, 150});
    move({250, 250});
    EXPECT_GT(y(), 0);
    EXPECT_LT(y(), 100);  // past the end the container lags behind the finger
    up({250, 250});
    EXPECT_EQ(count(ScrollView::EventType::BOUNCE_BOTTOM), 1);
    frames(30);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1);
}

TEST_F(ScrollViewTest, InertiaCarriesAFlingOnWithinTheBounds) {
    sv->setInertiaScrollEnabled(true);
    sv->jumpToPercentVertical(50);
    drag({250, 150}, {250, 210}, 3);  // 20 units a frame: 1200 units a second
    const float released = y();
    EXPECT_GE(released, -240);  // the frame of the release already carries it on
    frames(5);
    EXPECT_GT(y(), released);
    frames(120);
    const float settled = y();
    frames(2);
    EXPECT_FLOAT_EQ(y(), settled);
    EXPECT_LE(settled, 0);
    EXPECT_GE(settled, -600);

    sv->setInertiaScrollEnabled(false);
    sv->jumpToPercentVertical(50);
    drag({250, 150}, {250, 210}, 3);
    frames(10);
    EXPECT_FLOAT_EQ(y(), -240);
}

TEST_F(ScrollViewTest, ADragThatStartsOnACellScrollsAndCancelsTheCell) {
    tap({250, 350});  // the top cell at (250,350) in the world
    EXPECT_EQ(log.joined(), "top:BEGAN top:ENDED");
    log.events.clear();
    drag({250, 350}, {250, 400}, 5);  // 10 units a frame: past the focus threshold
    EXPECT_EQ(log.events.back(), "top:CANCELED");
    EXPECT_FLOAT_EQ(y(), -550);  // the scroll view follows the whole drag
}

TEST_F(ScrollViewTest, CellsOutsideTheViewTakeNoTouches) {
    tap({250, 50});  // where the bottom cell would be, below the view: clipped away
    EXPECT_EQ(log.joined(), "floor:BEGAN floor:ENDED");
    sv->jumpToBottom();  // the bottom cell now sits at (250,150)
    log.events.clear();
    tap({250, 150});
    EXPECT_EQ(log.joined(), "bottom:BEGAN bottom:ENDED");
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, HorizontalViewsRunFromLeftToRight) {
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setInnerContainerSize({900, 300});  // now also exactly as high as the view
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0);  // the left end shows first
    struct Case {
        float percent, x;
    } cases[] = {{0, 0}, {50, -300}, {100, -600}};
    for (const Case& c : cases) {
        sv->jumpToPercentHorizontal(c.percent);
        EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, c.x) << c.percent;
        EXPECT_NEAR(sv->getScrolledPercentHorizontal(), c.percent, 1e-3);
    }
    sv->jumpToLeft();
    drag({300, 250}, {200, 260}, 5);  // the finger pulls the content left; the vertical part is ignored
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, -100);
    EXPECT_FLOAT_EQ(y(), 0);
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, ScrollToPercentArrivesAfterItsTime) {
    sv->scrollToPercentVertical(100, 0.5f, false);
    frames(16);  // about half way, moving at an even pace
    EXPECT_NEAR(y(), -300, 25);
    frames(20);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1);
    EXPECT_FALSE(sv->isAutoScrolling());
    sv->scrollToTop(0.5f);
    frames(3);
    down({250, 250});  // a touch stops it where it is
    const float held = y();
    frames(5);
    EXPECT_FLOAT_EQ(y(), held);
    EXPECT_LT(held, 0);
    EXPECT_GT(held, -600);
}

}  // namespace
