#include "Entity/Mode.h"

#include "Entity/JsonField.h"

namespace {
constexpr const char* kFile = "config/Mode.json";
}

Mode::Mode(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    panel = getString(obj, "Panel", kFile);
}
