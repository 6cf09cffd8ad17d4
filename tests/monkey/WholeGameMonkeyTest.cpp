// A seeded monkey over the whole game: random touches, drags, holds, back keys and shakes on every
// screen, from the home screen through the game screen with its tools, the inner tooth view and the
// pickers to the drawing, photo and well-done screens. Touches lean towards the live widgets of the
// top-most screen and, on the treatment screens, carry tools onto targets and hold them there; now and
// then the monkey moves on to the next screen as a child would, so every screen gets its share.
//
// After every frame the window registry must hold exactly the forms in the scenes. At every scene
// change, once the old scene is gone, no form, armature or skeleton may outlive it and the textures
// not held by the cache must come back to what that scene held the first time. No error line may
// appear that a walk through the same screens on purpose does not give, and the run must end in a
// known scene. A failure names the seed and the event; MOLAROO_MONKEY_SEED=N reruns one seed,
// MOLAROO_MONKEY_EVENTS=N changes the length and MOLAROO_MONKEY_TRACE=1 prints the last trace lines.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "App/Chomper.h"
#include "Entity/Item.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "eng/Armature.h"
#include "eng/Skeleton.h"
#include "eng/Texture2D.h"
#include "eng/TextureCache.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "support/ModeTable.h"
#include "support/Monkey.h"
#include "support/Treatment.h"

namespace {

using testsupport::Game;
using testsupport::errorSet;
using testsupport::startSign;
using testsupport::tipOffset;
using testsupport::centre;
using testsupport::shown;
using testsupport::walk;
using TouchType = eng::ui::Widget::TouchEventType;

// What the monkey counts its events by: the top-most screen open.
enum Screen { S_LOGO, S_HOME, S_SELECT, S_UNLOCK, S_WHEEL, S_GAME, S_INSIDE, S_PICKER, S_DRAW, S_PHOTO, S_DONE, S_DIALOG, S_COUNT };
const char* const kScreenNames[S_COUNT] = {"loading",    "home",    "selection", "unlock", "wheel",   "game screen",
                                           "inner view", "pickers", "drawing",   "photo",  "well done", "dialogs"};

Form* formOf(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }

// The top-most screen and its form.
std::pair<Screen, Form*> topScreen() {
    static const std::pair<WINDOW_ID, Screen> order[] = {
        {WINDOW_GATE, S_DIALOG},        {WINDOW_PARENTS, S_DIALOG},
        {WINDOW_MESSAGE_BOX, S_DIALOG}, {WINDOW_WELL_DONE, S_DONE},   {WINDOW_PHOTO, S_PHOTO},
        {WINDOW_YA_SELECT, S_PICKER},   {WINDOW_YANSE_SELECT, S_PICKER}, {WINDOW_TUAN_SELECT, S_PICKER},
        {WINDOW_ADORN, S_PICKER},       {WINDOW_BRUSH, S_PICKER},     {WINDOW_PICTURE, S_PICKER},
        {WINDOW_INSIDE, S_INSIDE},      {WINDOW_DRAW, S_DRAW},        {WINDOW_GAME, S_GAME},
        {WINDOW_UNLOCK_ROLE, S_UNLOCK}, {WINDOW_MODE_SELECT, S_WHEEL}, {WINDOW_SELECT, S_SELECT},
        {WINDOW_HOME, S_HOME},          {WINDOW_LOGO, S_LOGO},
    };
    for (const auto& [id, screen] : order)
        if (Form* f = formOf(id)) return {screen, f};
    return {S_LOGO, nullptr};
}

template <class T>
int countIn(eng::Node* root) {
    int n = 0;
    walk(root, [&](eng::Node* node) { n += dynamic_cast<T*>(node) != nullptr; });
    return n;
}

struct LiveWidget {
    eng::Vec2 at;
    bool leaves;  // a button that leaves the screen (back, home)
};

// The widgets under root that take touches now, with their centres.
std::vector<LiveWidget> liveWidgets(eng::Node* root) {
    std::vector<LiveWidget> out;
    for (eng::ui::Widget* w : testsupport::touchableWidgets(root))
        out.push_back({centre(w), w->getName() == "Button_back" || w->getName() == "Button_home"});
    return out;
}

// The treatment screen on top, if it is one: its tools and the targets shown on it.
struct ToolBench {
    ItemWidget* items = nullptr;
    std::vector<MonsterWidget*> targets;
    eng::Node* mouth = nullptr;
};

ToolBench benchOf(Screen screen, Form* top) {
    ToolBench b;
    if (screen == S_GAME) {
        auto* game = static_cast<GameForm*>(top);
        b.items = game->tools();
        b.mouth = game->getMouth();
    } else if (screen == S_INSIDE) {
        b.items = static_cast<InsideForm*>(top)->tools();
    } else {
        return b;
    }
    walk(top, [&](eng::Node* node) {
        if (auto* m = dynamic_cast<MonsterWidget*>(node); m && m->getRecord() && m->isVisibleInTree()) b.targets.push_back(m);
    });
    return b;
}

OrbJniDesktop::Answers hostFor(uint64_t seed) { return testsupport::monkeyHost(seed, true); }

// What one scene left behind once it was gone.
struct Residue {
    int forms, armatures, skeletons, looseTextures, cachedTextures;
};

Residue residueNow() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const int cached = int(eng::TextureCache::getInstance()->getTextureCount());
    return {Form::liveCount(), eng::Armature::liveCount() - countIn<eng::Armature>(scene),
            eng::Skeleton::liveCount() - countIn<eng::Skeleton>(scene), eng::Texture2D::liveCount() - cached, cached};
}

