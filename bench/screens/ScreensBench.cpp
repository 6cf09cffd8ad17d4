// Every screen of the game, each in a fresh process, on headless GL and on the null renderer:
//  - main-thread CPU per frame (median) of a loop of idle and interaction frames on the screen, as a
//    ratio to the home screen's measured in the same run;
//  - draw calls per frame (median and most);
//  - texture memory the renderer holds on the screen (the `textureBytes` of `state.render`);
//  - peak resident memory of the process that went there (wait4's ru_maxrss);
//  - the start to an interactive home screen against making the surface alone.
// Without arguments the program starts itself once per screen and renderer (`--screen NAME`) and
// prints one Markdown table per screen. `--only a,b` picks screens, `--renderers gl` picks renderers,
// `--shots DIR` also saves each screen's picture (GL) as DIR/NAME.png after it has settled.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/Notifications.h"
#include "Entity/Player.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Shared/ScrollViewSelectForm.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "eng/Director.h"
#include "eng/EventDispatcher.h"
#include "eng/NotificationCenter.h"
#include "eng/Platform.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "headless/Harness.h"
#include "support/NodeByName.h"

#include "../BenchSupport.h"

// Runs in two roles that meet through a small text file. The driver starts the same binary again
// for one screen and renderer at a time, and the child boots the game, waits for home, calls the
// screen's enter function and then plays the measured frames. Enter returns a step function, which
// the loop calls before each frame to supply the input. The child gathers its figures in g_out and
// writes them as key and value lines; the driver reads them into a Run and prints the tables once
// the children are done. The renderer is chosen by an environment variable, not by an option.
extern char** environ;

