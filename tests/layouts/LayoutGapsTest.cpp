// Every layout file with each widget name the screens look up in it taken away in turn (the widget is
// renamed), and with a "children" that is not an array: the screens that use it are played through
// under the sanitizers. A run must not fault, each missing name must give the line naming the layout
// file and the widget, and the game must still answer the back key afterwards.
//
// The names come from the screens themselves: a clean run of each step records every lookup, and
// a name is then taken away only for the steps that looked it up (the first of them when all did).
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "App/Chomper.h"
#include "Entity/Item.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/HomeForm.h"
#include "GUI/MessageText.h"
#include "GUI/WidgetKit.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Widget.h"
#include "support/GameRun.h"
#include "support/Treatment.h"
#include "support/ScreenTouch.h"

namespace {

using testsupport::Game;
using TouchType = eng::ui::Widget::TouchEventType;

Form* formOf(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }

using testsupport::centre;
using testsupport::shown;

// The screens a step plays; each step starts from a fresh boot.
enum Step {
    // GAME0 to GAME5 must stay consecutive and in this order, because play() takes the mode from
    // the distance to GAME0. STEP_COUNT stays last: it sizes kStepNames and also marks that no
    // step is being recorded yet.
    HOME, SELECT, UNLOCK, WHEEL, GAME0, GAME1, GAME2, GAME3, GAME4, GAME5, INSIDE, PICKERS, DRAW, PHOTO,
    WELL_DONE, DIALOGS, NATIVE_AD, STEP_COUNT
};
// Indexed by Step, so the texts must keep the order of the enum.
const char* const kStepNames[STEP_COUNT] = {"home",    "selection", "unlock",  "wheel",   "game 0", "game 1",
                                            "game 2",  "game 3",    "game 4",  "game 5",  "inner view",
                                            "pickers", "drawing",   "photo",   "well done", "dialogs",
                                            "native ad"};

// A layout file and the steps that are expected to look widgets up in it. The test fails for a
// layout in which none of its steps looks anything up.
struct LayoutCase {
    const char* file;
    std::vector<Step> steps;
};
// googletest finds this by its name and prints the file in messages instead of the raw bytes of
// the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.file; }

// A step listed here costs at least two full plays, one to record the lookups and one with the
// broken "children", besides those for the names taken away.
const LayoutCase kLayouts[] = {
    {"UI_Home.json", {HOME}},
    {"UI_Select.json", {SELECT}},
    {"UI_UnlockNewRole.json", {UNLOCK}},
    {"UI_Mode_Select.json", {WHEEL}},
    {"UI_Game.json", {GAME0, GAME1, GAME2, GAME3, GAME4, GAME5}},
    {"UI_Ya.json", {GAME0, GAME4}},
    {"UI_Menu.json", {GAME0}},
    {"UI_Game_Inner.json", {INSIDE}},
    {"UI_Yanse_Tuan_Select.json", {PICKERS}},
    {"UI_Draw.json", {DRAW}},
    {"UI_Brush.json", {DRAW}},
    {"UI_Adorn.json", {DRAW}},
    {"UI_Picture.json", {DRAW}},
    {"UI_Camera.json", {PHOTO}},
    {"UI_WellDone.json", {WELL_DONE}},
    {"UI_MessageBox.json", {DIALOGS, PHOTO}},
    {"UI_NativeAd.json", {NATIVE_AD}},
};

// Gives an empty string when the file cannot be opened; the test asserts on that before it uses
// the text.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every widget called name gets another name.
void renameAll(rapidjson::Value& w, const std::string& name, rapidjson::Document::AllocatorType& a) {
    // Entries of a "children" array that are not objects have no name to change and are passed
    // over.
    if (!w.IsObject()) return;
    // The new name is a temporary string, so SetString gets the allocator and copies it; without
    // that the document would point at freed memory. "Image_lamp" becomes "Image_lamp_gone", and
    // the widget itself stays in the layout with its other properties.
    if (w.HasMember("name") && w["name"].IsString() && name == w["name"].GetString())
        w["name"].SetString((name + "_gone").c_str(), a);
    // The walk goes on below a renamed widget too, so a name used at several depths disappears
    // completely.
    if (w.HasMember("children") && w["children"].IsArray())
        for (auto& child : w["children"].GetArray()) renameAll(child, name, a);
}

// The layout text without the name ("" for the root's children as a string instead of an array).
std::string damaged(const std::string& text, const std::string& name) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    if (name.empty()) {
        // The root must already have a "children" member, since operator[] does not add one. The
        // literal outlives the document and needs no copy.
        d["children"].SetString("none");
    } else {
        renameAll(d, name, d.GetAllocator());
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    d.Accept(w);
    return out.GetString();
}

// Runs once per entry of kLayouts. play() boots the game and walks through one step's screens,
// logged() counts what that run reported, and settle() checks that the player can still get home
// from wherever the step ended.
class LayoutGaps : public testsupport::FrontTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The observer holds references to locals of the test body. Clearing it here, before the base
    // class tears the game down, covers a body that ended before its own reset.
    void TearDown() override {
        gui::setLookupObserver({});
        FrontTest::TearDown();
    }
    runner::Harness& h() { return run_.h(); }

