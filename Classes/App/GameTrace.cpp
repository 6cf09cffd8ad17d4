#include "App/GameTrace.h"

#include "App/Chomper.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameStateTrace.h"
#include "GUI/UIManager.h"
#include "eng/Trace.h"

std::string gameTraceState() {
    std::string out = "\"scene\":" + std::to_string(Chomper::hasInstance() ? Chomper::getInstance()->curSceneId : 0);

    std::vector<std::string> names;
    if (UIManager::hasInstance()) {
        for (const std::string& n : UIManager::getInstance()->formNames()) names.push_back(eng::trace::quote(n));
    }
    out += ",\"forms\":" + eng::trace::array(names);

    Player* player = EntityMgr::hasInstance() ? EntityMgr::getInstance()->player : nullptr;
    out += ",\"player\":";
    out += player ? "{" + player->toTraceJson() + "}" : std::string("null");

    out += ",\"targets\":{";
    if (player && player->monsterList) {
        bool first = true;
        for (const auto& [page, count] : player->monsterList->countByPage()) {
            if (!first) out += ',';
            first = false;
            out += "\"" + std::to_string(page) + "\":" + std::to_string(count);
        }
    }
    out += "}";

    // The game screen's members, while it exists.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeGameScreenState(writer);
    writer.EndObject();
    std::string game(buffer.GetString(), buffer.GetSize());
    if (game.size() > 2) out += "," + game.substr(1, game.size() - 2);
    return out;
}

void installGameTraceState() { eng::trace::setStateProvider(gameTraceState); }
