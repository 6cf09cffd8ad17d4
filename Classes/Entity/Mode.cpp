/*
 * Fills a mode's id and panel from one JSON object.
 */
#include "Entity/Mode.h"

#include "Entity/JsonField.h"

Mode::Mode(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    panel = getString(obj, "Panel", kFile);
}