    bool tapNamed(const char* name) { return testsupport::tapNamed(h(), name); }
    void tapNode(eng::Node* n) { testsupport::tapNode(h(), n); }
    // Taps every widget of the form that takes touches now, one after the other, while the form is
    // open, with the state written after each.
    void poke(WINDOW_ID id) {
        Form* form = formOf(id);
        if (!form) return;
        // The points are collected before the first tap, because a tap can remove or rebuild
        // widgets and leave pointers to them dangling.
        std::vector<eng::Vec2> at;
        for (eng::ui::Widget* w : testsupport::touchableWidgets(form)) at.push_back(centre(w));
        for (const eng::Vec2& p : at) {
            // Compares with the form seen at the start, so the tapping ends when the form closes
            // and also when another form has taken the same id.
            if (formOf(id) != form) return;
            h().tap(p);
            h().seconds(0.4);
            h().dump();
        }
    }
    // Carries each shown tool of the bench onto its first target and rubs it there.
    void playTools(ItemWidget* items) {
        for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
            ItemWidget& tool = items[t];
            if (!tool.isBound() || !shown(tool.getPicture())) continue;
            // A tool without targets, or whose first target has left the scene, is carried to a
            // fixed point instead, so that picking up and dropping it are still played.
            const auto& targets = tool.getTargets();
            const eng::Vec2 goal = !targets.empty() && targets.front()->getParent() ? centre(targets.front())
                                                                                    : eng::Vec2(320, 500);
            const eng::Vec2 grab = centre(tool.getPicture());
            h().down(grab);
            // Four equal moves rather than one jump. From (100, 900) to (320, 500) they go through
            // (155, 800), (210, 700) and (265, 600) before they reach the goal.
            for (int i = 1; i <= 4; ++i) h().move(grab + (goal - grab) * (float(i) / 4.0f));
            // The x position alternates between 0 and 3 units off the goal, so the touch keeps
            // changing place as a rubbing finger does.
            for (int f = 0; f < 20; ++f) h().move(goal + eng::Vec2(float(f % 2) * 3, 0));
            h().dump();
            h().up(goal);
            h().frames(2);
            // Using a tool can open the inner view or the YA_SELECT form over the bench. The
            // remaining tools are left alone then, and the caller closes what was opened.
            if (formOf(WINDOW_INSIDE) || formOf(WINDOW_YA_SELECT)) return;
        }
    }

    // Treats the inner view's targets one by one, the lens over each, until its back button shows.
    void clearInside(InsideForm* inside) {
        // Twelve rounds at most, so a target that cannot be finished because a widget is gone does
        // not hang the test. The comparison with inside also ends the loop when the view closes by
        // itself.
        for (int round = 0; round < 12 && formOf(WINDOW_INSIDE) == inside; ++round) {
            if (shown(inside->getBackButton())) return;
            // The type in the target's record is the index of the tool that treats it.
            MonsterWidget* next = testsupport::nextInsideTarget(inside);
            ItemWidget* tool = next ? &inside->tools()[next->getRecord()->type] : nullptr;
            // With no target at hand, no bound tool or no lens, a second passes and the round is
            // used up. The next round asks again, since the view may still be changing.
            if (!tool || !tool->isBound() || !inside->getLens()) {
                h().seconds(1.0);
                continue;
            }
            eng::RefPtr<MonsterWidget> hold(next);  // the game removes it when it is done
            eng::ui::ImageView* lens = inside->getLens();
            // The lens is grabbed at its anchor point in world coordinates and dragged onto the
            // target, before the tool is picked up.
            h().drag(lens->convertToWorldSpace(lens->getAnchorPointInPoints()), testsupport::world(next), 0.3);
            // The finger holds the tool at the centre of its picture, while the target has to be
            // met by the tool's tip. The touch therefore aims at the target's position minus this
            // offset.
            const eng::Vec2 grab = centre(tool->getPicture()), offset = testsupport::tipOffset(*tool);
            h().down(grab);
            eng::Vec2 at = testsupport::world(next) - offset;
            for (int i = 1; i <= 6; ++i) h().move(grab + (at - grab) * (float(i) / 6.0f));
            // Ends when the target has lost its record or nothing remains to be treated, and after
            // 360 moves at the latest.
            for (int f = 0; f < 360 && next->getRecord() && next->getRemaining() > 0; ++f) {
                // The aim is worked out again for each move so that it follows a target that
                // shifts. Once the target has no parent its world position means nothing, and the
                // last aim is kept.
                if (next->getParent()) at = testsupport::world(next) - offset + eng::Vec2(float(f % 2), 0);
                h().move(at);
            }
            h().up(at);
            h().seconds(1.2);
        }
        h().dump();
    }

    // Boots the game anew and waits for the home scene. front_ is passed on each time, which is
    // how the same steps run first on the shipped layouts and later on the damaged one.
    Game& start(OrbJniDesktop::Answers host = {}) {
        Game& g = boot(1, std::move(host), front_, [] { return false; });
        g.until(SCENE_HOME);
        return g;
    }
    // Sets the mode before asking for the scene change, so that the game scene is entered with it.
    // Callers check the result for null, as the form may not be open.
    GameForm* toGame(Game& g, int mode) {
        EntityMgr::getInstance()->player->curModeId = mode;
        Chomper::getInstance()->onStatusChanged(SCENE_GAME);
        g.until(SCENE_GAME, 120);
        h().seconds(1.0);
        return g.form<GameForm>(WINDOW_GAME);
    }
    static void addToScene(Form* form, int z = 0) { Chomper::getInstance()->curScene->addChild(form, z); }
    static void turnPage(GameForm* game) {
        // Calls the click handler directly with ENDED instead of tapping, so the page turns
        // whether or not a touch would reach the button. The button is null when its name is the
        // one taken away.
        if (game && game->getForwardButton()) game->onNextButtonClicked(game->getForwardButton(), TouchType::ENDED);
    }

    // The same script serves clean and damaged runs, so a step must get through without any single
    // widget: pointers are checked before they are used, and the results of tapNamed are ignored.
    // dump() writes the state along the way, which makes the game go over its widgets as well.
    void play(Step step) {
        switch (step) {
            case HOME: {
                Game& g = start();
                h().seconds(1.0);
                h().dump();
                poke(WINDOW_HOME);
                auto* home = g.form<HomeForm>(WINDOW_HOME);
                // Without a start sign there is nothing to tap, and the wait for the selection
                // scene simply follows.
                if (auto sign = home ? home->startSignCentre() : std::nullopt) h().tap(*sign);
                g.until(SCENE_SELECT, 400);
                h().dump();
                break;
            }
            case SELECT: {
                Game& g = start();
                Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
                g.until(SCENE_SELECT);
                h().seconds(0.5);
                h().dump();
                for (const char* b : {"Button_right", "Button_left"}) {
                    tapNamed(b);
                    h().seconds(0.5);
                    h().dump();
                }
                h().drag(eng::Vec2(150, 500), eng::Vec2(500, 500), 0.3);
                h().seconds(0.6);
                tapNamed("Image_current");
                g.until(SCENE_MODE_SELECT, 120);
                h().dump();
                break;
            }
            case UNLOCK: {
                Game& g = start();
                // The saved values and the flag are set after the boot and before the change to
                // the selection scene, which opens the unlock form on the strength of them.
                SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
                SaveManage::getInstance()->setIntSave(SEL_ROLE, 1);
                EntityMgr::getInstance()->player->newRoleUnlocked = true;
                Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
                g.until(SCENE_SELECT);
                h().seconds(0.5);
                h().dump();
                poke(WINDOW_UNLOCK_ROLE);
                h().seconds(1.0);
                h().dump();
                break;
            }
            case WHEEL: {
                Game& g = start();
                Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
                g.until(SCENE_MODE_SELECT);
                h().seconds(1.0);
                h().dump();
                tapNamed("Button_start");
                // Gives the wheel time to come to rest before Button_next is tapped.
                h().seconds(7.5);
                h().dump();
                tapNamed("Button_next");
                g.until(SCENE_GAME, 60);
                h().dump();
                break;
            }
            case GAME0: case GAME1: case GAME2: case GAME3: case GAME4: case GAME5: {
                Game& g = start();
                // The mode is the distance from GAME0: GAME3 is 7 and GAME0 is 4 in the enum,
                // which gives mode 3.
                GameForm* game = toGame(g, step - GAME0);
                tapNamed("Image_light_off");
                h().seconds(2.0);
                h().dump();
                // Plays two pages of tools, and stops earlier if the game form has closed or been
                // replaced, since game would then be a stale pointer.
                for (int page = 0; game && page < 2 && formOf(WINDOW_GAME) == game; ++page) {
                    playTools(game->tools());
                    // playTools may have returned early because a tool opened the inner view. It
                    // is closed through its own handler, so that the page is turned on the bench
                    // and not beneath another form.
                    if (auto* inside = g.form<InsideForm>(WINDOW_INSIDE))
                        inside->onReturnButtonClicked(inside->getBackButton(), TouchType::ENDED);
                    if (formOf(WINDOW_YA_SELECT)) tapNamed("Button_close");
                    h().seconds(0.8);
                    turnPage(game);
                    h().seconds(1.5);
                    h().dump();
                }
                // The side menu is the same code in all modes, so one step plays it, and
                // UI_Menu.json lists GAME0 alone.
                if (step == GAME0) {
                    // Button_open comes twice because Button_close ends the first visit, and
                    // Button_home is tapped with the menu open again.
                    for (const char* b : {"Button_open", "Button_music", "Button_music_off", "Button_more",
                                          "Button_close", "Button_open", "Button_home"}) {
                        tapNamed(b);
                        h().seconds(0.8);
                        h().dump();
                    }
                    tapNamed("Button_no");
                    h().seconds(0.8);
                    tapNamed("Button_next");
                    h().seconds(1.5);
                    h().dump();
                }
                break;
            }
            case INSIDE: {
                Game& g = start();
                GameForm* game = toGame(g, 0);
                tapNamed("Image_light_off");
                h().seconds(1.0);
                // Opens the inner view directly, without first working through the bench to reach
                // it.
                if (game) game->openInsideForm(nullptr);
                h().seconds(1.0);
                h().dump();
                if (auto* inside = g.form<InsideForm>(WINDOW_INSIDE)) {
                    if (inside->getLens()) h().drag(centre(inside->getLens()), eng::Vec2(320, 600), 0.5);
                    h().dump();
                    playTools(inside->tools());
                    h().seconds(1.0);
                    h().dump();
                    clearInside(inside);
                }
                tapNamed("Button_back");
                h().seconds(1.0);
                h().dump();
                break;
            }
            case PICKERS: {
                Game& g = start();
                GameForm* game = toGame(g, 0);
                // The first two pickers open from buttons of the game form; the third is made by
                // the factory and put into the scene by hand.
                for (int which = 0; game && which < 3; ++which) {
                    if (which == 0) tapNode(game->getYanseButton());
                    if (which == 1) tapNode(game->getTuanButton());
                    if (which == 2)
                        if (Form* ya = UIFactory::getInstance()->showYaSelectForm(3)) addToScene(ya);
                    h().seconds(0.8);
                    h().dump();
                    // Just one of the three is expected to be open at a time; poke() returns at
                    // once for an id without a form.
                    for (WINDOW_ID id : {WINDOW_YANSE_SELECT, WINDOW_TUAN_SELECT, WINDOW_YA_SELECT}) poke(id);
                    h().drag(eng::Vec2(320, 420), eng::Vec2(320, 620), 0.3);
                    tapNamed("Button_close");
                    h().seconds(0.8);
                    h().dump();
                }
                break;
            }
            case DRAW: {
                Game& g = start();
                GameForm* game = toGame(g, 0);
                // The drawing form comes after the treatment pages, so pages are turned until it
                // appears, four times at most.
                for (int i = 0; i < 4 && !formOf(WINDOW_DRAW); ++i) {
                    turnPage(game);
                    h().seconds(1.5);
                }
                auto* draw = g.form<DrawForm>(WINDOW_DRAW);
                h().dump();
                // The state has been written by now; with no drawing form the rest of the step has
                // nothing to act on.
                if (!draw) break;
                tapNode(draw->drawButton());
                h().seconds(0.8);
                for (eng::ui::Button* b : {draw->brushesButton(), draw->pictureButton()}) {
                    tapNode(b);
                    h().seconds(0.8);
                    h().dump();
                    for (WINDOW_ID id : {WINDOW_BRUSH, WINDOW_PICTURE}) poke(id);
                    tapNamed("Button_close");
                    h().seconds(0.8);
                }
                // Draws a stroke first, so that the eraser and undo buttons have something to work
                // on.
                h().drag(eng::Vec2(250, 600), eng::Vec2(400, 700), 0.4);
                tapNode(draw->eraserButton());
                tapNode(draw->undoButton());
                tapNode(draw->returnButton());
                h().seconds(0.5);
                h().dump();
                tapNode(draw->adornButton());
                h().seconds(0.8);
                h().dump();
                poke(WINDOW_ADORN);
                tapNamed("Button_close");
                h().seconds(0.8);
                h().dump();
                break;
            }
            case PHOTO: {
                Game& g = start();
                GameForm* game = toGame(g, 0);
                // The photo form is built from the game form, so without a game form it is not
                // asked for.
                if (Form* photo = game ? UIFactory::getInstance()->showPhotoForm(game) : nullptr)
                    addToScene(photo);
                h().seconds(0.8);
                h().dump();
                // Button_yes belongs to the message box, which is why UI_MessageBox.json lists
                // this step as well.
                for (const char* b : {"Button_photo", "Button_yes", "Button_email", "Button_close"}) {
                    tapNamed(b);
                    h().seconds(0.8);
                    h().dump();
                }
                break;
            }
            case WELL_DONE: {
                Game& g = start();
                toGame(g, 0);
                // The z order of 100 places the card above the game's own nodes.
                if (Form* done = UIFactory::getInstance()->showWellDoneForm()) addToScene(done, 100);
                h().seconds(1.5);
                h().dump();
                if (auto* done = g.form<WellDoneForm>(WINDOW_WELL_DONE)) tapNode(done->resetButton());
                h().seconds(1.5);
                h().dump();
                break;
            }
            case DIALOGS: {
                Game& g = start();
                toGame(g, 0);
                // The leave question is declined first, then a message box is shown by text id and
                // confirmed, and at last the question is asked again and accepted, so the step
                // ends by leaving the game.
                h().backKey();
                h().seconds(0.6);
                h().dump();
                tapNamed("Button_no");
                h().seconds(0.8);
                h().dump();
                showMessageBoxID("Item1");
                h().seconds(0.6);
                h().dump();
                tapNamed("Button_yes");
                h().seconds(0.8);
                h().backKey();
                h().seconds(0.6);
                tapNamed("Button_yes");
                h().seconds(1.0);
                h().dump();
                break;
            }
            case NATIVE_AD: {
                // The host has to report a loaded native ad for this layout to be used; the other
                // steps start without such an answer. toGame() is not used here because it lets a
                // second pass before the first state could be written.
                Game& g = start({{"isNativeLoaded", true}});
                EntityMgr::getInstance()->player->curModeId = 0;
                Chomper::getInstance()->onStatusChanged(SCENE_GAME);
                g.until(SCENE_GAME, 120);
                h().dump();
                h().seconds(5.5);
                h().dump();
                break;
            }
            case STEP_COUNT: break;
        }
    }

    // After a step the player can still go home: by the inner view's or the wheel's back button, the
    // well-done card's buttons, the leave question or the back key, whichever the screen offers.
    // False when that does not get there.
    bool leavesForHome() {
        // Six attempts, one action each. Screens can lie on top of each other, so a single press
        // is often not enough.
        for (int i = 0; i < 6 && run_.scene() != SCENE_HOME && !h().ended(); ++i) {
            auto* done = run_.form<WellDoneForm>(WINDOW_WELL_DONE);
            auto* inside = run_.form<InsideForm>(WINDOW_INSIDE);
            if (inside && shown(inside->getBackButton())) {
                tapNode(inside->getBackButton());
            } else if (run_.scene() == SCENE_MODE_SELECT) {
                tapNamed("Button_back");  // the wheel has no back rule, only its own button
            } else if (done && (shown(done->resetButton()) || shown(done->nextButton()))) {
                // Either button leads on from the card, so one of them missing still leaves a way
                // out.
                tapNode(shown(done->resetButton()) ? done->resetButton() : done->nextButton());
            } else if (!formOf(WINDOW_MESSAGE_BOX) || !tapNamed("Button_yes")) {
                // Reached when no message box is open or its yes button cannot be tapped. From the
                // game scene the first round brings up the leave question this way, and the next
                // round answers it.
                h().backKey();
            }
            h().seconds(1.0);
            run_.until(run_.scene(), 120);
        }
        return run_.scene() == SCENE_HOME;
    }

    // Lines of the trace's log events that contain needle.
    size_t logged(const std::string& needle) const {
        // Counts lines, not occurrences: a line with the needle twice adds one. The trace holds
        // JSON text, so a quote inside a message must be searched for as a backslash followed by a
        // quote.
        size_t n = 0;
        for (const auto& l : run_.harness->traceOf("log")) n += l.find(needle) != std::string::npos;
        return n;
    }

    // The way home is there, except where the gap takes it away and the screen has no back rule: the
    // wheel without its buttons, the leave question without its yes.
    void settle(const std::string& file, const std::string& name) {
        // An empty name stands for the run with the broken "children", in which the message box
        // loses its yes button along with everything else.
        if (leavesForHome()) return;
        const bool stuckAllowed = (file == "UI_Mode_Select.json" && run_.scene() == SCENE_MODE_SELECT) ||
                                  (file == "UI_MessageBox.json" && (name.empty() || name == "Button_yes"));
        if (stuckAllowed) return;
        // The open forms go into the failure message, since the scene alone does not show which
        // form blocked the way.
        std::string forms;
        for (const std::string& f : UIManager::getInstance()->formNames()) forms += " " + f;
        ADD_FAILURE() << "cannot go home from scene " << run_.scene() << ", forms:" << forms;
    }

    // Folder from which the layouts under test are read, with a trailing slash. It is set once the
    // names have been recorded.
    std::string front_;
};

