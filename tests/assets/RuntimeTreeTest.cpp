// The built runtime tree holds the sheets and pictures every screen asks for by name, each frame
// inside its page, and the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "atlas/Atlas.h"

namespace fs = std::filesystem;
using namespace molaroo::atlas;

namespace {

// MOLAROO_ASSETS wins when it is set and not empty; otherwise the directory compiled in as
// MOLAROO_ASSET_DIR is used. The empty check matters because callers append "/" and a path, which
// after an empty root would start at the top of the file system.
std::string root() {
  const char* r = std::getenv("MOLAROO_ASSETS");
  return r && *r ? r : MOLAROO_ASSET_DIR;
}

TEST(RuntimeTree, SheetsHoldTheFramesTheGameAsksFor) {
  // The names are a minimum: a sheet may hold further frames without failing here, while a name
  // missing from its sheet fails.
  const std::map<std::string, std::set<std::string>> wanted = {
      {"picture/background02.plist",
       {"loading_bg.jpg", "loading_tooth.png", "loading_tooth_blink.png", "loading_shadow.png",
        "loading_sparkle.png", "loading_bubble.png", "loading_dot.png"}},
      {"picture/common.plist",
       {"tips_finger.png", "messagebox_panel.png", "logo_molaroo.png", "common_white.png",
        "common_btn_yes.png", "common_btn_yes_pressed.png", "common_btn_yes_disabled.png",
        "common_btn_no.png", "common_btn_no_pressed.png", "common_btn_no_disabled.png",
        "common_btn_close.png", "common_btn_close_pressed.png", "common_btn_close_disabled.png",
        "common_btn_pill_green.png", "common_btn_pill_blue.png"}},
  };
  for (const auto& [sheet, frames] : wanted) {
    SheetInfo info;
    std::string error;
    ASSERT_TRUE(readPlist(root() + "/" + sheet, info, error)) << error;
    EXPECT_EQ(info.format, 1) << sheet;
    EXPECT_DOUBLE_EQ(info.scale, 2) << sheet;
    std::set<std::string> have;
    std::vector<Image> pages;
    // Pages are loaded in the order of info.pages, so a frame's page number indexes this vector
    // directly.
    for (const std::string& p : info.pages) {
      Image im;
      ASSERT_TRUE(loadPng(root() + "/" + fs::path(sheet).parent_path().string() + "/" + p, im, error)) << error;
      EXPECT_LE(im.w, 2048) << p;
      EXPECT_LE(im.h, 2048) << p;
      pages.push_back(std::move(im));
    }
    for (const SheetFrame& f : info.frames) {
      have.insert(f.name);
      // These two stop the test instead of carrying on, since the lines below index pages with
      // this number.
      ASSERT_GE(f.page, 0);
      ASSERT_LT(f.page, static_cast<int>(pages.size())) << f.name;
      // f.w and f.h are the upright size, and a rotated frame lies on its side in the page. A
      // frame 100 wide and 40 high then covers 40 by 100 there, so the sides swap for the page
      // check but not for the check against the untrimmed picture.
      const int sw = f.rotated ? f.h : f.w, sh = f.rotated ? f.w : f.h;
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + sw <= pages[f.page].w && f.y + sh <= pages[f.page].h) << f.name;
      // The trimmed part must lie inside the untrimmed picture: with srcW 100 and colorX 10, a w
      // of 90 just fits and 91 fails.
      EXPECT_TRUE(f.colorX >= 0 && f.colorY >= 0 && f.colorX + f.w <= f.srcW && f.colorY + f.h <= f.srcH) << f.name;
    }
    for (const std::string& name : frames) EXPECT_TRUE(have.count(name)) << sheet << " lacks " << name;
  }
}

TEST(RuntimeTree, ButtonStatesShareOneSizeAndMeetTheTouchTarget) {
  SheetInfo info;
  std::string error;
  ASSERT_TRUE(readPlist(root() + "/picture/common.plist", info, error)) << error;
  std::map<std::string, const SheetFrame*> byName;
  // The map points into info.frames, so that vector must stay unchanged while byName is in use.
  for (const SheetFrame& f : info.frames) byName[f.name] = &f;
  for (const char* b : {"yes", "no", "close", "pill_green", "pill_blue"}) {
    const std::string base = std::string("common_btn_") + b;
    // Looking up a missing name with [] inserts a null pointer, which the assertion catches before
    // it is followed.
    const SheetFrame* n = byName[base + ".png"];
    ASSERT_TRUE(n) << base;
    // Dividing by the sheet's scale gives layout units: at scale 2 a button needs 176 source
    // pixels to reach 88. The untrimmed size is measured, because trimming clear borders can make
    // w and h smaller.
    EXPECT_GE(n->srcW / info.scale, 88) << base;
    EXPECT_GE(n->srcH / info.scale, 88) << base;
    for (const char* state : {"_pressed.png", "_disabled.png"}) {
      const SheetFrame* s = byName[base + state];
      ASSERT_TRUE(s) << base << state;
      EXPECT_EQ(s->srcW, n->srcW) << base << state;
      EXPECT_EQ(s->srcH, n->srcH) << base << state;
    }
  }
  for (const char* icon : {"back", "forward", "left", "right", "home", "music_on", "music_off", "star", "play",
                           "replay", "camera", "share", "email", "more"}) {
    const std::string base = std::string("common_icon_") + icon;
    const SheetFrame* n = byName[base + ".png"];
    const SheetFrame* p = byName[base + "_pressed.png"];
    ASSERT_TRUE(n && p) << base;
    EXPECT_GE(n->srcW / info.scale, 88) << base;
    EXPECT_EQ(p->srcW, n->srcW) << base;
    EXPECT_EQ(p->srcH, n->srcH) << base;
  }
}

