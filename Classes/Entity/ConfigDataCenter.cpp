/*
 * Ties each kind of configuration to a fixed path and lets JsonReader parse it on first use and
 * serve it from its cache afterwards. The returned pointers lead into those cached documents, so
 * none may be used after this object is destroyed or the cache is purged.
 */
#include "Entity/ConfigDataCenter.h"

#include "Entity/JsonReader.h"

namespace {
const rapidjson::Value* root(const char* path) { return JsonReader::getInstance()->open(path); }
}

ConfigDataCenter::~ConfigDataCenter() {
    // Tested first, so that shutdown does not create a reader just to empty it.
    if (JsonReader::hasInstance()) JsonReader::getInstance()->purgeAll();
}

const rapidjson::Value* ConfigDataCenter::gather() { return root("config/gather.json"); }
const rapidjson::Value* ConfigDataCenter::sheets() { return root("config/sheets.json"); }

const rapidjson::Value* ConfigDataCenter::messageBox() {
    const rapidjson::Value* r = root("config/messageBox.json");
    // Only an array with at least one element has a message object; anything else reads as none.
    if (!r || !r->IsArray() || r->Empty()) return nullptr;
    // Points inside the cached document; nothing is copied.
    return &(*r)[0];
}

const rapidjson::Value* ConfigDataCenter::item() { return root("config/Item.json"); }
const rapidjson::Value* ConfigDataCenter::monster(int /*roleId*/) { return root("config/Monster.json"); }
const rapidjson::Value* ConfigDataCenter::animation() { return root("config/Ani.json"); }
const rapidjson::Value* ConfigDataCenter::role() { return root("config/Role.json"); }
const rapidjson::Value* ConfigDataCenter::mode() { return root("config/Mode.json"); }
const rapidjson::Value* ConfigDataCenter::tuAn() { return root("config/Tuan.json"); }
const rapidjson::Value* ConfigDataCenter::yanse() { return root("config/Yanse.json"); }
