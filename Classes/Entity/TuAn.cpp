#include "Entity/TuAn.h"

#include "Entity/JsonField.h"

namespace {
constexpr const char* kFile = "config/Tuan.json";
}

TuAn::TuAn(const rapidjson::Value& obj) {
    using namespace jsonfield;
    if (!checkObject(obj, kFile)) return;
    id = getInt(obj, "ID", kFile);
    img = getString(obj, "Img", kFile);
}
