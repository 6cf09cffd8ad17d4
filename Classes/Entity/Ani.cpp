/*
 * Fills one animation record from its JSON object; a non-object leaves id 0 and empty names.
 */
#include "Entity/Ani.h"

#include "Entity/JsonField.h"

Ani::Ani(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    filePath = getString(obj, "FilePath", kFile);
    fileName = getString(obj, "FileName", kFile);
    aniName = getString(obj, "AniName", kFile);
}