// Works in three passes: record the lookups on the shipped files, play again with one name missing
// at a time, and play all steps with the root's "children" broken.
TEST_P(LayoutGaps, EachLookedUpNameMissingAndChildrenNotAnArray) {
    const LayoutCase& layout = GetParam();
    const std::string original = readText(testsupport::assetDir() + "/UI/" + layout.file);
    ASSERT_FALSE(original.empty()) << layout.file;

    // What the screens look up in this layout, step by step, on the shipped files.
    std::map<std::string, std::set<Step>> names;
    // Captured by reference in the observer, so it has to be set before each play() for the
    // lookups to be filed under the right step.
    Step recording = STEP_COUNT;
    gui::setLookupObserver([&](const std::string& file, const std::string& name, bool) {
        if (file != layout.file) return;
        names[name].insert(recording);
    });
    for (Step s : layout.steps) {
        recording = s;
        play(s);
        // The shipped files must give no missing widget at all; otherwise the lines expected in
        // the damaged runs would prove nothing.
        EXPECT_EQ(logged("no widget"), 0u) << kStepNames[s];
    }
    // Switched off before the damaged runs, which would otherwise add names and steps to the map
    // while the loop below walks through it.
    gui::setLookupObserver({});
    ASSERT_FALSE(names.empty()) << "no step looks anything up in " << layout.file;

    const std::filesystem::path dir = data_ / "front";
    front_ = dir.string() + "/";
    // Truncates and rewrites the same file, so one damaged version of this layout exists at a
    // time.
    auto write = [&](const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / layout.file, std::ios::binary | std::ios::trunc) << text;
    };

    for (const auto& [name, lookedUpIn] : names) {
        // Starts from the original text each time, so exactly one name is missing in a run.
        write(damaged(original, name));
        // A name every step looks up is looked up by the same code in each: the first step shows it.
        std::set<Step> steps = lookedUpIn;
        // For UI_Ya.json a name looked up in GAME0 and GAME4 is played in GAME0 alone, while one
        // that just GAME4 looks up is played there. The set is sorted by enum value and not by the
        // order in kLayouts, so for UI_MessageBox.json the shared names are played in PHOTO.
        if (steps.size() == layout.steps.size() && steps.size() > 1) steps = {*steps.begin()};
        for (Step s : steps) {
            SCOPED_TRACE(std::string(layout.file) + " without \"" + name + "\", " + kStepNames[s]);
            play(s);
            // The line naming the layout file and the widget.
            EXPECT_GE(logged("no widget \\\"" + name + "\\\" in " + layout.file), 1u);
            settle(layout.file, name);
        }
    }

    // The widgets below the root are gone at once here, so each listed step is played and none
    // stands in for the others.
    write(damaged(original, ""));
    for (Step s : layout.steps) {
        SCOPED_TRACE(std::string(layout.file) + " with children that are not an array, " + kStepNames[s]);
        play(s);
        EXPECT_GE(logged(std::string(layout.file) + ": /children: expected an array of widgets"), 1u);
        settle(layout.file, "");
    }
    std::string list;
    // Prints the recorded names, so the output shows what was actually covered for this layout.
    for (const auto& entry : names) list += " " + entry.first;
    std::printf("%s: %zu names:%s\n", layout.file, names.size(), list.c_str());
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutGaps, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // The 8 is the 3 characters of "UI_" plus the 5 of ".json", so the 12
                             // characters of "UI_Home.json" leave 4. The dot has to go because
                             // googletest accepts just letters, digits and underscores in these
                             // names.
                             std::string n = info.param.file;
                             return n.substr(3, n.size() - 8);  // "UI_Home.json" -> "Home"
                         });

}  // namespace
