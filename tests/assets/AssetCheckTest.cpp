// The check that text assets pass before they are copied: a broken file is named with the line
// of its fault; good files and files of other kinds pass.
#include <gtest/gtest.h>

#include <string>

#include "check/AssetCheck.h"

using molaroo::check::checkText;
using molaroo::check::needsCheck;

namespace {

// Feeds checkText small file texts held in memory and compares both its verdict and the start of
// its error. Each Case row becomes one run of the parameterised test, so a new kind of broken file
// needs only a new row. needsCheck, which sees nothing but the file name, has a plain test of its
// own.
struct Case {
  const char* name;
  const char* text;
  bool ok;
  const char* expect;  // start of the error: "file:line:"
};

class CheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(CheckCase, ReportsFileAndLine) {
  const Case& c = GetParam();
  std::string error;
  EXPECT_EQ(checkText(c.name, c.text, error), c.ok) << error;
  if (!c.ok) {
    // rfind with position 0 can match only at the very start, so the error has to open with the
    // file and line; the wording after that is free.
    EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckCase,
    ::testing::Values(
        Case{"config/a.json", "[{\"File\": \"x.plist\"}]", true, ""},
        Case{"config/a.json", "[\n {\"File\": \"x.plist\"},\n {\"File\" \"y\"}\n]", false, "config/a.json:3:"},
        Case{"config/a.json", "{\n\"a\": 1,\n}\n", false, "config/a.json:3:"},
        Case{"config/empty.json", "", false, "config/empty.json:1:"},
        Case{"Ani/L/L.ExportJson", "{\"armature_data\": [}", false, "Ani/L/L.ExportJson:1:"},
        Case{"Particles/p.plist", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n<key>a</key><real>1</real>\n</dict></plist>", true, ""},
        Case{"Particles/p.plist", "<?xml version=\"1.0\"?>\n<plist><dict>\n<key>a</key><real>1</real>\n</dict>", false, "Particles/p.plist:4:"},
        Case{"Particles/p.plist", "<?xml version=\"1.0\"?>\n<html><body/></html>", false, "Particles/p.plist:2:"},
        Case{"Particles/p.plist", "<plist><dict>\n<key>a</key><real>1</real>\n<key>b</key>\n</dict></plist>", false, "Particles/p.plist:3:"},
        Case{"Shaders/a.fsh", "not json {", true, ""}));

TEST(CheckKinds, OnlyJsonAndPlistAreChecked) {
  EXPECT_TRUE(needsCheck("UI/UI_Home.json"));
  EXPECT_TRUE(needsCheck("Ani/LoadAnimation/LoadAnimation.ExportJson"));
  EXPECT_TRUE(needsCheck("Particles/star.plist"));
  EXPECT_FALSE(needsCheck("Shaders/gray.fsh"));
  EXPECT_FALSE(needsCheck("config/readme.txt"));
}

}  // namespace
