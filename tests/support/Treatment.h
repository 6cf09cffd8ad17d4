// The treatment layer: on the screen layer, a treatment driven through the runner's commands as a
// script would (every decision taken from the dumped state, the commands written down so the same
// lines can run again through the command line), and in-process helpers that play a whole treatment:
// where things are, and what to treat next (the first target of a page a bound tool of its kind still
// holds, the first target of the inner view still to treat).
#pragma once
#include <rapidjson/document.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Entity/Item.h"
#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "headless/Harness.h"
#include "support/Screens.h"

namespace testsupport {

class ScriptDriver {
public:
    explicit ScriptDriver(runner::Harness& h) : h_(h) {}

    void wait(double s) {
        h_.seconds(s);
        line("wait " + num(s));
    }
    void tap(eng::Vec2 p) {
        h_.tap(p);
        line("tap " + point(p));
    }
    // False when no visible node has that name.
    bool tap(const std::string& name) {
        auto p = h_.findNode(name);
        if (!p) return false;
        h_.tap(*p);
        line("tap @" + name);
        return true;
    }
    void down(eng::Vec2 p) {
        h_.down(p);
        line("down " + point(p));
    }
    void move(eng::Vec2 p) {
        h_.move(p);
        line("move " + point(p));
    }
    void up(eng::Vec2 p) {
        h_.up(p);
        line("up " + point(p));
    }
    void shake() {
        h_.shake();
        line("shake");
    }
    // The state after a `dump`.
    const rapidjson::Document& dump() {
        h_.dump();
        line("dump");
        state_.Parse(h_.traceOf("state").back().c_str());
        return state_;
    }
    const std::string& script() const { return script_; }

    // From the loading screen to the game screen with touches: the start sign, the middle patient,
    // the wheel's start and next buttons (its stop depends on the seed). Empty when every step was
    // there, else the step that was not.
    std::string enterGame() {
        wait(5);
        tap(eng::Vec2(320, 280));
        wait(0.5);
        tap(eng::Vec2(320, 280));
        wait(4);
        tap(eng::Vec2(320, 587));
        wait(3);
        if (!tap(std::string("Button_start"))) return "no wheel";
        wait(7.5);
        if (!tap(std::string("Button_next"))) return "the wheel does not stop";
        wait(2);
        return "";
    }

private:
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof(b), "%.3f", v);
        return b;
    }
    static std::string point(eng::Vec2 p) { return num(p.x) + "," + num(p.y); }
    void line(const std::string& l) { script_ += l + "\n"; }

    runner::Harness& h_;
    rapidjson::Document state_;
    std::string script_;
};

inline const rapidjson::Value* findTool(const rapidjson::Document& d, int type) {
    for (const auto& t : d["game"]["tools"].GetArray()) {
        if (t["type"].GetInt() == type) return &t;
    }
    return nullptr;
}

inline const rapidjson::Value* findTarget(const rapidjson::Document& d, int page, int id) {
    for (const auto& t : d["game"]["targets"].GetArray()) {
        if (t["page"].GetInt() == page && t["id"].GetInt() == id) return &t;
    }
    return nullptr;
}

// Whether the target is still on the mouth (it leaves 0.5 s after its last step has ended).
inline bool targetPresent(const rapidjson::Document& d, int page, int id) { return findTarget(d, page, id) != nullptr; }

inline int remainingOf(const rapidjson::Document& d, int page, int id) {
    const rapidjson::Value* t = findTarget(d, page, id);
    return t ? (*t)["remaining"].GetInt() : 0;
}

// Offsets from a goal at which a tool's working tip may meet it, nearest first (the tip sits above the
// finger).
inline const eng::Vec2 kProbes[] = {{0, 0},    {0, -40},  {0, -80},  {0, -120}, {-30, -80}, {30, -80},
                                    {0, -160}, {-30, -40}, {30, -40}, {-40, 0},  {40, 0},    {0, 40}};

// With the finger down on the tool at `from`, carries it over to `goal` in a few moves so it follows,
// then tries the probes around the goal until `arrived` says so for the dumped state; returns where
// the finger stopped, or nothing when no probe did.
template <class Arrived>
std::optional<eng::Vec2> carryTo(ScriptDriver& drive, eng::Vec2 from, eng::Vec2 goal, Arrived arrived) {
    for (int i = 1; i <= 6; ++i) drive.move(from + (goal - from) * (i / 6.0f));
    for (const eng::Vec2& d : kProbes) {
        const eng::Vec2 at = goal + d;
        drive.move(at);
        drive.move(at);  // the trigger test looks where the tool was before this move
        if (arrived(drive.dump())) return at;
    }
    return std::nullopt;
}

