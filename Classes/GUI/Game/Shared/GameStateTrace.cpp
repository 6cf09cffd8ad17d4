/*
 * Turns the live screens into two things: members of a JSON state object and coloured rectangles
 * to draw over the picture. Each public function finds its screens by window id and yields nothing
 * when the manager or the screen is missing. The game screen and the inner view write their own
 * parts, while the menu, the pickers, the drawing screen and the end screens are read from outside
 * here. Nothing is kept between calls, so each call describes the screens of that moment. The
 * writers need an object open on entry and leave it open.
 */
#include "GUI/Game/Shared/GameStateTrace.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/Drawing/DrawForm.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Drawing/GraphicsBoard.h"
#include "GUI/Game/Treatment/InsideForm.h"
#include "GUI/Game/Shared/MenuControl.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Finish/PhotoForm.h"
#include "GUI/Game/Shared/ScrollViewSelectForm.h"
#include "GUI/Game/Finish/WellDoneForm.h"
#include "GUI/StateJson.h"
#include "GUI/UIManager.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/ScrollView.h"

namespace {
using namespace statejson;
using JsonWriter = StateJson;

// The open colour, pattern or tooth picker: each entry's world centre and whether the scroll view
// shows it now.
void writePickerState(JsonWriter& w, ScrollViewSelectForm& form) {
    w.Key("picker");
    w.StartObject();
    put(w, "window", static_cast<int>(form.getWindowId()));
    w.Key("entries");
    w.StartArray();
    eng::ui::ScrollView* view = form.getScrollView();
    eng::Rect port;
    if (view) {
        // Both corners are converted, so the port gets the size the view has on screen: a view 300
        // wide drawn at half scale gives 150.
        const eng::Vec2 lo = view->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 hi = view->convertToWorldSpace(eng::Vec2(view->getContentSize().width, view->getContentSize().height));
        port = eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    const std::vector<eng::ui::ImageView*>& entries = form.getItems();
    for (size_t i = 0; i < entries.size(); ++i) {
        eng::ui::ImageView* entry = entries[i];
        // An entry without a parent is not in the scene and has no place there. The others keep
        // their own index, so the numbers written can have gaps.
        if (!entry || !entry->getParent()) continue;
        const eng::Vec2 c = worldCentre(entry);
        w.StartObject();
        put(w, "index", static_cast<int>(i));
        put(w, "x", double(c.x));
        put(w, "y", double(c.y));
        // The centre decides: an entry scrolled half out still counts while its middle is inside
        // the port. Without a scroll view only visibility counts, as the port is then empty.
        put(w, "shown", shown(entry) && (!view || port.containsPoint(c)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}
// Every shown tool's trigger zone and the valid targets' hit rectangles of one screen: those of the
// held tool while one is held, else all of them.
void addOutlines(std::vector<eng::trace::Outline>& out, const ItemWidget (&items)[ITEM_TYPE_COUNT], eng::Node* parent) {
    const eng::Color4F zone{1.f, 0.2f, 0.3f, 1.f}, drawn{1.f, 0.85f, 0.2f, 0.8f}, target{0.2f, 0.9f, 1.f, 1.f};
    const ItemWidget* held = nullptr;
    for (const ItemWidget& tool : items) {
        // A hidden tool is passed over whole, so it cannot become the held one either.
        if (!tool.getPicture() || !shown(tool.getPicture())) continue;
        out.push_back({tool.getTriggerZone(), zone});
        // What is drawn for the tool, while it is held.
        if (tool.getState() != ITEM_STATE_IDLE) {
            out.push_back({tool.getDrawnRect(), drawn});
            held = &tool;
        }
    }
    // The tools' rectangles are already in out, so they are drawn even when there is no node to
    // look for targets on.
    if (!parent) return;
    for (eng::Node* child : parent->getChildren()) {
        auto* m = dynamic_cast<MonsterWidget*>(child);
        // The order matters: the cast and the record are tested for null before valid is read.
        if (!m || !m->getRecord() || !m->getRecord()->valid || !shown(m)) continue;
        // With a tool in hand only targets on its own list are drawn, matched by pointer. With
        // none, held is null and the search is skipped.
        if (held && std::find(held->getTargets().begin(), held->getTargets().end(), m) == held->getTargets().end()) continue;
        out.push_back({m->getHitRect(), target});
    }
}
}  // namespace

std::vector<eng::trace::Outline> gameScreenOutlines() {
    std::vector<eng::trace::Outline> out;
    if (!UIManager::hasInstance()) return out;
    UIManager* ui = UIManager::getInstance();
    // The inner view covers the game screen while it is open.
    if (auto* inside = dynamic_cast<InsideForm*>(ui->findForm(WINDOW_INSIDE))) {
        addOutlines(out, inside->tools(), inside->getBackground());
    } else if (auto* form = dynamic_cast<GameForm*>(ui->findForm(WINDOW_GAME))) {
        addOutlines(out, form->tools(), form->getMouth());
    }
    return out;
}

void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_GAME));
    if (!form) return;

    // The game screen's own part: "game".
    form->writeState(w);

    // The menu of the screen on top: the drawing screen's once it has come over the game screen.
    MenuControl* menu = form->getMenu();
    // A drawing screen without a menu changes nothing here, and the game screen's menu is still
    // reported.
    if (auto* draw = dynamic_cast<DrawForm*>(UIManager::getInstance()->findForm(WINDOW_DRAW)); draw && draw->menu) {
        menu = draw->menu;
    }
    w.Key("menu");
    w.StartObject();
    // The menu can be null; the object is then still written, with all three values false.
    put(w, "open", menu && menu->isOpen());
    put(w, "ready", menu && menu->isReady());
    put(w, "next", menu && menu->isNextVisible());
    w.EndObject();

    UIManager* ui = UIManager::getInstance();
    if (auto* inside = dynamic_cast<InsideForm*>(ui->findForm(WINDOW_INSIDE))) inside->writeState(w);
    // The first picker found in this order is written and the loop ends, so the object cannot get
    // two "picker" members.
    for (WINDOW_ID id : {WINDOW_YANSE_SELECT, WINDOW_TUAN_SELECT, WINDOW_YA_SELECT}) {
        if (auto* picker = dynamic_cast<ScrollViewSelectForm*>(ui->findForm(id))) {
            writePickerState(w, *picker);
            break;
        }
    }
}

void writeDrawScreenState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    auto* form = dynamic_cast<DrawForm*>(UIManager::getInstance()->findForm(WINDOW_DRAW));
    if (!form) return;
    w.Key("draw");
    w.StartObject();
    put(w, "drawEnabled", form->drawEnabled);
    put(w, "lineMode", form->lineMode);
    // The tool that acts on the next stroke, which is the one drawn large.
    const char* tool = "brushes";
    // The first test keeps an unset selection from matching a missing button, since two null
    // pointers would compare equal and "eraser" would be written.
    if (form->selectedTool && form->selectedTool == form->eraserButton) tool = "eraser";
    if (form->selectedTool && form->selectedTool == form->pictureButton) tool = "picture";
    put(w, "tool", std::string(tool));
    // Without a board there is nothing to undo, so 0 is written.
    put(w, "undoSteps", form->board ? static_cast<int>(form->board->undoSteps()) : 0);
    const bool sticker = form->adornImage && form->adornImage->isVisible();
    put(w, "sticker", sticker);
    // Written only while the sticker shows, and in the space of its parent; the button points
    // below are world centres.
    if (sticker) {
        const eng::Vec2 at = form->adornImage->getPosition();
        w.Key("stickerPos");
        w.StartArray();
        w.Double(at.x);
        w.Double(at.y);
        w.EndArray();
    }
    put(w, "menuNext", form->menu && form->menu->isNextVisible());
    // The screen's own buttons where they are shown (the menu has buttons of the same names).
    const std::pair<const char*, eng::Node*> buttons[] = {{"drawButton", form->drawButton},
                                                          {"adornButton", form->adornButton},
                                                          {"cameraButton", form->cameraButton},
                                                          {"returnButton", form->returnButton}};
    for (const auto& [key, button] : buttons) {
        // A missing or hidden button writes no key at all, so a reader must be ready to find any
        // of the four absent.
        if (button && shown(button)) putPoint(w, key, worldCentre(button));
    }
    w.EndObject();
}

void writeEndScreensState(rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (!UIManager::hasInstance()) return;
    UIManager* ui = UIManager::getInstance();
    // The two screens are looked up separately, so both members can stand side by side.
    if (auto* photo = dynamic_cast<PhotoForm*>(ui->findForm(WINDOW_PHOTO))) {
        w.Key("photo");
        w.StartObject();
        put(w, "path", photo->getCapturePath());
        put(w, "saved", photo->isPictureSaved());
        put(w, "emailRequested", photo->isEmailRequested());
        w.EndObject();
    }
    if (auto* done = dynamic_cast<WellDoneForm*>(ui->findForm(WINDOW_WELL_DONE))) {
        w.Key("wellDone");
        w.StartObject();
        // The buttons take touches once they have spun in.
        put(w, "ready", done->resetButton && done->nextButton && shown(done->resetButton) && shown(done->nextButton) &&
                            done->resetButton->getNumberOfRunningActions() == 0 &&
                            done->nextButton->getNumberOfRunningActions() == 0);
        w.EndObject();
    }
}