class WholeGameMonkey : public testsupport::FrontTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    runner::Harness& h() { return run_.h(); }
    bool tapNamed(const char* name) { return testsupport::tapNamed(h(), name); }
    void tapNode(eng::Node* n) { testsupport::tapNode(h(), n); }
    // The game screen's forward handler, as the page's clearing would allow it.
    static void turnPage(GameForm* game) {
        if (game && game->getForwardButton()) game->onNextButtonClicked(game->getForwardButton(), TouchType::ENDED);
    }
    // Carries a tool onto a point and holds it there for `hold` frames.
    void carry(ItemWidget& tool, eng::Vec2 goal, int hold) {
        const eng::Vec2 grab = centre(tool.getPicture());
        const eng::Vec2 to = goal - tipOffset(tool);
        h().down(grab);
        for (int i = 1; i <= 6; ++i) h().move(grab + (to - grab) * (float(i) / 6.0f));
        for (int f = 0; f < hold; ++f) h().move(to + eng::Vec2(float(f % 2), 0));
        h().up(to);
    }

    // Every screen walked through on purpose: the error lines it gives are the ones the monkey may
    // give too.
    std::set<std::string> tour(uint64_t seed) {
        Game& g = boot(seed, hostFor(seed), "", [] { return false; });
        EXPECT_TRUE(g.until(SCENE_HOME));
        h().seconds(1.0);
        for (const char* b : {"Button_share", "Button_rate", "Button_parents", "Button_music_on", "Button_music_off"}) {
            tapNamed(b);
            h().seconds(0.4);
        }
        h().backKey();
        h().seconds(0.4);
        if (auto p = startSign()) h().tap(*p);
        g.until(SCENE_SELECT, 600);
        h().seconds(0.5);
        tapNamed("Button_right");
        h().seconds(0.4);
        tapNamed("Button_left");
        h().seconds(0.4);
        SaveManage::getInstance()->setBoolSave(IS_GIRL_LOCK, false);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, 1);
        EntityMgr::getInstance()->player->newRoleUnlocked = true;
        Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
        g.until(SCENE_SELECT);
        h().seconds(0.5);
        tapNamed("Image_UnlockBack");
        h().seconds(1.0);
        tapNamed("Image_current");
        g.until(SCENE_MODE_SELECT, 200);
        h().seconds(1.0);
        tapNamed("Button_start");
        h().seconds(7.5);
        tapNamed("Button_next");
        g.until(SCENE_GAME, 60);
        for (int mode : testsupport::modeIds()) {
            EntityMgr::getInstance()->player->curModeId = mode;
            Chomper::getInstance()->onStatusChanged(SCENE_GAME);
            g.until(SCENE_GAME, 60);
            h().seconds(1.0);
            tapNamed("Image_light_off");
            h().seconds(3.0);
            auto* game = g.form<GameForm>(WINDOW_GAME);
            for (int page = 0; game && page < 3; ++page) {
                for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
                    ItemWidget& tool = game->tools()[t];
                    if (!tool.isBound() || !shown(tool.getPicture())) continue;
                    const auto& targets = tool.getTargets();
                    const eng::Vec2 goal = !targets.empty() && targets.front()->getParent()
                                               ? centre(targets.front())
                                               : (game->getMouth() ? centre(game->getMouth()) : eng::Vec2(320, 500));
                    carry(tool, goal, 60);
                    h().seconds(0.8);
                    if (formOf(WINDOW_INSIDE) || formOf(WINDOW_YA_SELECT)) break;
                }
                // Whatever opened on top (the inner view, the tooth picker) is played a little and closed.
                if (auto* inside = g.form<InsideForm>(WINDOW_INSIDE)) {
                    h().drag(centre(inside->getLens()), eng::Vec2(320, 600), 0.5);
                    inside->onReturnButtonClicked(inside->getBackButton(), TouchType::ENDED);
                    h().seconds(0.6);
                }
                if (formOf(WINDOW_YA_SELECT)) {
                    tapNamed("Button_close");
                    h().seconds(0.8);
                }
                if (page == 1 && !formOf(WINDOW_INSIDE)) game->openInsideForm(nullptr), h().seconds(1.0);
                if (auto* inside = g.form<InsideForm>(WINDOW_INSIDE)) {
                    inside->onReturnButtonClicked(inside->getBackButton(), TouchType::ENDED);
                    h().seconds(0.6);
                }
                if (page == 2) {
                    for (eng::ui::Button* b : {game->getYanseButton(), game->getTuanButton()}) {
                        tapNode(b);
                        h().seconds(0.8);
                        tapNamed("Button_close");
                        h().seconds(0.8);
                    }
                    if (mode == 0) {
                        if (Form* ya = UIFactory::getInstance()->showYaSelectForm(3)) Chomper::getInstance()->curScene->addChild(ya);
                        h().seconds(0.8);
                        tapNamed("Button_close");
                        h().seconds(0.8);
                    }
                }
                turnPage(game);
                h().seconds(1.5);
            }
            // The drawing screen: its pickers, a stroke, the photo, well done.
            if (auto* draw = g.form<DrawForm>(WINDOW_DRAW)) {
                tapNode(draw->drawButton());
                h().seconds(0.8);
                for (eng::ui::Button* b : {draw->brushesButton(), draw->pictureButton()}) {
                    tapNode(b);
                    h().seconds(0.8);
                    tapNamed("Button_close");
                    h().seconds(0.8);
                }
                h().drag(eng::Vec2(250, 600), eng::Vec2(400, 700), 0.4);
                tapNode(draw->eraserButton());
                tapNode(draw->undoButton());
                tapNode(draw->returnButton());
                h().seconds(0.5);
                tapNode(draw->adornButton());
                h().seconds(0.8);
                tapNamed("Button_close");
                h().seconds(0.8);
                tapNode(draw->cameraButton());
                h().seconds(1.5);
                for (const char* b : {"Button_photo", "Button_email"}) {
                    tapNamed(b);
                    h().seconds(0.5);
                    if (formOf(WINDOW_MESSAGE_BOX)) tapNamed("Button_yes"), h().seconds(0.5);
                }
                tapNamed("Button_close");
                h().seconds(1.0);
            }
            for (const char* b : {"Button_open", "Button_camera"}) {
                tapNamed(b);
                h().seconds(1.0);
            }
            tapNamed("Button_close");
            h().seconds(1.0);
            tapNamed("Button_open");
            h().seconds(1.0);
            tapNamed("Button_next");
            h().seconds(1.5);
            if (auto* done = g.form<WellDoneForm>(WINDOW_WELL_DONE)) {
                tapNode(mode % 2 ? done->nextButton() : done->resetButton());
                h().seconds(1.0);
            }
        }
        h().backKey();
        h().seconds(0.8);
        tapNamed("Button_yes");
        h().seconds(1.0);
        return testsupport::endTour(g);
    }
};