TEST(RuntimeTree, LoadingBackgroundFillsTheLayoutScreen) {
  SheetInfo info;
  std::string error;
  ASSERT_TRUE(readPlist(root() + "/picture/background02.plist", info, error)) << error;
  for (const SheetFrame& f : info.frames)
    if (f.name == "loading_bg.jpg") {
      // At scale 2 this takes a picture of 1280 by 1920 pixels.
      EXPECT_DOUBLE_EQ(f.srcW / info.scale, 640);
      EXPECT_DOUBLE_EQ(f.srcH / info.scale, 960);
      EXPECT_EQ(f.w, f.srcW) << "a full-screen picture has no clear border to trim";
      return;
    }
  FAIL() << "no loading_bg.jpg";
}

// Every full-screen background is a page of its own, exactly its size, stored for RGB565 (and so
// opaque); the rest of its sheet is premultiplied on pages of another format.
TEST(RuntimeTree, BackgroundsHaveOpaquePagesOfTheirOwn) {
  const std::pair<const char*, const char*> backgrounds[] = {
      {"picture/background02.plist", "loading_bg.jpg"}, {"picture/home.plist", "home_bg.png"},
      {"picture/room.plist", "room_out_bg.jpg"},        {"picture/mode.plist", "select_bg.png"},
      {"picture/nativead.plist", "ui_loading_bg.png"}};
  for (const auto& [sheet, frame] : backgrounds) {
    SCOPED_TRACE(sheet);
    SheetInfo info;
    std::string error;
    ASSERT_TRUE(readPlist(root() + "/" + sheet, info, error)) << error;
    EXPECT_TRUE(info.premultiplied);
    // pixelFormats runs parallel to pages, so the sizes must agree before a page number is used as
    // an index into it.
    ASSERT_EQ(info.pixelFormats.size(), info.pages.size());
    const SheetFrame* bg = nullptr;
    for (const SheetFrame& f : info.frames)
      if (f.name == frame) bg = &f;
    ASSERT_TRUE(bg) << frame;
    EXPECT_EQ(info.pixelFormats[static_cast<size_t>(bg->page)], "RGB565");
    for (const SheetFrame& f : info.frames) {
      // bg points into this same vector, so comparing addresses skips exactly the background's own
      // entry.
      if (&f == bg) continue;
      EXPECT_NE(f.page, bg->page) << f.name << " shares the background's page";
    }
    Image page;
    ASSERT_TRUE(loadPng(root() + "/" + fs::path(sheet).parent_path().string() + "/" + info.pages[bg->page], page, error));
    EXPECT_EQ(page.w, bg->w);
    EXPECT_EQ(page.h, bg->h);
    bool opaque = true;
    // Alpha is the fourth byte of each RGBA pixel. The result is gathered first, so a bad page
    // gives one failure instead of one for each pixel.
    for (size_t i = 3; i < page.rgba.size(); i += 4) opaque = opaque && page.rgba[i] == 255;
    EXPECT_TRUE(opaque);
  }
}

// Premultiplied pages never hold a colour brighter than its alpha: blending adds such a colour to what
// lies below (a fully transparent pixel with colour shows as a pale box around the picture).
TEST(RuntimeTree, PremultipliedPagesKeepColourWithinAlpha) {
  int pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root())) {
    if (entry.path().extension() != ".plist") continue;
    SheetInfo info;
    std::string error;
    // The tree holds other .plist files too, such as particle files, so one that does not read as
    // a sheet is passed over here, as is a sheet that is not premultiplied.
    if (!readPlist(entry.path().string(), info, error) || !info.premultiplied) continue;
    for (const std::string& name : info.pages) {
      const std::string file = (entry.path().parent_path() / name).string();
      SCOPED_TRACE(file);
      Image page;
      ASSERT_TRUE(loadPng(file, page, error)) << error;
      size_t bad = 0, first = 0;
      for (size_t i = 0; i + 3 < page.rgba.size(); i += 4) {
        const uint8_t a = page.rgba[i + 3];
        if (page.rgba[i] > a || page.rgba[i + 1] > a || page.rgba[i + 2] > a) {
          // Only the first bad pixel is kept, as a pixel index, and the message turns it into a
          // position: index 1030 on a page 512 wide is (6, 2).
          if (bad++ == 0) first = i / 4;
        }
      }
      EXPECT_EQ(bad, 0u) << "first at (" << first % size_t(page.w) << ", " << first / size_t(page.w) << ")";
      ++pages;
    }
  }
  // Skipped files leave no trace above, so this count keeps the test from passing when few or no
  // pages were looked at.
  EXPECT_GT(pages, 20);
}

TEST(RuntimeTree, FontIsThere) {
  // file_size throws when the file is missing, which GoogleTest reports as a failure; the lower
  // bound also catches an empty or badly shortened file.
  EXPECT_GT(fs::file_size(root() + "/fonts/Andika-Regular.ttf"), 100000u);
}

}  // namespace