namespace {

// One frame at 60 a second, about 16.67 ms; the CPU row of each table is marked against it.
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kLoopFrames = 360;  // six seconds of play on the screen

using benchsupport::nowSeconds;
using benchsupport::threadCpuSeconds;
using Touch = eng::EventTouch::EventCode;

// The half-size point is in the node's own coordinates, so it goes through the node's transform to
// become a point that can be tapped on the screen.
eng::Vec2 centreOf(eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// In a child, exit code 1 is what spawnChild turns into a run that is not ok; the figures file is
// then never written, because runChild writes it last.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "screens: %s\n", why.c_str());
    std::exit(1);
}

// Null both when no form is open under the id and when the open one is of another type, so one
// test by the caller covers both.
template <class T>
T* form(WINDOW_ID id) {
    return dynamic_cast<T*>(UIManager::getInstance()->findForm(id));
}

// The touch id is 0 throughout, so the step functions act as one finger: a stroke has to end
// before the next one begins.
void queue(Touch code, eng::Vec2 p) { eng::Director::getInstance()->getEventDispatcher()->queueTouch(code, 0, p); }

// The recorded scene id, the scene the director is really running and the presence of the home
// form must all agree; the id alone would not show that the director runs that scene.
bool homeRunning() {
    return Chomper::getInstance()->curSceneId == SCENE_HOME &&
           eng::Director::getInstance()->getRunningScene() == Chomper::getInstance()->curScene &&
           form<Form>(WINDOW_HOME) != nullptr;
}

// A finger swiping between a and b and back, one stroke every `period` frames, the touch held for
// half of it: what a child idly does on a screen with nothing to hit at those points.
std::function<void(long)> swipes(eng::Vec2 a, eng::Vec2 b, long period = 90) {
    return [a, b, period](long k) {
        // With the default period of 90 the stroke is 45 frames: k = 0 presses at a, 1 to 44 move,
        // 45 lifts at b, and 46 to 89 send nothing. From k = 90 the same happens from b to a.
        const long phase = k % period, stroke = period / 2;
        const bool back = (k / period) % 2 == 1;
        const eng::Vec2 from = back ? b : a, to = back ? a : b;
        if (phase == 0) queue(Touch::BEGAN, from);
        else if (phase < stroke) queue(Touch::MOVED, from + (to - from) * (float(phase) / float(stroke)));
        else if (phase == stroke) queue(Touch::ENDED, to);
    };
}

// One screen: how to get there from a booted game on its home screen, what to do on every frame of
// the loop, and which form shows that the loop stayed on it.
struct Screen {
    // Names the screen on the command line and is part of the child's result file and of the
    // picture's file name.
    const char* name;
    const char* title;
    // Called once, before the measured loop; the function it returns gets the frame number, from
    // 0, before each measured frame. It ends the process through fail when a screen it needs does
    // not appear.
    std::function<std::function<void(long)>(runner::Harness&)> enter;
    // Looked up after the loop; if this form is no longer open, the run fails instead of reporting
    // figures of some other screen.
    WINDOW_ID stays;
};

// Goes to the game screen in the given mode and switches the light on, which is the common start
// of the entries that play on the game screen or over it.
GameForm* litGame(runner::Harness& h, int mode) {
    // Set before the scene change, so the game scene is entered with the mode already in place.
    EntityMgr::getInstance()->player->curModeId = mode;
    Chomper::getInstance()->onStatusChanged(SCENE_GAME);
    h.frames(3);
    auto* f = form<GameForm>(WINDOW_GAME);
    // The light-off node is tapped below, so a form without one counts as a failure here too.
    if (!f || !f->getLightOff()) fail("no game screen");
    h.seconds(4);  // the ad overlay's first seconds
    h.tap(centreOf(f->getLightOff()));
    h.seconds(2);
    return f;
}

// The water sprayer (on the first tray page of every mode) held and moved round the room above the
// mouth, clear of every target.
std::function<void(long)> sprayerRound(runner::Harness& h, GameForm* f) {
    // The finger goes down on the tool and is not lifted afterwards: the loop sends moves and
    // nothing else, so the sprayer stays in hand for the whole measurement.
    h.down(centreOf(f->tools()[ITEM_PENSHUIQI].getPicture()));
    auto at = [](long k) {
        // At 0.15 radians a frame one turn takes about 42 frames; the path is an ellipse round
        // (320, 900), from 200 to 440 across and from 840 to 960 up.
        const double a = double(k) * 0.15;
        return eng::Vec2(float(320 + 120 * std::cos(a)), float(900 + 60 * std::sin(a)));
    };
    // The first 30 steps are played before the measurement, and the loop goes on at step 30, so
    // the tool is already moving and does not jump when measuring starts.
    for (long k = 0; k < 30; ++k) h.move(at(k));
    return [at](long k) { queue(Touch::MOVED, at(k + 30)); };
}

std::function<void(long)> gameMode(runner::Harness& h, int mode) { return sprayerRound(h, litGame(h, mode)); }

// A picker over the lit game screen, its grid scrolled up and down once a second.
std::function<void(long)> picker(runner::Harness& h, Form* made) {
    // A null form also gives null from the cast, so this one check covers a form that was not
    // made, one that is no picker and one without a scroll view.
    auto* p = dynamic_cast<ScrollViewSelectForm*>(made);
    if (!p || !p->getScrollView()) fail("no picker");
    eng::Director::getInstance()->getRunningScene()->addChild(p);
    h.seconds(1.0);
    eng::ui::ScrollView* view = p->getScrollView();
    // Starts at 50 percent, reaches 100 at k = 15, 0 at k = 45 and is back at 50 at k = 60. The
    // view is captured as a plain pointer, so the picker has to stay open as long as the loop
    // runs.
    return [view](long k) { view->jumpToPercentVertical(float(50 + 50 * std::sin(double(k) * 2 * 3.14159265 / 60))); };
}

DrawForm* drawScreen(runner::Harness& h) {
    GameForm* game = litGame(h, 0);
    // The forward button's handler is then called directly, with the event of a finished press;
    // from this page it leads on to the drawing screen, which the lookup below confirms.
    game->setPropPage(2);
    game->onNextButtonClicked(game->getForwardButton(), eng::ui::Widget::TouchEventType::ENDED);
    h.seconds(1.0);
    auto* d = form<DrawForm>(WINDOW_DRAW);
    if (!d) fail("no drawing screen");
    return d;
}

// Puts a form made by the factory into the running scene; a higher z places it above the scene's
// children with a lower one.
Form* addToScene(Form* f, int z = 0) {
    if (!f) fail("a form could not be made");
    eng::Director::getInstance()->getRunningScene()->addChild(f, z);
    return f;
}

// The list is built once and lives until the process ends, so the pointers handed out by
// screenNamed stay valid. Its order is also the order of the printed tables.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"home", "Home", [](runner::Harness&) { return swipes({80, 180}, {560, 180}); }, WINDOW_HOME},
        {"select", "Patient selection (swiping through the patients)",
         [](runner::Harness& h) {
             Chomper::getInstance()->onStatusChanged(SCENE_SELECT);
             h.seconds(1.5);
             return swipes({520, 600}, {120, 600});
         },
         WINDOW_SELECT},
        {"wheel", "Mode wheel (spinning)",
         [](runner::Harness& h) {
             Chomper::getInstance()->onStatusChanged(SCENE_MODE_SELECT);
             h.seconds(1.5);
             return std::function<void(long)>([](long) {
                 // The form is looked up again on every frame instead of being captured, so if it
                 // has gone this does nothing and the check after the loop reports it.
                 auto* m = form<ModeSelectForm>(WINDOW_MODE_SELECT);
                 auto* start = m ? testsupport::nodeNamed<eng::ui::Button>(m, "Button_start") : nullptr;
                 if (start && start->isTouchEnabled()) m->spinProcess();  // a new spin when one stops
             });
         },
         WINDOW_MODE_SELECT},
        {"game0", "Game screen, hamburger", [](runner::Harness& h) { return gameMode(h, 0); }, WINDOW_GAME},
        {"game1", "Game screen, seafood", [](runner::Harness& h) { return gameMode(h, 1); }, WINDOW_GAME},
        {"game2", "Game screen, candy", [](runner::Harness& h) { return gameMode(h, 2); }, WINDOW_GAME},
        {"game3", "Game screen, iceberg", [](runner::Harness& h) { return gameMode(h, 3); }, WINDOW_GAME},
        {"game4", "Game screen, hotpot", [](runner::Harness& h) { return gameMode(h, 4); }, WINDOW_GAME},
        {"game5", "Game screen, football", [](runner::Harness& h) { return gameMode(h, 5); }, WINDOW_GAME},
        {"menu", "Game screen with the menu open",
         [](runner::Harness& h) {
             GameForm* f = litGame(h, 0);
             h.tap(centreOf(f->getMenu()->openButton()));
             h.seconds(1.0);
             // Checked here because the form looked up after the loop is the game screen, which is
             // there whether the menu is open or not.
             if (!f->getMenu()->isOpen()) fail("the menu did not open");
             // Holding a tool would put the menu away: the patient and the room's loops play.
             return std::function<void(long)>([](long) {});
         },
         WINDOW_GAME},
        {"leave", "Game screen, asked whether to leave (the menu's home button)",
         [](runner::Harness& h) {
             GameForm* f = litGame(h, 0);
             h.tap(centreOf(f->getMenu()->openButton()));
             h.seconds(1.0);
             // Needs no check of its own: the question has its own window id, so the lookup after
             // the loop fails if it did not open.
             h.tap(centreOf(f->getMenu()->homeButton()));
             h.seconds(1.0);
             return std::function<void(long)>([](long) {});
         },
         WINDOW_MESSAGE_BOX},
        {"inner", "Inner tooth view (the lens moving)",
         [](runner::Harness& h) {
             litGame(h, 0);
             // The inner view is opened by its notification, without first using a tool on the
             // patient.
             eng::NotificationCenter::getInstance()->postNotification(notify::kInsideFormOpen);
             h.seconds(1.0);
             auto* v = form<InsideForm>(WINDOW_INSIDE);
             if (!v || !v->getLens()) fail("no inner view");
             const eng::Vec2 c = centreOf(v->getLens());
             auto at = [c](long k) {
                 // An ellipse round the lens's starting point, 110 to each side and 150 up and
                 // down; at 0.05 radians a frame a turn takes about 126 frames, so the 360
                 // measured frames make nearly three turns.
                 return c + eng::Vec2(float(110 * std::cos(double(k) * 0.05)), float(150 * std::sin(double(k) * 0.05)));
             };
             // As with the sprayer, the finger stays down and the loop takes over the path at step
             // 30.
             h.down(c);
             for (long k = 0; k < 30; ++k) h.move(at(k));
             return std::function<void(long)>([at](long k) { queue(Touch::MOVED, at(k + 30)); });
         },
         WINDOW_INSIDE},
        {"colour", "Colour picker (scrolling)",
         [](runner::Harness& h) {
             litGame(h, 0);
             return picker(h, UIFactory::getInstance()->showYanseSelectForm());
         },
         WINDOW_YANSE_SELECT},
        {"pattern", "Pattern picker (scrolling)",
         [](runner::Harness& h) {
             litGame(h, 0);
             return picker(h, UIFactory::getInstance()->showTuanSelectForm());
         },
         WINDOW_TUAN_SELECT},
        {"tooth", "Tooth-style picker (scrolling)",
         [](runner::Harness& h) {
             litGame(h, 0);
             return picker(h, UIFactory::getInstance()->showYaSelectForm(5));
         },
         WINDOW_YA_SELECT},
        {"drawing", "Drawing screen (finger-painting strokes)",
         [](runner::Harness& h) {
             DrawForm* d = drawScreen(h);
             h.tap(centreOf(d->drawButton()));
             h.seconds(0.5);
             // The drawing form is open with or without draw mode, so the check after the loop
             // could not tell that the strokes painted nothing.
             if (!d->drawEnabled()) fail("draw mode did not start");
             // Zigzag strokes across the lower screen, a new stroke every 50 frames.
             return std::function<void(long)>([](long k) {
                 // A stroke runs from x = 80 to 570 in steps of 10, with odd phases 16 higher. For
                 // k = 51 the phase is 1 and the row is 1, which gives (90, 426). The five rows,
                 // 30 apart, start over after 250 frames.
                 const long phase = k % 50;
                 const float y = 380.0f + float((k / 50) % 5) * 30.0f;
                 const eng::Vec2 p(float(80 + phase * 10), y + float((phase % 2) * 16));
                 // The last phase of a stroke lifts the finger, so the press at the next phase 0
                 // starts a new stroke.
                 queue(phase == 0 ? Touch::BEGAN : phase == 49 ? Touch::ENDED : Touch::MOVED, p);
             });
         },
         WINDOW_DRAW},
        {"stickers", "Drawing screen, sticker picker",
         [](runner::Harness& h) {
             DrawForm* d = drawScreen(h);
             h.tap(centreOf(d->adornButton()));
             h.seconds(1.0);
             return std::function<void(long)>([](long) {});
         },
         WINDOW_ADORN},
        {"photo", "Photo screen",
         [](runner::Harness& h) {
             GameForm* f = litGame(h, 0);
             // The photo form is given the game form it was opened from, so the game screen has to
             // be reached first.
             addToScene(UIFactory::getInstance()->showPhotoForm(f));
             h.seconds(1.0);
             return swipes({200, 560}, {440, 560});
         },
         WINDOW_PHOTO},
        {"photo_saved", "Photo screen, the photo saved",
         [](runner::Harness& h) {
             GameForm* f = litGame(h, 0);
             addToScene(UIFactory::getInstance()->showPhotoForm(f));
             h.seconds(1.0);
             // The button is found by name through the harness, which gives the point to tap, if
             // there is one.
             const auto save = h.findNode("Button_photo");
             if (!save) fail("no save button");
             h.tap(*save);
             h.seconds(0.5);
             return std::function<void(long)>([](long) {});
         },
         WINDOW_PHOTO},
        {"welldone", "Well-done screen",
         [](runner::Harness& h) {
             litGame(h, 0);
             // The z of 100 puts the form above the scene's children with a lower order.
             addToScene(UIFactory::getInstance()->showWellDoneForm(), 100);
             h.seconds(1.5);
             return swipes({200, 300}, {440, 300});
         },
         WINDOW_WELL_DONE},
    };
    return all;
}