// The football treatment's shake step from a game screen whose lamp is off: the lamp on, the pliers
// carried to the front tooth and the finger lifted, so that the phone shows and the screen waits for
// a shake. False when it did not get there.
inline bool bringThePhone(ScriptDriver& d, GameForm* f) {
    constexpr int kFrontPliers = 501;  // the pliers' target on tooth 2: the shake comes as they dock
    if (!d.tap(std::string("Image_light_off"))) return false;
    d.wait(4);
    const int page = EntityMgr::getInstance()->player->getCurrPage();
    const rapidjson::Document& s = d.dump();
    const rapidjson::Value* pliers = findTool(s, ITEM_QIANZI);
    const rapidjson::Value* tooth = findTarget(s, page, kFrontPliers);
    if (!pliers || !tooth) return false;
    const eng::Vec2 grab((*pliers)["x"].GetDouble(), (*pliers)["y"].GetDouble());
    const eng::Vec2 goal((*tooth)["x"].GetDouble(), (*tooth)["y"].GetDouble());
    d.down(grab);
    d.wait(0.3);
    const auto at = carryTo(d, grab, goal, [](const rapidjson::Document& now) {
        return now["game"]["targetState"].GetInt() == TARGET_SHAKE;
    });
    if (!at) return false;
    d.up(*at);
    d.wait(0.5);
    return f->isWaitingForShake();
}

inline eng::Vec2 world(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// Where the tool's working end is when its picture is held at its centre.
inline eng::Vec2 tipOffset(ItemWidget& tool) {
    eng::ui::ImageView* pic = tool.getPicture();
    if (!tool.getRecord()) return {};
    const eng::Rect zone = tool.getRecord()->trigger;
    return pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY())) - centre(pic);
}

// Lets the game run on: the harness by itself, a recording driver through its own wait.
inline void settle(runner::Harness& h, double s) { h.seconds(s); }
template <class Finger>
void settle(Finger& f, double s) {
    f.wait(s);
}

// Drags the tool so that its working end follows the target, until the target is finished (its
// record let go) or the time is up; then lets go and waits while the tool glides home and the target
// leaves. The finger is the harness or a driver that writes the touches down. True when the target
// was finished.
template <class Finger>
bool treat(Finger& h, ItemWidget& tool, MonsterWidget* target, double seconds) {
    eng::RefPtr<MonsterWidget> hold(target);  // the game removes it when it is done
    const eng::Vec2 grab = centre(tool.getPicture());
    const eng::Vec2 offset = tipOffset(tool);
    h.down(grab);
    const eng::Vec2 first = world(target) - offset;
    for (int i = 1; i <= 12; ++i) h.move(grab + (first - grab) * (float(i) / 12.0f));
    eng::Vec2 at = first;
    for (int f = 0; f < int(seconds * 60) && target->getRecord() && target->getRemaining() > 0; ++f) {
        if (target->getParent()) at = world(target) - offset + eng::Vec2(float(f % 2), 0);
        h.move(at);
    }
    h.up(at);
    const bool done = !target->getRecord() || target->getRemaining() <= 0;
    settle(h, 1.2);
    return done;
}

// Carries the endoscope onto its first target, so that the inner tooth view opens.
inline void openInnerView(runner::Harness& h, ItemWidget& scope) {
    const eng::Vec2 grab = centre(scope.getPicture());
    const eng::Vec2 to = world(scope.getTargets().front()) - tipOffset(scope);
    h.down(grab);
    for (int i = 1; i <= 12; ++i) h.move(grab + (to - grab) * (float(i) / 12.0f));
    for (int i = 0; i < 20 && !UIManager::getInstance()->findForm(WINDOW_INSIDE); ++i) h.move(to + eng::Vec2(float(i % 2), 0));
    h.up(to);
}

// From the loading screen to the game screen with touches, as a script would.
inline std::string walkToTheGame(runner::Harness& h) { return ScriptDriver(h).enterGame(); }

inline MonsterWidget* nextInsideTarget(InsideForm* inside);

// Inside: the lens over each target, then its tool on it, until the page is cleared (the back button
// shows) or the rounds are used up. The ids of the targets a treatment did not finish.
inline std::vector<int> treatInnerPage(runner::Harness& h, InsideForm* inside) {
    std::vector<int> unfinished;
    for (int round = 0; round < 20 && !inside->getBackButton()->isVisible(); ++round) {
        MonsterWidget* next = nextInsideTarget(inside);
        if (!next) {
            h.seconds(1);
            continue;
        }
        eng::ui::ImageView* lens = inside->getLens();
        h.drag(lens->convertToWorldSpace(lens->getAnchorPointInPoints()), world(next), 0.3);
        const int id = next->getRecord()->id;
        if (!treat(h, inside->tools()[next->getRecord()->type], next, 12)) unfinished.push_back(id);
    }
    return unfinished;
}

inline MonsterWidget* nextTargetOnPage(GameForm* f, int page) {
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        if (!f->tools()[t].isBound()) continue;
        for (MonsterWidget* m : f->tools()[t].getTargets()) {
            Monster* r = m->getRecord();
            if (r && r->sceneId == page && r->valid && r->type == t && m->getRemaining() > 0) return m;
        }
    }
    return nullptr;
}

inline MonsterWidget* nextInsideTarget(InsideForm* inside) {
    for (MonsterWidget* m : inside->getTargets())
        if (m->getRecord() && m->getRecord()->valid && m->isVisible() && m->getRemaining() > 0) return m;
    return nullptr;
}

}  // namespace testsupport
