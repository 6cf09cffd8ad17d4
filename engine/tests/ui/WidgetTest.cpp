#include "UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class WidgetTest : public uitest::UiFixture {
protected:
    // root (full screen)
    //  floor        full-screen touch widget drawn first: gets whatever nobody above claims
    //  clip         clipping panel (100,100) 200x200 with button inClip overhanging its right edge
    //  noclip       the same without clipping, button outNoClip
    //  parent       image (450..550, 650..750) with child button over its right half
    //  disabled     disabled panel (100..300, 800..900) with button disabledChild
    //  hidden       invisible button (400..500, 100..200)
    //  scaled       button at (500, 400) scaled 2x: 40x40 picture covers 460..540
    void SetUp() override {
        UiFixture::SetUp();
        addFrame("box.png", 100, 100, {200, 0, 0, 255});
        addFrame("small.png", 40, 40, {0, 200, 0, 255});
        root = Layout::create();
        root->setName("root");
        root->setContentSize({640, 960});
        scene->addChild(root);

        auto* floor = Layout::create();
        floor->setName("floor");
        floor->setContentSize({640, 960});
        floor->setTouchEnabled(true);
        root->addChild(floor, -1);

        auto* clip = panel("clip", {100, 100}, {200, 200});
        clip->setClippingEnabled(true);
        clip->addChild(button("inClip", {200, 100}, "box.png"));
        auto* noclip = panel("noclip", {100, 400}, {200, 200});
        noclip->addChild(button("outNoClip", {200, 100}, "box.png"));

        auto* parent = ImageView::create("box.png", TextureResType::PLIST);
        parent->setName("parent");
        parent->setPosition(500, 700);
        parent->setTouchEnabled(true);
        root->addChild(parent);
        parent->addChild(button("child", {100, 50}, "box.png"));  // covers the parent's right half

        auto* disabled = panel("disabled", {100, 800}, {200, 100});
        disabled->setEnabled(false);
        disabled->addChild(button("disabledChild", {100, 50}, "box.png"));

        auto* hidden = button("hidden", {450, 150}, "box.png");
        root->addChild(hidden);
        hidden->setVisible(false);

        auto* scaled = button("scaled", {500, 400}, "small.png");
        scaled->setScale(2);
        root->addChild(scaled);

        for (const char* n : {"floor", "inClip", "outNoClip", "parent", "child", "disabledChild", "hidden", "scaled"})
            log.watch(Helper::seekWidgetByName(root, n));
    }

    Layout* panel(const char* name, Vec2 pos, Size size) {
        auto* p = Layout::create();
        p->setName(name);
        p->setPosition(pos);
        p->setContentSize(size);
        root->addChild(p);
        return p;
    }
    static Button* button(const char* name, Vec2 pos, const char* pic) {
        auto* b = Button::create(pic, "", "", TextureResType::PLIST);
        b->setName(name);
        b->setPosition(pos);
        return b;
    }

    Layout* root = nullptr;
    uitest::TouchLog log;
};

TEST_F(WidgetTest, TouchGoesToTheTopWidgetUnderTheFingerWithinItsClipping) {
    struct Case {
        Vec2 point;
        const char* receiver;
    } cases[] = {
        {{275, 150}, "inClip"},        // button inside its clipping panel
        {{325, 150}, "floor"},         // the same button past the panel's edge: clipped away
        {{300, 150}, "inClip"},        // the clip edge itself counts as inside
        {{325, 450}, "outNoClip"},     // an unclipped panel does not cut its child off
        {{525, 700}, "child"},         // child over its parent
        {{470, 700}, "parent"},        // parent where the child is not
        {{150, 850}, "floor"},         // a disabled ancestor turns its children off
        {{450, 150}, "floor"},         // invisible widgets take nothing
        {{535, 400}, "scaled"},        // inside the scaled-up picture
        {{545, 400}, "floor"},         // just outside it
        {{5, 5}, "floor"},
    };
    for (const Case& c : cases) {
        log.events.clear();
        tap(c.point);
        ASSERT_FALSE(log.events.empty()) << c.point.x << "," << c.point.y;
        EXPECT_EQ(log.events.front(), std::string(c.receiver) + ":BEGAN") << c.point.x << "," << c.point.y;
        EXPECT_EQ(log.events.size(), 2u) << log.joined();  // began and ended, by one widget only
    }
}

TEST_F(WidgetTest, TouchPhasesCarryWorldPositionsAndEndCancelledOffTheWidget) {
    auto* b = static_cast<Button*>(Helper::seekWidgetByName(root, "child"));
    down({520, 700});
    move({530, 710});
    EXPECT_TRUE(b->isHighlighted());
    move({600, 900});  // off the button: no longer pressed
    EXPECT_FALSE(b->isHighlighted());
    up({610, 910});
    EXPECT_EQ(log.joined(), "child:BEGAN child:MOVED child:MOVED child:CANCELED");
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(520, 700));
    EXPECT_EQ(b->getTouchMovePosition(), Vec2(600, 900));
    EXPECT_EQ(b->getTouchEndPosition(), Vec2(610, 910));

    log.events.clear();
    down({520, 700});
    move({600, 900});
    move({530, 690});  // back on it before lifting: a normal end
    up({530, 690});
    EXPECT_EQ(log.joined(), "child:BEGAN child:MOVED child:MOVED child:ENDED");
}

TEST_F(WidgetTest, SwallowingOffLetsTheWidgetBelowSeeTheTouchToo) {
    auto* child = Helper::seekWidgetByName(root, "child");
    child->setSwallowTouches(false);
    tap({525, 700});
    EXPECT_EQ(log.joined(), "child:BEGAN parent:BEGAN child:ENDED parent:ENDED");
}

TEST_F(WidgetTest, TouchCanBeSwitchedOffAndOn) {
    auto* child = Helper::seekWidgetByName(root, "child");
    child->setTouchEnabled(false);
    tap({525, 700});
    EXPECT_EQ(log.events.front(), "parent:BEGAN");
    child->setTouchEnabled(true);
    log.events.clear();
    tap({525, 700});
    EXPECT_EQ(log.events.front(), "child:BEGAN");
}

TEST_F(WidgetTest, ACallbackMayRemoveTheWidgetItIsCalledFor) {
    auto* child = Helper::seekWidgetByName(root, "child");
    child->addTouchEventListener([](Ref* sender, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED) static_cast<Widget*>(sender)->removeFromParent();
    });
    tap({525, 700});
    EXPECT_EQ(Helper::seekWidgetByName(root, "child"), nullptr);
    tap({525, 700});  // now the parent's
    EXPECT_EQ(log.events.back(), "parent:ENDED");
}

TEST_F(WidgetTest, SeekByNameSearchesDepthFirstIncludingTheRootAndScrollContainers) {
    auto* sv = ScrollView::create();
    sv->setName("scroll");
    sv->setContentSize({100, 100});
    auto* cell = Widget::create();
    cell->setName("cell");
    sv->addChild(cell);
    root->addChild(sv);
    auto* twin = Widget::create();
    twin->setName("inClip");  // a second widget of that name, later in child order
    root->addChild(twin);

    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Helper::seekWidgetByName(root, "cell"), cell);
    EXPECT_EQ(cell->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getChildByName("cell"), cell);
    EXPECT_NE(Helper::seekWidgetByName(root, "inClip"), twin);  // the first in depth-first order wins
    EXPECT_EQ(Helper::seekWidgetByName(root, "nobody"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 12345), nullptr);
    cell->setTag(12345);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 12345), cell);
}

}  // namespace