// Null for an unknown name, which runChild turns into a failure.
const Screen* screenNamed(const std::string& name) {
    for (const Screen& s : screens())
        if (name == s.name) return &s;
    return nullptr;
}

// Takes a copy, because sorting would disturb the caller's order. With an even count it gives the
// upper of the two middle values, v[180] of 360, and with no values 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using benchsupport::statusKb;

// ---- one screen, in its own process ----

std::map<std::string, double> g_out;

// Boots the game, enters the screen and measures one frame per benchmark iteration; what comes
// before the loop is left out of the samples.
void BM_Screen(benchmark::State& state, const Screen* screen, const std::string& shot) {
    auto h = benchsupport::bootGame(kWidth, kHeight, benchsupport::dataDir(screen->name));
    for (int f = 0; !homeRunning(); ++f) {
        // Gives up after about 1200 frames, so a game that never gets home ends the child with an
        // error instead of leaving the driver waiting.
        if (f > 1200) fail("the home screen never came");
        h->frames(1);
    }
    h->seconds(1.0);
    std::function<void(long)> each = screen->enter(*h);
    // Lets the entry's last effects settle before the picture and the first sample.
    h->seconds(0.5);
    // Taken before the loop, so the cost of saving the picture does not fall into a measured
    // frame.
    if (!shot.empty()) {
        std::string error;
        if (!h->shot(shot, error)) fail("shot: " + error);
    }
    std::vector<double> cpu, wall, draws;
    long k = 0;
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    for (auto _ : state) {
        // Runs before the clocks are read: work done by the step function itself stays out of the
        // sample, while the touches it queues are left for the frame that follows.
        each(k++);
        // The CPU clock counts this thread alone; the wall clock also takes in waiting and the
        // drawing done elsewhere.
        const double c0 = threadCpuSeconds(), w0 = nowSeconds();
        h->frames(1);
        cpu.push_back((threadCpuSeconds() - c0) * 1000);
        wall.push_back((nowSeconds() - w0) * 1000);
        draws.push_back(renderer->getStats().drawCalls);
    }
    // Without this check, a touch that closed the screen would leave medians mixing two screens.
    if (!UIManager::getInstance()->findForm(screen->stays)) fail(std::string(screen->name) + ": the loop left the screen");
    // Read while the game is still up; once the harness is reset the screen's textures could no
    // longer be counted.
    const eng::TextureMemory m = renderer->getTextureMemory();
    g_out["cpu_ms"] = median(cpu);
    g_out["wall_ms"] = median(wall);
    g_out["draws"] = median(draws);
    g_out["draws_max"] = *std::max_element(draws.begin(), draws.end());
    g_out["texture_bytes"] = double(m.bytes);
    g_out["textures"] = m.textures;
    // Memory held now, at the end of the loop; the peak of the whole process comes from the
    // driver's wait4 instead.
    g_out["rss_kb"] = double(statusKb("VmRSS"));
    // The prefix keeps the sheets apart from the fixed figures in the same map; the driver picks
    // them out by it and cuts it off. Sheets without resident bytes are left out.
    for (const auto& [sheet, bytes] : benchsupport::sheetTextureBytes())
        if (bytes) g_out["sheet:" + sheet] = double(bytes);
    // These counters go to the benchmark library's own report; the driver's tables are filled from
    // g_out.
    state.counters["cpu_ms"] = g_out["cpu_ms"];
    state.counters["draw_calls"] = g_out["draws"];
    state.counters["texture_mb"] = double(m.bytes) / (1 << 20);
    // The game is shut down first, so its data directory is no longer in use when it is removed.
    h.reset();
    std::filesystem::remove_all(benchsupport::dataDir(screen->name));
}

