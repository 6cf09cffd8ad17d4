/*
 * Adds one keyed object per open front-end form to a JSON object that the caller has already
 * started. Each form is looked up by its window id and its block is skipped when the lookup or the
 * cast gives null, so an absent key tells the reader that the screen is not there.
 */
#include "GUI/FrontStateTrace.h"

#include "GUI/HomeForm.h"
#include "GUI/ModeSelectForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "eng/Skeleton.h"

void writeFrontScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    // Asked first, so that getInstance is not called while there is no manager; nothing is written
    // then.
    if (!UIManager::hasInstance()) return;
    UIManager* ui = UIManager::getInstance();
    if (auto* home = dynamic_cast<HomeForm*>(ui->findForm(WINDOW_HOME))) {
        // The start sign takes touches inside its collision polygon: its centre, in world units.
        w.Key("home");
        w.StartObject();
        w.Key("started");
        // An empty start polygon is what counts as started.
        w.Bool(home->startPolygon.empty());
        // The centre is optional: without one the "start" key is left out.
        if (auto c = home->startSignCentre()) {
            w.Key("start");
            w.StartArray();
            w.Double(c->x);
            w.Double(c->y);
            w.EndArray();
        }
        w.EndObject();
    }
    if (auto* select = dynamic_cast<SelectForm*>(ui->findForm(WINDOW_SELECT))) {
        w.Key("select");
        w.StartObject();
        w.Key("curRole");
        w.Int(select->curRole);
        w.Key("locked");
        w.Bool(select->isMiddleLocked());
        w.Key("turning");
        w.Bool(select->turning);
        w.EndObject();
    }
    if (auto* wheel = dynamic_cast<ModeSelectForm*>(ui->findForm(WINDOW_MODE_SELECT))) {
        w.Key("wheel");
        w.StartObject();
        w.Key("selectedMode");
        w.Int(wheel->selectedMode);
        w.Key("spinning");
        w.Bool(wheel->isSpinning());
        w.Key("next");
        w.Bool(wheel->isNextShown());
        w.EndObject();
    }
}
