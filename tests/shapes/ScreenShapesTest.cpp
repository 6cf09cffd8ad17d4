// Every screen and popup on the window shapes children hold: 3:4 tablets, 9:16, 9:19.5 and 9:21
// phones, and a landscape desktop window. What a child can touch must be wholly on screen, and no
// two touchable things of one screen may lie over each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/BaseControl.h"
#include "GUI/DesignSize.h"
#include "GUI/Form.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/ScrollView.h"
#include "eng/ui/UI.h"
#include "headless/Harness.h"
#include "support/GameReset.h"
#include "support/NodeByName.h"

namespace {

// A non-empty environment variable wins; otherwise the folder is worked out from this source
// file's own path. For example /src/game/tests/shapes/ScreenShapesTest.cpp gives
// /src/game/build/dev/assets. The fallback therefore needs the compiler to be given a path with a
// folder before /tests/shapes/, and this file to stay in that directory.
std::string assetDir() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/shapes/")) + "/build/dev/assets";
}

// A window size in pixels, handed to the harness as its surface size. The name becomes the suffix
// of the test name, where GoogleTest takes only letters, digits and underscores, hence 9x19_5 for
// 9:19.5.
struct Shape {
    const char* name;
    int w, h;
};

// GoogleTest finds this by argument lookup and prints the size in failures; without it the struct
// would appear as raw bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.w << "x" << s.h; }

// Width over height runs from 0.43 (1080x2520) through 0.75 (1536x2048) to 1.78 (1920x1080), so
// both narrow and wide layouts are covered.
const Shape kShapes[] = {
    {"Tablet3x4", 1536, 2048},  {"Phone9x16", 720, 1280},      {"Phone9x19_5", 1080, 2340},
    {"Phone9x21", 1080, 2520},  {"Landscape16x9", 1920, 1080},
};

