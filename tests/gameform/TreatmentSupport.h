// A whole treatment played in-process: where things are, and what to treat next (the first target of
// a page a bound tool of its kind still holds, the first target of the inner view still to treat).
#pragma once
#include <string>
#include <vector>

#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "gameform/GameScreenSupport.h"

namespace gameform {

inline eng::Vec2 world(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// Where the tool's working end is when its picture is held at its centre.
inline eng::Vec2 tipOffset(ItemWidget& tool) {
    eng::ui::ImageView* pic = tool.getPicture();
    const eng::Rect zone = tool.getRecord()->trigger;
    return pic->convertToWorldSpace(eng::Vec2(zone.getMidX(), zone.getMidY())) - centre(pic);
}

// Drags the tool so that its working end follows the target, until the target is finished (its
// record let go) or the time is up; then lets go and waits while the tool glides home and the target
// leaves. True when the target was finished.
inline bool treat(runner::Harness& h, ItemWidget& tool, MonsterWidget* target, double seconds) {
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
    h.seconds(1.2);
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

// From the loading screen to the game screen with touches: the start sign, the middle patient, the
// wheel's start and next buttons. Empty when every step was there, else the step that was not.
inline std::string walkToTheGame(runner::Harness& h) {
    auto tapNamed = [&h](const char* name) {
        auto p = h.findNode(name);
        if (p) h.tap(*p);
        return p.has_value();
    };
    h.seconds(5);
    h.tap(eng::Vec2(320, 280));
    h.seconds(0.5);
    h.tap(eng::Vec2(320, 280));
    h.seconds(4);
    h.tap(eng::Vec2(320, 587));
    h.seconds(3);
    if (!tapNamed("Button_start")) return "no wheel";
    h.seconds(7.5);
    if (!tapNamed("Button_next")) return "the wheel does not stop";
    h.seconds(2);
    return "";
}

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

}  // namespace gameform