// From nothing to the first frame drawn with the home screen running, against making and dropping
// the surface alone; medians of five.
void BM_Start(benchmark::State& state) {
    std::vector<double> starts, frames, surfaces;
    for (auto _ : state) {
        const double t0 = nowSeconds();
        auto h = benchsupport::bootGame(kWidth, kHeight, benchsupport::dataDir("start"));
        int n = 0;
        for (; !homeRunning() && n < 1200; ++n) h->frames(1);
        // The loop stops as soon as home is running, so one more frame is needed to have it drawn.
        // If home is running after 40 frames, n is 40 and 41 frames are recorded.
        h->frames(1);
        starts.push_back((nowSeconds() - t0) * 1000);
        frames.push_back(n + 1);
        // Pauses the library's own clock; the figures in starts come from t0 and are already
        // taken.
        state.PauseTiming();
        // The game goes before the surface is made, so the surface is timed on its own and the
        // next iteration boots from nothing again.
        h.reset();
        const double s0 = nowSeconds();
        // Follows the variable that spawnChild sets, so the surface is of the same kind as the one
        // the child was started for.
        auto surface = std::getenv("MOLAROO_BENCH_NULL_RENDERER") ? eng::platform::createNullSurface(kWidth, kHeight)
                                                                  : eng::platform::createHeadlessSurface(kWidth, kHeight);
        surface.reset();
        surfaces.push_back((nowSeconds() - s0) * 1000);
        state.ResumeTiming();
    }
    g_out["start_ms"] = median(starts);
    g_out["start_frames"] = median(frames);
    g_out["surface_ms"] = median(surfaces);
    std::filesystem::remove_all(benchsupport::dataDir("start"));
}

