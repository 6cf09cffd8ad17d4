// Typed reads of record members. An absent member gives the default silently; a member of the wrong
// type (or an element that is not an object) gives the default with one error line, instead of the
// parser's assertion.
#pragma once
#include <string>

#include <rapidjson/document.h>

namespace jsonfield {

// A 32-bit integer member; 0 when absent, not an integer or out of range.
int getInt(const rapidjson::Value& obj, const char* key, const char* file);
// A string member; empty when absent or not a string.
std::string getString(const rapidjson::Value& obj, const char* key, const char* file);
// True when obj is an object; otherwise logs one line (the record then takes every default).
bool checkObject(const rapidjson::Value& obj, const char* file);

// True when root is an array of records. Otherwise, and for each record that is an object without
// an "ID", logs one line naming the file (and the record's position). A null root (a missing file or
// broken JSON) was reported where it was read and is not reported again.
// reportIds false leaves the "ID" check to the caller's own rules.
bool checkRecords(const rapidjson::Value* root, const char* file, bool reportIds = true);

}  // namespace jsonfield