// Gives the upright box around a node in world units. All four corners are converted because a
// turned or mirrored node can have its lowest x or y at any of them: a 100x50 node turned by 90
// degrees gives a box 50 wide and 100 high. For a node at a slant the box is larger than the node
// itself.
eng::Rect worldRect(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    const eng::Vec2 c[4] = {n->convertToWorldSpace({0, 0}), n->convertToWorldSpace({s.width, 0}),
                            n->convertToWorldSpace({0, s.height}), n->convertToWorldSpace({s.width, s.height})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const eng::Vec2& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Rounds to whole units for failure messages only; the checks use the unrounded values.
std::string text(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f, %.0f]", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return buf;
}

// Taking the middle of the world box keeps the tap point independent of the node's anchor, scale
// and parents.
eng::Vec2 centreOf(const eng::Node* n) {
    const eng::Rect r = worldRect(n);
    return eng::Vec2(r.getMidX(), r.getMidY());
}

// Rectangles that lie apart give a zero size instead of a negative one. With x ranges 0 to 100 and
// 150 to 200, x0 is 150 and x1 is 100, so the width of -50 becomes 0. The origin means nothing
// then, and callers must test both width and height.
eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return eng::Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// One thing a finger can press: a button or a touchable picture (a tool, the lamp) that is shown.
struct Touchable {
    std::string name;
    const eng::Node* node;
    const eng::Node* owner;  // the form or control it belongs to: overlaps count within one owner
    eng::Rect rect;          // world design units, cut to the scroll view that shows it
};

// The walk starts at b's parent, so a node is not its own ancestor, and a null b gives false.
bool isAncestor(const eng::Node* a, const eng::Node* b) {
    for (const eng::Node* n = b ? b->getParent() : nullptr; n; n = n->getParent())
        if (n == a) return true;
    return false;
}

// Overlaps that are the design: the carousel's neighbours stand behind the middle patient, who is
// drawn over them and asked first; each spray gun's setting button sits over the clear margin beside
// its own gun.
bool meantToOverlap(const std::string& a, const std::string& b) {
    // Tries both orders, because the caller meets the two names in tree order, which says nothing
    // about which is listed first here.
    auto pair = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
    return pair("Image_left", "Image_current") || pair("Image_right", "Image_current") ||
           pair("Image_penqiang_yanse", "Button_yanse") || pair("Image_penqiang_tuan", "Button_tuan");
}

// Walks the tree depth first and appends what can be pressed. The owner and clip are passed down
// by value, so a form or scroll view changes them for its own subtree and leaves its siblings
// alone. A hidden node, or one scaled to zero, ends the walk there, since nothing below it shows
// either.
void collect(eng::Node* n, const eng::Node* owner, const eng::Rect* clip, std::vector<Touchable>& out) {
    if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return;
    // The nearest enclosing form or control wins, so a control inside a form makes a group of its
    // own and is not compared with the form's other buttons.
    if (dynamic_cast<Form*>(n) || dynamic_cast<BaseControl*>(n)) owner = n;
    // Declared outside the block below because clip may point at it until the recursion on the
    // last line has finished.
    eng::Rect scrolled;
    if (auto* sv = dynamic_cast<eng::ui::ScrollView*>(n)) {
        // A scroll view inside another shows only what both let through, so its box is cut by the
        // outer one first.
        scrolled = clip ? intersection(*clip, worldRect(sv)) : worldRect(sv);
        clip = &scrolled;
    }
    auto* w = dynamic_cast<eng::ui::Widget*>(n);
    // Only buttons and pictures count; other touch-enabled widgets, such as the scroll view
    // itself, do not. A node at opacity 8 or less counts as unseen, but its children are still
    // visited.
    const bool pressable = w && w->isTouchEnabled() && n->getDisplayedOpacity() > 8 &&
                           (dynamic_cast<eng::ui::Button*>(n) || dynamic_cast<eng::ui::ImageView*>(n));
    if (pressable) {
        eng::Rect r = worldRect(n);
        if (clip) r = intersection(r, *clip);
        // An item scrolled wholly out of its view has an empty box and is dropped. One partly out
        // keeps just the part a finger can reach.
        if (r.size.width > 0 && r.size.height > 0) out.push_back({n->getName(), n, owner, r});
    }
    for (eng::Node* c : n->getChildren()) collect(c, owner, clip, out);
}

// Null when no such form is found or when it is of another type, so a test can assert on the
// result for both at once.
template <class T>
T* form(WINDOW_ID id) {
    return dynamic_cast<T*>(UIManager::getInstance()->findForm(id));
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    // Only names the folder; bootHome creates it. The process id and shape name keep tests running
    // side by side from sharing saved data.
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() /
                ("molaroo_shapes_" + std::to_string(::getpid()) + "_" + GetParam().name);
    }
    // The harness goes first, while the game state and the data folder it runs on still exist.
    void TearDown() override {
        harness_.reset();
        testsupport::freshProcess();
        std::filesystem::remove_all(data_);
    }

    // A fresh game at this shape, run to its home screen.
    runner::Harness& bootHome(OrbJniDesktop::Answers host = {}, bool quitAskedInGame = false) {
        // Clears any earlier run before starting: harness, game state, then saved files. A second
        // call in one test therefore ends the harness that an earlier returned reference points
        // to.
        harness_.reset();
        testsupport::freshProcess();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        runner::Options o;
        o.surface = runner::SurfaceKind::Null;
        o.width = GetParam().w;
        o.height = GetParam().h;
        // A fixed seed keeps the run repeatable, so a layout failure can be seen again.
        o.seed = 1;
        o.dataDir = data_.string() + "/";
        o.assetDir = assetDir();
        o.keepTrace = false;
        o.hostAnswers = std::move(host);
        o.quitAskedInGame = quitAskedInGame;
        harness_ = std::make_unique<runner::Harness>(o);
        std::string error;
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(harness_->boot([] { return std::make_unique<AppDelegate>(); }, error)) << error;
        // Steps one frame at a time until both the scene id and the home form are there, for at
        // most 600 frames, so a stuck start cannot hang the test.
        for (int i = 0; i < 600 && !(Chomper::getInstance()->curSceneId == SCENE_HOME && form<Form>(WINDOW_HOME)); ++i)
            harness_->frames(1);
        harness_->seconds(2);  // the home screen's entrance
        return *harness_;
    }

    // The game screen of the hamburger mode, the lamp on.
    GameForm* litGame(runner::Harness& h) {
        // The mode is set before the scene change so that the game screen is built with it already
        // chosen. Returns null if the form or its lamp is absent, which callers must assert on.
        EntityMgr::getInstance()->player->curModeId = 0;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        h.frames(3);
        auto* f = form<GameForm>(WINDOW_GAME);
        if (!f || !f->getLightOff()) return nullptr;
        h.seconds(5.5);  // past the ad overlay
        h.tap(centreOf(f->getLightOff()));
        h.seconds(2);
        return f;
    }

    // Reaches drawing by the game's own route: with the tray on page index 2, its last, the
    // forward button leads on to the drawing screen. The handler is called directly with ENDED,
    // the end of a press. The result is null if any step did not get there.
    DrawForm* drawScreen(runner::Harness& h) {
        GameForm* game = litGame(h);
        if (!game) return nullptr;
        game->setPropPage(2);
        game->onNextButtonClicked(game->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
        h.seconds(1.5);
        return form<DrawForm>(WINDOW_DRAW);
    }

    // Adds the form to the running scene and waits for it to settle. A failed ASSERT leaves only
    // this helper, not the calling test, which goes on to its next line.
    void addPopup(runner::Harness& h, Form* f, int z = 0) {
        ASSERT_NE(f, nullptr);
        eng::Director::getInstance()->getRunningScene()->addChild(f, z);
        h.seconds(1.5);
    }

    // Every touchable thing of the running scene on screen, and apart from the others of its screen.
    void expectOnScreenAndApart(const std::string& screen) {
        // Gathers the touchables, drops those wholly out of sight, then checks the rest first
        // against the screen and then against each other. The screen name goes into each message,
        // since one test calls this for several screens.
        std::vector<Touchable> all;
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr) << screen;
        // The scene serves as owner for anything that lies outside a form or control.
        collect(scene, scene, nullptr, all);
        // With nothing collected both loops below would pass without checking anything, so an
        // empty screen is a failure.
        EXPECT_FALSE(all.empty()) << screen;
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        // One unit of slack on each side absorbs rounding: a window 640 wide accepts x from -1 to
        // 641.
        const eng::Rect screenRect(-1, -1, win.width + 2, win.height + 2);
        // A tray page slid away lies wholly beside the screen: out of sight, not cut off.
        std::vector<Touchable> shown;
        // The test for being in sight uses the cut box but keeps the full one. A button half off
        // the screen thus stays in the list and fails the next check.
        for (const Touchable& t : all) {
            const eng::Rect o = intersection(t.rect, eng::Rect(0, 0, win.width, win.height));
            if (o.size.width > 0 && o.size.height > 0) shown.push_back(t);
        }
        all = std::move(shown);
        for (const Touchable& t : all) {
            const eng::Rect& r = t.rect;
            EXPECT_TRUE(r.getMinX() >= screenRect.getMinX() && r.getMinY() >= screenRect.getMinY() &&
                        r.getMaxX() <= screenRect.getMaxX() && r.getMaxY() <= screenRect.getMaxY())
                << screen << ": " << t.name << " " << text(r) << " leaves the " << win.width << "x" << win.height
                << " screen";
        }
        // The boxes of two round buttons may cross at their corners, where neither is drawn; a press
        // area shared by two of them (more than a sliver of 8 units each way) may not.
        for (size_t i = 0; i < all.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a thing with itself.
            for (size_t j = i + 1; j < all.size(); ++j) {
                // A popup's backdrop takes the touches its buttons leave: it holds them, it does not
                // compete with them.
                if (all[i].owner != all[j].owner || isAncestor(all[i].node, all[j].node) ||
                    isAncestor(all[j].node, all[i].node) || meantToOverlap(all[i].name, all[j].name))
                    continue;
                // Both sides must exceed 8 to fail: an overlap of 30x8 passes, one of 9x9 does
                // not.
                const eng::Rect o = intersection(all[i].rect, all[j].rect);
                EXPECT_FALSE(o.size.width > 8 && o.size.height > 8)
                    << screen << ": " << all[i].name << " " << text(all[i].rect) << " and " << all[j].name << " "
                    << text(all[j].rect) << " overlap by " << o.size.width << "x" << o.size.height;
            }
        }
    }

    std::filesystem::path data_;
    // Kept in the fixture so the game outlives bootHome and TearDown can end it at a chosen
    // moment.
    std::unique_ptr<runner::Harness> harness_;
};

