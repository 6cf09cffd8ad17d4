/*
 * Writes a snapshot of the game as one JSON object and registers the function that builds it with
 * the trace. The fixed keys come first, then each open form adds its own to the same object. The
 * hasInstance checks keep a snapshot from creating the managers it only wants to read.
 */
#include "App/GameTrace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/Treatment/TreatmentTrace.h"
#include "GUI/UIManager.h"
#include "eng/Trace.h"

std::string gameTraceState() {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("scene");
    w.Int(Chomper::hasInstance() ? Chomper::getInstance()->curSceneId : 0);

    w.Key("forms");
    w.StartArray();
    if (UIManager::hasInstance()) {
        for (const std::string& n : UIManager::getInstance()->formNames())
            w.String(n.data(), rapidjson::SizeType(n.size()));
    }
    w.EndArray();

    Player* player = EntityMgr::hasInstance() ? EntityMgr::getInstance()->player : nullptr;
    w.Key("player");
    if (player) {
        w.StartObject();
        player->writeTrace(w);
        w.EndObject();
    } else {
        w.Null();
    }

    w.Key("targets");
    w.StartObject();
    // Without a player or a target list, "targets" is still written, as an empty object.
    if (player && player->monsterList) {
        for (const auto& [page, count] : player->monsterList->countByPage()) {
            // JSON keys must be strings: page 3 with 2 targets becomes "3":2.
            std::string key = std::to_string(page);
            w.Key(key.data(), rapidjson::SizeType(key.size()));
            w.Int(int(count));
        }
    }
    w.EndObject();

    // Every open screen writes its own part, in the registry's order of ids.
    if (UIManager::hasInstance()) {
        // The root object is still open here, so a form must write whole key and value pairs and
        // close whatever it opens.
        for (const Form* form : UIManager::getInstance()->forms()) form->writeState(w);
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

void installGameTraceState() {
    eng::trace::setStateProvider(gameTraceState);
    eng::trace::setOutlineProvider(gameScreenOutlines);
}
