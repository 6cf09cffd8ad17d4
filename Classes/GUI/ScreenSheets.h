// Which sprite sheets each screen draws, so that only those are resident.
//
// "config/sheets.json" is an object keyed by screen: a scene's class name ("HomeScene") or a form's
// ("HomeForm", a popup, a screen inside the game scene), each naming the sheet files it draws:
//     {"HomeScene": ["picture/home.plist", "spine/home.plist"], "ToothForm": ["picture/tooth.plist"]}
// The sheets of "config/gather.json" are shared by every screen and stay resident. A scene calls
// enterScene with its name first thing in its creation step: its sheets are loaded and uploaded
// there, and the previous scene's sheets that it does not name are released when it takes over.
// Every form with an entry gets its sheets while it lives with no code of its own (Form does it).
// Sheets a screen draws but does not name are still loaded when first asked for; they stay resident.
// The object "ahead" lists, by scene or form, the screens that usually follow it:
// {"HomeScene": ["SelectScene"], "DrawForm": ["AdornForm"]}; their sheets are decoded on a worker
// thread while it is shown (and held as pixels until entered, or decoded again when a popup that
// closed may open again), so entering them only uploads. Screens whose names depend on the play (the
// patient's, the mode's) are added by the code that knows them (ahead). An entry no screen opens by
// itself (an armature's sheet that several screens draw, "ModeDecoration") may be listed ahead too:
// it is decoded on the worker and, once loaded, stays resident as a sheet loaded on demand does.
// The object "indexed" lists, by scene, screens whose sheets the scene's layouts name but that only
// some plays draw ({"GameScene": ["GameMode1"]}: one mode's tools in a tray holding every mode's):
// their frame names are read when the scene is entered, their pages only when a screen names them;
// a layout picture on one waits for its sheet without an error.
#pragma once
#include <rapidjson/fwd.h>

#include <string>
#include <vector>

namespace ScreenSheets {

// The same readings over given documents (null: none): the sheets `all` names for `screen`, the
// screens it lists ahead of `scene`, the "File" texts of a gather list. Every name returned is inside
// the asset tree; anything else is skipped with an error line.
std::vector<std::string> sheetsIn(const rapidjson::Value* all, const std::string& screen);
std::vector<std::string> aheadIn(const rapidjson::Value* all, const std::string& scene);
std::vector<std::string> sharedSheetsIn(const rapidjson::Value* gather);

// The sheet files the entry `screen` names (empty when it has none).
std::vector<std::string> sheetsOf(const std::string& screen);
// The shared sheets: the "File" texts of "config/gather.json", in order. When that file or
// "config/sheets.json" cannot be used (one line says so), every sheet of the tree instead.
std::vector<std::string> sharedSheets();
// The sheets of the screens listed ahead of `screen`.
std::vector<std::string> aheadOf(const std::string& screen);
// Makes the named scene's sheets (and the shared ones) resident in place of the previous scene's;
// the sheets of the screens ahead of it, and of `alsoAhead`, are decoded on the worker.
void enterScene(const std::string& scene, const std::vector<std::string>& alsoAhead = {});
// A form's sheets join under `layer` while it is open, and the screens ahead of it are decoded
// (nothing happens for a screen with neither).
void open(const std::string& layer, const std::string& screen);
// The sheets of `screens` are decoded ahead for `layer` ("scene": the running scene's) while it lives.
void ahead(const std::string& layer, const std::vector<std::string>& screens);
// Forgets which screens every layer expects (with the sprite frame cache emptied: a fresh start).
void forgetExpected();
// The running scene's layer.
extern const char* const kScene;
void close(const std::string& layer);

}  // namespace ScreenSheets