// Moves through the scenes in one run, waiting two seconds after each change so that entrances
// have finished before boxes are measured.
TEST_P(ScreenShapes, FrontScreensKeepTheirButtonsOnScreenAndApart) {
    runner::Harness& h = bootHome();
    expectOnScreenAndApart("home");
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    h.seconds(2);
    expectOnScreenAndApart("selection");
    Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
    h.seconds(2);
    expectOnScreenAndApart("wheel");
    // Set before entering the selection again, so that the scene finds the flag when it is built
    // and shows the popup.
    EntityMgr::getInstance()->player->newRoleUnlocked = true;  // a treatment has just unlocked a patient
    Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
    h.seconds(2);
    expectOnScreenAndApart("selection, new patient popup");
    EntityMgr::getInstance()->player->newRoleUnlocked = false;
}

// The grown-up gate, the parents' page with its store buttons, and the quit question.
TEST_P(ScreenShapes, GrownUpScreensKeepTheirButtonsOnScreenAndApart) {
    // The host answers that it has a store, so the store buttons are there to be measured, and
    // quitting is asked inside the game, which makes the dialog part of the scene.
    runner::Harness& h = bootHome({{"hasStore", true}}, true);
    h.tap(*h.findNode("Button_parents"));
    h.seconds(1.5);
    ASSERT_NE(form<Form>(WINDOW_GATE), nullptr);
    expectOnScreenAndApart("grown-up gate");
    std::string error;
    ASSERT_TRUE(h.answerGrownUpGate(error)) << error;
    h.seconds(1.5);
    ASSERT_NE(form<Form>(WINDOW_PARENTS), nullptr);
    expectOnScreenAndApart("parents' page");
    // Two presses are needed: the first is spent on the parents' page, the second brings up the
    // quit question asserted below.
    h.backKey();
    h.seconds(0.5);
    h.backKey();
    h.seconds(1.5);
    ASSERT_NE(form<Form>(WINDOW_MESSAGE_BOX), nullptr);
    expectOnScreenAndApart("quit dialog");
}