int runChild(const std::string& name, const std::string& out, const std::string& shot) {
    // The library gets an argument list made up here, because it should not see this program's own
    // options, such as --screen.
    int argc = 1;
    char arg0[] = "bench_screens";
    char* argv[] = {arg0, nullptr};
    benchmark::Initialize(&argc, argv);
    // The start is no entry in screens(), so it is handled before the lookup.
    if (name == "start") {
        benchmark::RegisterBenchmark("BM_StartToInteractiveHome", BM_Start)->Iterations(5)->Unit(benchmark::kMillisecond);
    } else {
        const Screen* s = screenNamed(name);
        if (!s) fail("no screen " + name);
        // A fixed iteration count keeps the library from calling the function again with growing
        // counts, so the game is booted once and the loop has exactly kLoopFrames samples.
        benchmark::RegisterBenchmark((std::string("BM_Screen/") + name).c_str(), BM_Screen, s, shot)
            ->Iterations(kLoopFrames)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::ofstream o(out);
    // The driver reads these back with >>, which splits at white space, so a key must not contain
    // any.
    for (const auto& [k, v] : g_out) o << k << ' ' << v << '\n';
    // A file that could not be opened or written gives exit code 1, and the driver then counts the
    // run as failed.
    return o ? 0 : 1;
}

// ---- the driver ----

struct Run {
    std::map<std::string, double> v;
    // The peak over the child's whole life, boot included, in kilobytes as Linux reports it.
    long peakKb = 0;
    // Stays false on the early returns of spawnChild; the tables show a dash for such a run.
    bool ok = false;
};

// Runs one screen in a new process and waits for it, so children do not compete with each other
// for the processor.
Run spawnChild(const std::string& name, bool null, const std::string& shot) {
    Run r;
    // The driver's process id, the screen and the renderer are all in the name, so neither two
    // drivers nor two runs of one driver share a file.
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("molaroo_screens_" + std::to_string(::getpid()) + "_" + name + (null ? "_null" : "_gl")))
                                .string();
    std::vector<std::string> args = {"bench_screens", "--screen", name, "--out", out};
    if (!shot.empty()) args.insert(args.end(), {"--shot", shot});
    // The pointers lead into the strings of args, so args must be complete by now: growing it
    // later could move the strings and leave the pointers dangling. The same holds for envs and
    // envp below.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    // The variable is dropped from the copied environment first, so one set for the driver itself
    // cannot put a GL child on the null renderer. The 28 is the length of the name with its equals
    // sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MOLAROO_BENCH_NULL_RENDERER=", 28) != 0) envs.emplace_back(*e);
    if (null) envs.emplace_back("MOLAROO_BENCH_NULL_RENDERER=1");
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child writes to the same output, so the driver's buffered text has to go out first to
    // keep the order.
    std::fflush(stdout);
    pid_t pid = 0;
    // Starts the very binary that is running, whatever the current directory or the path it was
    // called by.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return r;
    int status = 0;
    rusage usage{};
    // wait4 also gives the resource usage of this one child. A child ended by a signal counts as
    // failed, as does one with a non-zero exit code.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "screens: %s (%s) failed\n", name.c_str(), null ? "null" : "GL");
        return r;
    }
    r.peakKb = usage.ru_maxrss;
    std::ifstream in(out);
    std::string key;
    double value = 0;
    while (in >> key >> value) r.v[key] = value;
    std::filesystem::remove(out);
    r.ok = true;
    return r;
}

