/*
 * Fills a record from JSON; a failed object check keeps the defaults.
 */
#include "Entity/TuAn.h"

#include "Entity/JsonField.h"

TuAn::TuAn(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    img = getString(obj, "Img", kFile);
}