TEST_P(ScreenShapes, GameScreensKeepTheirButtonsOnScreenAndApart) {
    runner::Harness& h = bootHome();
    GameForm* game = litGame(h);
    ASSERT_NE(game, nullptr);
    expectOnScreenAndApart("game screen");
    // Page indexes start at 0 and the labels at 1. For page 1 the tray is set to index 0, forward
    // moves it to index 1, and the message says "tray page 2".
    for (int page = 1; page <= 2; ++page) {
        game->setPropPage(page - 1);
        game->onNextButtonClicked(game->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
        h.seconds(1.5);
        expectOnScreenAndApart("game screen, tray page " + std::to_string(page + 1));
    }
    h.tap(centreOf(game->getMenu()->openButton()));
    h.seconds(1.5);
    // The home button is tapped by position next, which reaches it only if the menu has really
    // opened.
    ASSERT_TRUE(game->getMenu()->isOpen());
    expectOnScreenAndApart("game screen, menu open");
    h.tap(centreOf(game->getMenu()->homeButton()));
    h.seconds(1.5);
    ASSERT_NE(form<Form>(WINDOW_MESSAGE_BOX), nullptr);
    expectOnScreenAndApart("leave dialog");
}

TEST_P(ScreenShapes, GamePopupsKeepTheirButtonsOnScreenAndApart) {
    runner::Harness& h = bootHome();
    ASSERT_NE(litGame(h), nullptr);
    eng::NotificationCenter::getInstance()->postNotification("InsideFormOpen");
    h.seconds(1.5);
    ASSERT_NE(form<InsideForm>(WINDOW_INSIDE), nullptr);
    expectOnScreenAndApart("inner view");
    // The inner view has to go before the pickers come, or its buttons would be collected along
    // with theirs. The two frames after it let the removal take effect.
    form<Form>(WINDOW_INSIDE)->removeFromParentAndCleanup(true);
    h.frames(2);

    // Holds a function rather than a form, so each popup is made only when its turn comes and the
    // earlier one has gone. The id is how the loop finds it again for removal.
    struct Picker {
        const char* name;
        std::function<Form*()> make;
        WINDOW_ID id;
    } const pickers[] = {
        {"colour picker", [] { return UIFactory::getInstance()->showYanseSelectForm(); }, WINDOW_YANSE_SELECT},
        {"pattern picker", [] { return UIFactory::getInstance()->showTuanSelectForm(); }, WINDOW_TUAN_SELECT},
        {"tooth picker", [] { return UIFactory::getInstance()->showYaSelectForm(5); }, WINDOW_YA_SELECT},
        {"photo", [] { return UIFactory::getInstance()->showPhotoForm(form<Form>(WINDOW_GAME)); }, WINDOW_PHOTO},
        {"well done", [] { return UIFactory::getInstance()->showWellDoneForm(); }, WINDOW_WELL_DONE},
    };
    for (const Picker& p : pickers) {
        // The well-done form goes in at z order 100, above the rest of the scene; the others use
        // the default of 0.
        addPopup(h, p.make(), p.id == WINDOW_WELL_DONE ? 100 : 0);
        expectOnScreenAndApart(p.name);
        // Looked up anew by id instead of keeping the pointer from make, so a popup that has
        // already closed itself is skipped.
        if (Form* f = form<Form>(p.id)) f->removeFromParentAndCleanup(true);
        h.frames(2);
    }
}

TEST_P(ScreenShapes, DrawingScreensKeepTheirButtonsOnScreenAndApart) {
    runner::Harness& h = bootHome();
    DrawForm* d = drawScreen(h);
    ASSERT_NE(d, nullptr);
    expectOnScreenAndApart("drawing screen");
    h.tap(centreOf(d->drawButton()));
    h.seconds(1.5);
    // Without this check a missed tap would measure the plain drawing screen a second time and
    // pass under the wrong name.
    ASSERT_TRUE(d->drawEnabled());
    expectOnScreenAndApart("drawing screen, draw mode");
    // The braced list needs all its tuples to be of one type, so the three show functions must
    // share a signature; one that takes an argument needs a lambda, as the pickers above use.
    for (auto [name, make, id] : {std::tuple{"brush picker", &UIFactory::showBrushForm, WINDOW_BRUSH},
                                  std::tuple{"stamp picker", &UIFactory::showPictureForm, WINDOW_PICTURE},
                                  std::tuple{"sticker picker", &UIFactory::showAdornForm, WINDOW_ADORN}}) {
        addPopup(h, (UIFactory::getInstance()->*make)());
        expectOnScreenAndApart(name);
        if (Form* f = form<Form>(id)) f->removeFromParentAndCleanup(true);
        h.frames(2);
    }
}

// Runs each of the five tests once per shape, 25 in all, and names them by shape instead of by
// index, for example ending in /Phone9x16. Names must stay unique within the table.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
