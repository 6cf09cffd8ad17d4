// Clears a page of the game screen through the runner's script commands and `dump` alone, the way a
// person with a script would: pick the next target still in play, carry its tool over, and do what
// that tool needs (hold it there; for the tweezers carry the piece to the tray; for the needle touch
// it again; for the pliers shake the phone; for the clip choose a tooth in its picker).
#pragma once
#include <rapidjson/document.h>

#include <algorithm>
#include <optional>
#include <set>

#include "GUI/UIManager.h"
#include "gameform/GameScreenSupport.h"
#include "gameform/ScriptDriver.h"

namespace modescript {

using gameform::findTool;
using gameform::remainingOf;
using gameform::targetPresent;

// The tag a picker gives each entry's picture inside its cell.
constexpr int kPickerEntryTag = 10000;

// The world centre of the first visible node with that tag below n, in drawing order.
inline std::optional<eng::Vec2> taggedCentre(eng::Node* n, int tag) {
    if (!n->isVisible()) return std::nullopt;
    if (n->getTag() == tag) return gameform::centre(n);
    for (eng::Node* c : n->getChildren()) {
        if (auto p = taggedCentre(c, tag)) return p;
    }
    return std::nullopt;
}

// The next target of the page to treat: in play, not done, the crown last (it waits for the pliers and
// the clip); null when none is left.
inline const rapidjson::Value* nextTarget(const rapidjson::Document& d, int page) {
    const rapidjson::Value* crown = nullptr;
    for (const auto& t : d["game"]["targets"].GetArray()) {
        if (t["page"].GetInt() != page || !t["valid"].GetBool() || t["remaining"].GetInt() <= 0) continue;
        if (t["type"].GetInt() == ITEM_YATAO) {
            crown = &t;
            continue;
        }
        return &t;
    }
    return crown;
}

struct PageRun {
    std::set<int> toolsUsed;     // the tools that had work
    bool pickerMissing = false;  // the clip's picker is not part of this build: the page cannot end
};

// Treats the page's targets until the screen counts a cleared page (or 60 rounds pass).
inline void clearPage(fronttest::Game& g, gameform::ScriptDriver& drive, int page, PageRun& out) {
    std::set<int>& toolsUsed = out.toolsUsed;
    bool& pickerMissing = out.pickerMissing;
    for (int round = 0; round < 60 && !pickerMissing; ++round) {
        const rapidjson::Document& s = drive.dump();
        if (s["game"]["completeCount"].GetInt() > 0) break;
        const rapidjson::Value* target = nextTarget(s, page);
        if (!target) {
            drive.wait(1);  // a target leaves 0.5 s after its last step; one underneath may come next
            continue;
        }
        const int type = (*target)["type"].GetInt();
        const int id = (*target)["id"].GetInt();
        const eng::Vec2 goal((*target)["x"].GetDouble(), (*target)["y"].GetDouble());
        const rapidjson::Value* tool = findTool(s, type);
        ASSERT_NE(tool, nullptr) << "no tool of type " << type << " for target " << id;
        const eng::Vec2 grab((*tool)["x"].GetDouble(), (*tool)["y"].GetDouble());
        toolsUsed.insert(type);

        drive.down(grab);
        drive.wait(0.3);  // the pick-up movement ends before the tool reaches a target
        // The tool reached the target when it is hitting it there, docks on it or picks it up, or when one
        // step finished it (an earlier position on the way may have given a single step already).
        const std::optional<eng::Vec2> reached = gameform::carryTo(drive, grab, goal, [&](const rapidjson::Document& now) {
            const rapidjson::Value* t = findTool(now, type);
            const int state = t ? (*t)["state"].GetInt() : -1;
            return state == ITEM_STATE_HIT || state == ITEM_STATE_DOCKED || (type == ITEM_JIAZI && state == ITEM_STATE_IDLE) ||
                   now["game"]["targetState"].GetInt() != TARGET_NORMAL || remainingOf(now, page, id) <= 0;
        });
        ASSERT_TRUE(reached.has_value()) << "tool " << type << " never reached target " << id;
        eng::Vec2 at = *reached;

        if (type == ITEM_NIEZI) {
            // The piece is on the tweezers: carry it to the small tray.
            auto tray = g.h().findNode("Image_tuopan");
            ASSERT_TRUE(tray.has_value());
            bool dropped = false;
            for (const eng::Vec2& d : gameform::kProbes) {
                drive.move(*tray + d);
                drive.move(*tray + d);
                const rapidjson::Value* t = findTool(drive.dump(), type);
                if (t && (*t)["state"].GetInt() == ITEM_STATE_TARGET) {
                    dropped = true;
                    at = *tray + d;
                    break;
                }
            }
            ASSERT_TRUE(dropped) << "the piece " << id << " never reached the tray";
        } else if (type == ITEM_ZHENTOU) {
            // Docked on the splinter: let go, then touch the needle again to work.
            drive.up(at);
            const rapidjson::Value* t = findTool(drive.dump(), type);
            ASSERT_NE(t, nullptr);
            at = eng::Vec2((*t)["x"].GetDouble(), (*t)["y"].GetDouble());
            drive.down(at);
            drive.wait(0.25);
        } else if (type == ITEM_QIANZI) {
            // Docked on the tooth: a lower tooth is pulled first, then the phone is shaken.
            drive.up(at);
            drive.wait(1.5);
            EXPECT_EQ(drive.dump()["game"]["targetState"].GetInt(), TARGET_SHAKE);
            drive.shake();
            drive.wait(0.5);
        } else if (type == ITEM_JIAZI) {
            // Docked on the gap: the replacement-tooth picker opens; choose its first tooth.
            drive.up(at);
            drive.wait(1);
            Form* picker = UIManager::getInstance()->findForm(WINDOW_YA_SELECT);
            if (!picker) {
                pickerMissing = true;  // the replacement-tooth picker is not part of this build
                break;
            }
            const std::optional<eng::Vec2> first = taggedCentre(picker, kPickerEntryTag);
            ASSERT_TRUE(first.has_value()) << "the replacement-tooth picker shows no tooth";
            drive.tap(*first);
            drive.wait(1);
        }
        if (type == ITEM_NIEZI || type == ITEM_ZHENTOU || type == ITEM_QIANZI) {
            // These tools pick up, dock on or pull whatever target they met first on the way, so wait
            // for the tool to be back at rest rather than for the chosen target.
            for (int k = 0; k < 40; ++k) {
                const rapidjson::Document& now = drive.dump();
                const rapidjson::Value* t = findTool(now, type);
                if (t && (*t)["state"].GetInt() == ITEM_STATE_IDLE && now["game"]["targetState"].GetInt() == TARGET_NORMAL) break;
                drive.wait(0.25);
            }
            drive.up(at);
            drive.wait(1);
            continue;
        }
        // Hold the tool there until the target is done.
        for (int k = 0; k < 40 && remainingOf(drive.dump(), page, id) > 0; ++k) drive.wait(0.25);
        EXPECT_LE(remainingOf(drive.dump(), page, id), 0) << "target " << id << " was not finished";
        drive.up(at);
        for (int k = 0; k < 40 && targetPresent(drive.dump(), page, id); ++k) drive.wait(0.25);
        EXPECT_FALSE(targetPresent(drive.dump(), page, id)) << "target " << id << " stayed";
    }
}

}  // namespace modescript