TEST_P(WholeGameMonkey, RandomPlayOverEveryScreenKeepsTheGameSound) {
    const std::optional<uint64_t> given = testsupport::monkeySeed(GetParam(), 1);
    if (!given) GTEST_SKIP() << "one seed given: the first entry runs it";
    const uint64_t seed = *given;
    const int events = testsupport::monkeyEvents(20000);
    std::printf("whole-game monkey seed %" PRIu64 ", %d events (MOLAROO_MONKEY_SEED=%" PRIu64 " reruns it)\n", seed,
                events, seed);
    std::fflush(stdout);

    const auto tourStart = std::chrono::steady_clock::now();
    const std::set<std::string> allowed = tour(seed);
    std::printf("tour: %.1f s, %zu error line(s)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - tourStart).count(), allowed.size());
    clearData();

    Game& g = boot(seed, hostFor(seed), "", [] { return false; });
    testsupport::Monkey m(g, seed, 7);
    auto uniform = [&](float lo, float hi) { return m.uniform(lo, hi); };
    auto below = [&](size_t n) { return m.below(n); };
    auto anyMode = [&] {
        const std::vector<int> ids = testsupport::modeIds();
        return ids.empty() ? 0 : ids[below(ids.size())];
    };
    auto chance = [&](double p) { return m.chance(p); };
    auto anywhere = [&] { return m.anywhere(); };
    auto jitter = [&](eng::Vec2 p) { return m.jitter(p, 15); };
    int& e = m.event;
    auto fail = [&](const std::string& what) { m.fail(what); };

    // The residue check: at each scene change, once the old scene has gone and the release frame
    // has run, what it left behind.
    std::map<std::string, Residue> firstVisit;
    eng::Scene* settled = nullptr;
    int settleIn = -1;
    auto check = [&]() {
        if (m.failed()) return;
        if (std::string mismatch = testsupport::registryMismatch(); !mismatch.empty()) return fail(mismatch);
        auto* director = eng::Director::getInstance();
        eng::Scene* running = director->getRunningScene();
        if (running != settled && !director->getNextScene()) {
            settled = running;
            settleIn = 2;
        }
        if (settleIn >= 0 && settleIn-- == 0 && running == Chomper::getInstance()->curScene) {
            const Residue r = residueNow();
            int registered = 0;
            for (int id = 0; id < WINDOW_COUNT; ++id) registered += formOf(static_cast<WINDOW_ID>(id)) != nullptr;
            if (r.forms != registered)
                return fail(std::to_string(r.forms - registered) + " form(s) alive outside the scene " +
                            std::to_string(g.scene()));
            if (r.armatures != 0) return fail(std::to_string(r.armatures) + " armature(s) outlived their scene");
            if (r.skeletons != 0) return fail(std::to_string(r.skeletons) + " skeleton(s) outlived their scene");
            // What a scene holds depends on its forms and, on the game scene, on the mode.
            std::string key = "scene " + std::to_string(g.scene());
            if (g.scene() == SCENE_GAME) key += " mode " + std::to_string(EntityMgr::getInstance()->player->curModeId);
            key += " with";
            for (int id = 0; id < WINDOW_COUNT; ++id)
                if (Form* f = formOf(static_cast<WINDOW_ID>(id))) key += " " + f->getFormName();
            auto [first, inserted] = firstVisit.try_emplace(key, r);
            if (!inserted && r.looseTextures > first->second.looseTextures)
                return fail(std::to_string(r.looseTextures - first->second.looseTextures) +
                            " texture(s) outside the cache more than on the first visit of " + key);
        }
    };
    m.check = check;

    std::array<long, S_COUNT> perScreen{};
    std::array<int, S_COUNT> visits{};
    Screen lastScreen = S_COUNT;
    // Progress through a treatment: the deepest step reached in this round (the loading screen 0 to
    // the well-done screen 8, a tray page counting as a step) and the events since. When the monkey
    // has spent its time there, or has fallen back (a back key), it moves onward. Popups over a
    // screen (the inner view, pickers, photo, dialogs, the unlock card) have their own time.
    int deepest = -1, sinceDeepest = 0, stayFor = 0;
    int onPopup = 0, popupStay = 0;
    int behind = 0, behindStay = 0;  // events on a screen before the deepest step, and how many it gets
    // Events a step gets before moving on: short on the front screens (their own monkey covers them,
    // and every scene change loads sheets), long on the treatment.
    auto stayOn = [&](Screen s) {
        switch (s) {
            case S_LOGO: case S_HOME: case S_SELECT: case S_WHEEL: return int(below(40)) + 10;
            case S_GAME: return int(below(500)) + 120;
            case S_DRAW: return int(below(600)) + 200;
            case S_DIALOG: return int(below(10)) + 2;
            case S_INSIDE: return int(below(160)) + 40;
            case S_PICKER: case S_PHOTO: return int(below(150)) + 30;
            default: return int(below(400)) + 80;
        }
    };
    auto depthOf = [](Screen s, Form* top) {
        switch (s) {
            case S_LOGO: return 0;
            case S_HOME: return 1;
            case S_SELECT: return 2;
            case S_WHEEL: return 3;
            case S_GAME: return 4 + static_cast<GameForm*>(top)->getPropPage();
            case S_DRAW: return 7;
            case S_DONE: return 8;
            default: return -1;
        }
    };

    // Moves on from the top screen the way a child finishing it would.
    auto steer = [&](Screen screen, Form* top) {
        switch (screen) {
            case S_LOGO: h().frames(30); break;
            case S_HOME:
                if (auto p = startSign(); p && chance(0.5)) h().tap(*p);
                else Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
                break;
            case S_SELECT:
                if (chance(0.5)) tapNamed("Image_current");
                else Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
                break;
            case S_UNLOCK: tapNamed("Image_UnlockBack"); break;
            case S_WHEEL:
                EntityMgr::getInstance()->player->curModeId = anyMode();
                Chomper::getInstance()->onStatusChanged(SCENE_GAME);
                break;
            case S_GAME: {
                auto* game = static_cast<GameForm*>(top);
                const double c = uniform(0, 1);
                if (game->getPropPage() == 1 && c < 0.2) game->openInsideForm(nullptr);
                else if (game->getPropPage() == 2 && c < 0.15) tapNode(chance(0.5) ? game->getYanseButton() : game->getTuanButton());
                else if (game->getPropPage() == 0 && c < 0.1) {
                    if (Form* ya = UIFactory::getInstance()->showYaSelectForm(int(below(16)) + 1))
                        Chomper::getInstance()->curScene->addChild(ya);
                } else if (game->getPropPage() == 0 && c < 0.2 && game->getMenu()) {
                    game->getMenu()->onNextButtonClicked(nullptr, TouchType::ENDED);
                } else {
                    turnPage(game);
                }
                break;
            }
            case S_INSIDE: {
                auto* inside = static_cast<InsideForm*>(top);
                inside->onReturnButtonClicked(inside->getBackButton(), TouchType::ENDED);
                break;
            }
            case S_PICKER:
            case S_PHOTO:
                if (!tapNamed("Button_close")) h().backKey();
                break;
            case S_DRAW: {
                auto* draw = static_cast<DrawForm*>(top);
                const double c = uniform(0, 1);
                if (c < 0.3) tapNode(chance(0.5) ? draw->brushesButton() : draw->pictureButton());
                else if (c < 0.45) tapNode(draw->adornButton());
                else if (c < 0.75) draw->onCameraButtonClicked(draw->cameraButton(), TouchType::ENDED);
                else if (draw->menu()) draw->menu()->onNextButtonClicked(nullptr, TouchType::ENDED);
                break;
            }
            case S_DONE: {
                auto* done = static_cast<WellDoneForm*>(top);
                tapNode(chance(0.7) ? done->nextButton() : done->resetButton());
                break;
            }
            case S_DIALOG: tapNamed(chance(0.15) ? "Button_yes" : "Button_no"); break;
            default: break;
        }
    };

    for (e = 0; e < events && !m.failed() && !h().ended(); ++e) {
        if (eng::Director::getInstance()->getNextScene()) {
            // A scene change is due: the forms on record are the leaving ones. One frame.
            h().frames(1);
            check();
            continue;
        }
        const auto [screen, top] = topScreen();
        const int depth = depthOf(screen, top);
        if (screen != lastScreen) {
            if (lastScreen == S_DONE && depth >= 0) deepest = -1;  // a new round
            if (depth < 0) onPopup = 0, popupStay = stayOn(screen);
            behind = 0, behindStay = int(below(12)) + 3;
            lastScreen = screen;
            ++visits[screen];
        }
        if (depth > deepest) deepest = depth, sinceDeepest = 0, stayFor = stayOn(screen);
        ++perScreen[screen];
        bool moveOn = false;
        if (depth < 0) moveOn = ++onPopup > popupStay;
        else if (depth < deepest) moveOn = ++behind > behindStay;
        else moveOn = ++sinceDeepest > stayFor;
        if (moveOn) {
            if (depth >= 1 && depth < 4 && deepest >= 4 && chance(0.9)) {
                // Sent back to the front screens from a treatment: straight back to it.
                EntityMgr::getInstance()->player->curModeId = anyMode();
                Chomper::getInstance()->onStatusChanged(SCENE_GAME);
            } else {
                steer(screen, top);
            }
            check();
            // Let the step happen (a scene change, a popup's opening or closing motion).
            for (int f = 0; f < 60 && !m.failed() && topScreen() == std::make_pair(screen, top); ++f) {
                h().frames(1);
                check();
            }
            // A few events for the step to take effect before the next one.
            if (depth < 0) onPopup = popupStay - 10;
            else if (depth < deepest) behind = behindStay - 10;
            else sinceDeepest = stayFor - 10;
            continue;
        }
        const std::vector<LiveWidget> widgets = liveWidgets(top);
        // The way back is one button among few, often the only one while a screen is busy: pressed
        // as often as the others it would keep the monkey on the front screens. It gets a tenth.
        std::vector<eng::Vec2> staying, leaving;
        for (const LiveWidget& w : widgets) (w.leaves ? leaving : staying).push_back(w.at);
        auto target = [&]() -> eng::Vec2 {
            if (screen == S_HOME && chance(0.05))
                if (auto s = startSign()) return *s;
            if (chance(0.15)) return anywhere();
            if (!leaving.empty() && (staying.empty() || chance(0.1))) {
                if (staying.empty() && chance(0.7)) return anywhere();
                return jitter(leaving[below(leaving.size())]);
            }
            if (!staying.empty()) return jitter(staying[below(staying.size())]);
            return anywhere();
        };
        const ToolBench bench = benchOf(screen, top);
        const double kind = uniform(0, 1);
        if (bench.items && kind < 0.25) {
            // A tool carried onto a target (or somewhere on the mouth) and held there.
            std::vector<ItemWidget*> tools;
            for (int t = 0; t < ITEM_TYPE_COUNT; ++t)
                if (bench.items[t].isBound() && shown(bench.items[t].getPicture())) tools.push_back(&bench.items[t]);
            if (tools.empty()) continue;
            ItemWidget& tool = *tools[below(tools.size())];
            eng::Vec2 goal = anywhere();
            if (!tool.getTargets().empty() && chance(0.7)) {
                MonsterWidget* m = tool.getTargets()[below(tool.getTargets().size())];
                if (m->getParent()) goal = centre(m);
            } else if (!bench.targets.empty() && chance(0.6)) {
                goal = centre(bench.targets[below(bench.targets.size())]);
            } else if (bench.mouth) {
                goal = jitter(centre(bench.mouth));
            }
            // Only points are kept from here on: the screen may go while the finger moves.
            const eng::Vec2 grab = centre(tool.getPicture());
            const eng::Vec2 to = goal - tipOffset(tool);
            h().down(grab);
            check();
            for (int i = 1; i <= 2 && !m.failed(); ++i) {
                h().move(grab + (to - grab) * (float(i) / 2.0f));
                check();
            }
            const int hold = int(below(7)) + 2;
            for (int f = 0; f < hold && !m.failed(); ++f) {
                h().move(to + eng::Vec2(float(f % 2), 0));
                check();
            }
            h().up(to);
            check();
        } else if (kind < 0.55) {
            m.tap(kind < 0.50 ? target() : anywhere());
        } else if (kind < 0.72) {
            const eng::Vec2 a = chance(0.6) ? target() : anywhere();
            const eng::Vec2 b = chance(0.5) ? a + eng::Vec2(uniform(-450, 450), uniform(-150, 150)) : anywhere();
            const int steps = int(below(5)) + 2;
            m.drag(a, b, steps);
        } else if (kind < 0.76) {
            // A hold in place.
            const eng::Vec2 p = target();
            const int hold = int(below(8)) + 3;
            m.hold(p, hold);
        } else if (kind < 0.79) {
            // Fewer than the other events: on the front screens as above, and elsewhere each one asks
            // a question first.
            if (chance(0.8)) h().frames(1);
            else h().backKey();
            check();
        } else if (kind < 0.81) {
            m.shake();
        } else if (kind < 0.812 && screen == S_HOME && EntityMgr::getInstance()->player) {
            testsupport::unlockNextPatient();
        } else {
            m.idle(int(below(3)) + 1);
        }
    }

    m.expectSoundEnd(allowed);

    std::printf("whole-game monkey seed %" PRIu64 ": %d events, %" PRIu64 " frames, %zu scene changes, ends in scene %d\n",
                seed, e, h().frameNumber(), h().traceOf("scene").size(), g.scene());
    std::printf("  %-12s %8s %7s\n", "screen", "events", "visits");
    for (int s = 0; s < S_COUNT; ++s) std::printf("  %-12s %8ld %7d\n", kScreenNames[s], perScreen[s], visits[s]);
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGameMonkey, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