double mb(double bytes) { return bytes / (1024.0 * 1024.0); }

const char* mark(bool met) { return met ? "met" : "**not met**"; }

// Runs the children, then prints a table for each screen that was run, a summary and the start
// figures. A failed child does not stop the others, but it makes the exit code 1.
int runDriver(const std::vector<std::string>& only, const std::vector<std::string>& renderers, const std::string& shots) {
    const bool withGl = std::find(renderers.begin(), renderers.end(), "gl") != renderers.end();
    const bool withNull = std::find(renderers.begin(), renderers.end(), "null") != renderers.end();
    if (!shots.empty()) std::filesystem::create_directories(shots);
    // An entry stands for a run that was attempted; the count() tests below rely on that to pass
    // over screens that were not asked for.
    std::map<std::string, Run> gl, nul;
    bool ok = true;
    auto run = [&](const std::string& name) {
        if (withGl) {
            // The start run has no screen to picture, and pictures are taken on GL alone.
            gl[name] = spawnChild(name, false, shots.empty() || name == "start" ? "" : shots + "/" + name + ".png");
            ok = ok && gl[name].ok;
        }
        if (withNull) {
            nul[name] = spawnChild(name, true, "");
            ok = ok && nul[name].ok;
        }
    };
    // Runs even when --only does not name it, and the loop below leaves it out so that it is not
    // run twice.
    run("home");  // the baseline of the frame ratios, first
    for (const Screen& s : screens())
        if (std::string(s.name) != "home" && (only.empty() || std::find(only.begin(), only.end(), s.name) != only.end()))
            run(s.name);
    // The start is measured in a full run, not when single screens are picked.
    if (only.empty()) run("start");

    std::printf("\n# Screens (%dx%d; frame loop of %d idle and interaction frames; a fresh process per screen)\n",
                kWidth, kHeight, kLoopFrames);
    // count() is asked first because [] would add an entry. The value is 0 when home was not run
    // or failed, and the ratios then print as 0 instead of dividing by it.
    const double homeGl = gl.count("home") ? gl["home"].v["cpu_ms"] : 0, homeNull = nul.count("home") ? nul["home"].v["cpu_ms"] : 0;
    for (const Screen& s : screens()) {
        const std::string name = s.name;
        // Has to come before the [] lookups below, which would otherwise add entries for screens
        // that were not run and bring them into the summary.
        if (!gl.count(name) && !nul.count(name)) continue;
        // The game screen and what opens over it.
        const bool game = name.rfind("game", 0) == 0 || name == "menu" || name == "leave" || name == "inner" || name == "colour" ||
                          name == "pattern" || name == "tooth";
        std::printf("\n### %s\n\n| figure | headless GL | null renderer | aim |\n|---|---:|---:|---|\n", s.title);
        // For a renderer that was not run this makes an empty Run with ok false, so its cells
        // become dashes.
        Run& g = gl[name];
        Run& n = nul[name];
        auto cell = [](const Run& r, const char* fmt, double v) {
            if (!r.ok) return std::string("–");
            char buf[64];
            std::snprintf(buf, sizeof buf, fmt, v);
            return std::string(buf);
        };
        // The aim is judged on GL when that run succeeded, otherwise on null; the draw calls and
        // texture memory below follow the same choice.
        const double cpu = g.ok ? g.v["cpu_ms"] : n.v["cpu_ms"];
        std::printf("| main-thread CPU a frame (median) | %s | %s | ≤ 16.7 ms: %s |\n", cell(g, "%.3f ms", g.v["cpu_ms"]).c_str(),
                    cell(n, "%.3f ms", n.v["cpu_ms"]).c_str(), mark(cpu <= kBudgetMs));
        // Each renderer is compared with its own home screen, never with the other's.
        std::printf("| ratio to the home screen's frame | %s | %s | |\n",
                    cell(g, "%.2fx", homeGl > 0 ? g.v["cpu_ms"] / homeGl : 0).c_str(),
                    cell(n, "%.2fx", homeNull > 0 ? n.v["cpu_ms"] / homeNull : 0).c_str());
        std::printf("| wall time a frame (median, llvmpipe drawing included) | %s | %s | |\n",
                    cell(g, "%.2f ms", g.v["wall_ms"]).c_str(), cell(n, "%.2f ms", n.v["wall_ms"]).c_str());
        // The aim of 40 is held against the worst frame, not the median, and is shown for the game
        // screen and what opens over it.
        const double draws = g.ok ? g.v["draws_max"] : n.v["draws_max"];
        std::printf("| draw calls a frame (median / most) | %s | %s | %s |\n",
                    (cell(g, "%.0f", g.v["draws"]) + " / " + cell(g, "%.0f", g.v["draws_max"])).c_str(),
                    (cell(n, "%.0f", n.v["draws"]) + " / " + cell(n, "%.0f", n.v["draws_max"])).c_str(),
                    game ? (std::string("≤ 40: ") + mark(draws <= 40)).c_str() : "");
        const double tex = g.ok ? g.v["texture_bytes"] : n.v["texture_bytes"];
        std::printf("| texture memory resident | %s | %s | ≤ 40 MB: %s |\n",
                    cell(g, "%.1f MB", mb(g.v["texture_bytes"])).c_str(),
                    cell(n, "%.1f MB", mb(n.v["texture_bytes"])).c_str(), mark(mb(tex) <= 40));
        std::printf("| resident memory on the screen | %s | %s | |\n", cell(g, "%.0f MB", g.v["rss_kb"] / 1024).c_str(),
                    cell(n, "%.0f MB", n.v["rss_kb"] / 1024).c_str());
        // The figures are kilobytes, so dividing by 1024 gives MB; here each renderer has a limit
        // of its own.
        std::printf("| peak resident memory of the process | %s | %s | ≤ 150 MB GL: %s; ≤ 80 MB null: %s |\n",
                    cell(g, "%.0f MB", double(g.peakKb) / 1024).c_str(), cell(n, "%.0f MB", double(n.peakKb) / 1024).c_str(),
                    g.ok ? mark(double(g.peakKb) / 1024 <= 150) : "–", n.ok ? mark(double(n.peakKb) / 1024 <= 80) : "–");
        // The size comes first in the pair so that sorting goes by it; sorting through reverse
        // iterators puts the largest sheet first.
        std::vector<std::pair<double, std::string>> sheets;
        for (const auto& [key, value] : (g.ok ? g : n).v)
            if (key.rfind("sheet:", 0) == 0) sheets.emplace_back(value, key.substr(6));
        std::sort(sheets.rbegin(), sheets.rend());
        std::printf("\nTextures by sheet:");
        for (size_t i = 0; i < sheets.size(); ++i)
            std::printf("%s %s %.1f MB", i ? "," : "", sheets[i].second.c_str(), mb(sheets[i].first));
        std::printf(".\n");
    }
    std::printf("\n### All screens\n\n| screen | frame CPU (GL, else null) | ratio to home | draw calls (most) | textures | peak RSS, GL | "
                "peak RSS, null |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Screen& s : screens()) {
        if (!gl.count(s.name) && !nul.count(s.name)) continue;
        Run& g = gl[s.name];
        Run& n = nul[s.name];
        // The single-figure columns come from GL if it succeeded, else from null; the ratio's home
        // baseline is chosen the same way.
        Run& any = g.ok ? g : n;
        std::printf("| %s | %.3f ms | %.2fx | %.0f | %.1f MB | %s | %s |\n", s.title, any.v["cpu_ms"],
                    g.ok ? (homeGl > 0 ? g.v["cpu_ms"] / homeGl : 0.0) : (homeNull > 0 ? n.v["cpu_ms"] / homeNull : 0.0),
                    any.v["draws_max"], mb(any.v["texture_bytes"]),
                    g.ok ? (std::to_string(g.peakKb / 1024) + " MB").c_str() : "–",
                    n.ok ? (std::to_string(n.peakKb / 1024) + " MB").c_str() : "–");
    }
    if (gl.count("start") || nul.count("start")) {
        Run& g = gl["start"];
        Run& n = nul["start"];
        std::printf("\n### Start to an interactive home screen\n\n| figure | headless GL | null renderer |\n|---|---:|---:|\n");
        std::printf("| start to the home screen's first frame (median of 5) | %.0f ms, %.0f frames | %.0f ms, %.0f frames |\n",
                    g.v["start_ms"], g.v["start_frames"], n.v["start_ms"], n.v["start_frames"]);
        std::printf("| making the surface alone | %.1f ms | %.1f ms |\n", g.v["surface_ms"], n.v["surface_ms"]);
        std::printf("| ratio | %.0f | – (a null surface costs nothing) |\n",
                    g.v["surface_ms"] > 0 ? g.v["start_ms"] / g.v["surface_ms"] : 0.0);
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment. It is done before
    // anything else, so the game finds it at boot, and children inherit it through environ.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string screen, out, shot, shots, only, renderers = "gl,null";
    // Options come as pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--screen") screen = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--shot") shot = argv[i + 1];
        else if (a == "--shots") shots = argv[i + 1];
        else if (a == "--only") only = argv[i + 1];
        else if (a == "--renderers") renderers = argv[i + 1];
        else fail("unknown option " + a);
    }
    // The presence of --screen decides the role: spawnChild passes it, and a run without it is the
    // driver.
    if (!screen.empty()) return runChild(screen, out, shot);
    return runDriver(benchsupport::splitCommas(only), benchsupport::splitCommas(renderers), shots);
}
