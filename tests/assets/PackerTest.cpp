// The atlas packer: trimming and offsets, rotation, padding with extruded edges, power-of-two
// pages, more pages when one is not enough, and the errors that must stop the build without
// leaving a half-written sheet; format files and their groups of frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "atlas/Atlas.h"
#include "atlas/FormatFile.h"

namespace fs = std::filesystem;
using namespace molaroo::atlas;

namespace {

class Packer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("molaroo_packer_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A w by h picture, clear except an opaque rect (x, y, rw, rh) of colour rgb.
  std::string picture(const std::string& name, int w, int h, int x, int y, int rw, int rh,
                      unsigned rgb = 0xFF0000) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
    for (int yy = y; yy < y + rh; ++yy)
      for (int xx = x; xx < x + rw; ++xx) {
        unsigned char* p = &px[(static_cast<size_t>(yy) * w + xx) * 4];
        p[0] = rgb >> 16;
        p[1] = (rgb >> 8) & 255;
        p[2] = rgb & 255;
        p[3] = 255;
      }
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
    return path;
  }

  static const unsigned char* at(const Image& im, int x, int y) {
    return &im.rgba[(static_cast<size_t>(y) * im.w + x) * 4];
  }

  fs::path dir_;
};

TEST_F(Packer, TrimsAndRecordsWhereTheTrimmedRectSat) {
  // 40x30 picture, opaque 10x6 at (4, 2): trimmed centre (9, 5) against (20, 15).
  std::vector<InputFrame> in = {{"a.png", picture("a.png", 40, 30, 4, 2, 10, 6)}};
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, PackOptions{}, sheet, error)) << error;
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 2, error)) << error;
  SheetInfo info;
  ASSERT_TRUE(readPlist((dir_ / "s.plist").string(), info, error)) << error;
  ASSERT_EQ(info.frames.size(), 1u);
  const SheetFrame& f = info.frames[0];
  EXPECT_EQ(f.name, "a.png");
  EXPECT_EQ(f.w, 10);
  EXPECT_EQ(f.h, 6);
  EXPECT_EQ(f.srcW, 40);
  EXPECT_EQ(f.srcH, 30);
  EXPECT_EQ(f.colorX, 4);
  EXPECT_EQ(f.colorY, 2);
  EXPECT_DOUBLE_EQ(f.offsetX, 9 - 20);
  EXPECT_DOUBLE_EQ(f.offsetY, 15 - 5);  // y up
  EXPECT_EQ(info.format, 1);
  EXPECT_DOUBLE_EQ(info.scale, 2);
  ASSERT_EQ(info.pages, std::vector<std::string>{"s.png"});
  // A frame sits at least the padding away from the page edge.
  EXPECT_GE(f.x, 2);
  EXPECT_GE(f.y, 2);
}

class PackerRotation : public Packer, public ::testing::WithParamInterface<PackOptions::Rotation> {};

TEST_P(PackerRotation, PagesArePowerOfTwoAndFramesRoundTripPixelForPixel) {
  PackOptions o;
  o.rotation = GetParam();
  std::vector<InputFrame> in;
  for (int i = 0; i < 12; ++i) {
    std::string n = "f" + std::to_string(i) + ".png";
    int w = 10 + 7 * i, h = 60 - 4 * i;  // some wide, some tall
    in.push_back({n, picture(n, w + 4, h + 4, 2, 2, w, h, 0x102030u * (i + 1))});
  }
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 2, error)) << error;
  SheetInfo info;
  ASSERT_TRUE(readPlist((dir_ / "s.plist").string(), info, error)) << error;
  Image page;
  ASSERT_TRUE(loadPng((dir_ / "s.png").string(), page, error)) << error;
  EXPECT_EQ(page.w & (page.w - 1), 0);
  EXPECT_EQ(page.h & (page.h - 1), 0);
  EXPECT_EQ(info.sizeW, page.w);
  EXPECT_EQ(info.sizeH, page.h);
  bool anyRotated = false;
  for (size_t i = 0; i < in.size(); ++i) {
    Image original, rebuilt = extractFrame(page, info.frames[i]);
    ASSERT_TRUE(loadPng(in[i].path, original, error));
    EXPECT_EQ(rebuilt.w, original.w);
    EXPECT_EQ(rebuilt.h, original.h);
    EXPECT_EQ(rebuilt.rgba, original.rgba) << in[i].name << (info.frames[i].rotated ? " (rotated)" : "");
    anyRotated |= info.frames[i].rotated;
    // stored size (h by w when rotated) stays inside the page
    int sw = info.frames[i].rotated ? info.frames[i].h : info.frames[i].w;
    int sh = info.frames[i].rotated ? info.frames[i].w : info.frames[i].h;
    EXPECT_LE(info.frames[i].x + sw, page.w);
    EXPECT_LE(info.frames[i].y + sh, page.h);
  }
  EXPECT_EQ(anyRotated, GetParam() == PackOptions::Rotation::TallFrames);
}

INSTANTIATE_TEST_SUITE_P(Modes, PackerRotation,
                         ::testing::Values(PackOptions::Rotation::Never, PackOptions::Rotation::TallFrames));

TEST_F(Packer, TakesThePowerOfTwoPageOfTheSmallestAreaSquareOrNot) {
  // Opaque frames (nothing trimmed), 2 pixels of padding on each side, no turning.
  struct Case {
    std::vector<std::pair<int, int>> frames;
    int pageW, pageH;
  } cases[] = {
      {{{60, 60}}, 64, 64},
      {{{1000, 400}}, 1024, 512},
      {{{400, 1000}}, 512, 1024},
      {{{1000, 500}, {1000, 500}}, 1024, 1024},
      {{{960, 1440}}, 1024, 2048},   // a 640x960 background at scale 1.5
      {{{1280, 1920}}, 2048, 2048},  // the same at scale 2
      {{{1020, 1020}}, 1024, 1024},  // exactly fills its page with the padding
  };
  PackOptions o;
  o.rotation = PackOptions::Rotation::Never;
  for (const Case& c : cases) {
    std::vector<InputFrame> in;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      auto [w, h] = c.frames[i];
      std::string n = "f" + std::to_string(i) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      in.push_back({n, picture(n, w, h, 0, 0, w, h)});
    }
    const std::string what = std::to_string(c.frames[0].first) + "x" + std::to_string(c.frames[0].second);
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(pack(in, o, sheet, error)) << what << ": " << error;
    ASSERT_EQ(sheet.pages.size(), 1u) << what;
    EXPECT_EQ(sheet.pages[0].w, c.pageW) << what;
    EXPECT_EQ(sheet.pages[0].h, c.pageH) << what;
    // The sheet's own content scale reaches the plist.
    ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 1.5, error)) << error;
    SheetInfo info;
    ASSERT_TRUE(readPlist((dir_ / "s.plist").string(), info, error)) << error;
    EXPECT_DOUBLE_EQ(info.scale, 1.5) << what;
    EXPECT_EQ(info.sizeW, c.pageW) << what;
    EXPECT_EQ(info.sizeH, c.pageH) << what;
  }
}

TEST_F(Packer, RotatedFrameIsStoredClockwise) {
  // One tall frame with a marked top-left pixel: when stored rotated clockwise the mark lands at
  // the stored rect's top-right.
  std::vector<unsigned char> px(4 * 6 * 4, 255);
  for (int i = 0; i < 4 * 6; ++i) px[i * 4 + 0] = 0;  // cyan everywhere
  px[0] = 255; px[1] = 0; px[2] = 0;                   // red mark at (0, 0)
  std::string path = (dir_ / "tall.png").string();
  ASSERT_TRUE(stbi_write_png(path.c_str(), 4, 6, 4, px.data(), 16));
  Sheet sheet;
  std::string error;
  PackOptions o;
  o.rotation = PackOptions::Rotation::TallFrames;
  ASSERT_TRUE(pack({{"tall.png", path}}, o, sheet, error)) << error;
  const PlacedFrame& f = sheet.frames[0];
  ASSERT_TRUE(f.rotated);
  const Image& page = sheet.pages[f.page];
  const unsigned char* mark = at(page, f.x + f.h - 1, f.y);
  EXPECT_EQ(mark[0], 255);
  EXPECT_EQ(mark[1], 0);
}

TEST_F(Packer, PaddingRepeatsTheEdgePixels) {
  std::vector<InputFrame> in = {{"g.png", picture("g.png", 8, 8, 0, 0, 8, 8, 0x00FF00)}};
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, PackOptions{}, sheet, error)) << error;
  const PlacedFrame& f = sheet.frames[0];
  const Image& page = sheet.pages[0];
  for (int d = 1; d <= 2; ++d) {
    EXPECT_EQ(at(page, f.x - d, f.y)[1], 255) << "left padding " << d;
    EXPECT_EQ(at(page, f.x + f.w - 1 + d, f.y + f.h - 1)[1], 255) << "right padding " << d;
    EXPECT_EQ(at(page, f.x, f.y - d)[3], 255) << "top padding " << d;
    EXPECT_EQ(at(page, f.x - d, f.y - d)[3], 255) << "corner " << d;
  }
}

TEST_F(Packer, SpillsOntoMorePagesWhenOneIsFull) {
  PackOptions o;
  o.maxSize = 64;
  std::vector<InputFrame> in;
  for (int i = 0; i < 6; ++i) {
    std::string n = "b" + std::to_string(i) + ".png";
    in.push_back({n, picture(n, 40, 40, 0, 0, 40, 40)});  // 44x44 with padding: one a page
  }
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  EXPECT_EQ(sheet.pages.size(), 6u);
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "multi").string(), 2, error)) << error;
  SheetInfo info;
  ASSERT_TRUE(readPlist((dir_ / "multi.plist").string(), info, error)) << error;
  ASSERT_EQ(info.pages.size(), 6u);
  EXPECT_EQ(info.pages[1], "multi-1.png");
  for (const std::string& p : info.pages) EXPECT_TRUE(fs::exists(dir_ / p)) << p;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(info.frames[i].page, sheet.frames[i].page);
}

TEST_F(Packer, FullyClearPictureKeepsItsSize) {
  std::vector<InputFrame> in = {{"none.png", picture("none.png", 20, 10, 0, 0, 0, 0)}};
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, PackOptions{}, sheet, error)) << error;
  EXPECT_EQ(sheet.frames[0].srcW, 20);
  EXPECT_EQ(sheet.frames[0].srcH, 10);
  EXPECT_EQ(sheet.frames[0].w, 1);
}

TEST_F(Packer, BadInputStopsWithFileAndReasonAndWritesNothing) {
  const std::string good = picture("good.png", 8, 8, 0, 0, 8, 8);
  const std::string big = picture("big.png", 80, 20, 0, 0, 80, 20);
  const std::string broken = (dir_ / "broken.png").string();
  std::ofstream(broken) << "not a png at all";
  const std::string missing = (dir_ / "missing.png").string();

  struct Case {
    const char* what;
    std::vector<InputFrame> in;
    std::string expectFile;
    const char* expectReason;
  };
  PackOptions small;
  small.maxSize = 64;
  const Case cases[] = {
      {"broken picture", {{"g.png", good}, {"b.png", broken}}, broken, "cannot read picture"},
      {"missing picture", {{"m.png", missing}}, missing, "cannot read picture"},
      {"frame too big for the largest page", {{"g.png", good}, {"big.png", big}}, big, "does not fit the largest page"},
      {"duplicate frame name", {{"same.png", good}, {"same.png", big}}, big, "duplicate frame name \"same.png\""},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    std::string error;
    EXPECT_FALSE(pack(c.in, small, sheet, error)) << c.what;
    EXPECT_NE(error.find(c.expectFile), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expectReason), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(Packer, FailedWriteLeavesNoTemporaryFiles) {
  std::vector<InputFrame> in = {{"a.png", picture("a.png", 8, 8, 0, 0, 8, 8)}};
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, PackOptions{}, sheet, error)) << error;
  const std::string base = (dir_ / "keep").string();
  ASSERT_TRUE(writeSheet(sheet, base, 2, error)) << error;
  // The plist's place is taken by a directory, so the final rename fails.
  fs::remove(base + ".plist");
  fs::create_directories(base + ".plist/blocker");
  EXPECT_FALSE(writeSheet(sheet, base, 2, error));
  EXPECT_NE(error.find("keep.plist"), std::string::npos) << error;
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST(PlistText, EscapesFrameNames) {
  Sheet sheet;
  sheet.pages.push_back(Image{1, 1, std::vector<std::uint8_t>(4, 0)});
  PlacedFrame f;
  f.name = "a&b<c>.png";
  f.w = f.h = f.srcW = f.srcH = 1;
  sheet.frames.push_back(f);
  std::string text = plistText(sheet, "x", 2);
  EXPECT_NE(text.find("<key>a&amp;b&lt;c&gt;.png</key>"), std::string::npos) << text;
}

}  // namespace

namespace {

// A build-time sheet in a 16-bit format: a background on an RGB565 page of its own, exactly its
// size; the other frames on a premultiplied RGBA4444 page cut to what it holds; the plist names
// every page's format, and the written pages read back as they were packed.
TEST_F(Packer, FormatsOwnPagesAndFittedPagesRoundTrip) {
  std::vector<InputFrame> in = {{"bg.png", picture("bg.png", 40, 60, 0, 0, 40, 60, 0x3366CC)},
                                {"a.png", picture("a.png", 20, 10, 0, 0, 20, 10, 0xFF8800)},
                                {"b.png", picture("b.png", 8, 8, 2, 2, 4, 4, 0x00FF00)}};
  in[0].ownPage = true;
  in[0].ownFormat = Format::RGB565;
  PackOptions o;
  o.fit = o.premultiply = true;
  o.format = Format::RGBA4444;
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  ASSERT_EQ(sheet.pages.size(), 2u);
  EXPECT_EQ(sheet.frames[0].page, 1);
  EXPECT_EQ(sheet.pages[1].w, 40);
  EXPECT_EQ(sheet.pages[1].h, 60);
  // Fitted: 20 + 2 * 2 padding wide, the two frames' padded heights stacked or side by side.
  EXPECT_LE(sheet.pages[0].w, 32);
  EXPECT_LE(sheet.pages[0].h, 24);
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 2, error)) << error;
  SheetInfo info;
  ASSERT_TRUE(readPlist((dir_ / "s.plist").string(), info, error)) << error;
  EXPECT_TRUE(info.premultiplied);
  EXPECT_EQ(info.pixelFormats, (std::vector<std::string>{"RGBA4444", "RGB565"}));
  for (size_t i = 0; i < info.pages.size(); ++i) {
    Image page;
    ASSERT_TRUE(loadPng((dir_ / info.pages[i]).string(), page, error)) << error;
    EXPECT_EQ(page.rgba, sheet.pages[i].rgba) << info.pages[i];
  }
  // Every value sits on a level the format holds.
  for (unsigned char v : sheet.pages[0].rgba) EXPECT_EQ(v % 17, 0) << int(v);
}

// Ordered dithering keeps a smooth ramp's average colour (no banding into flat steps), keeps
// premultiplied colour within its alpha, and a picture with a clear pixel cannot go to RGB565.
TEST_F(Packer, ReducedRampKeepsItsAverageAndOpacityIsRequiredForRgb565) {
  Image ramp;
  ramp.w = 256;
  ramp.h = 4;
  ramp.rgba.resize(256 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x) {
      unsigned char* p = &ramp.rgba[(static_cast<size_t>(y) * 256 + x) * 4];
      p[0] = p[1] = p[2] = static_cast<unsigned char>(x * 0.8);
      p[3] = 204;  // 0.8: the colour is premultiplied by it
    }
  for (Format f : {Format::RGBA4444, Format::RGB565}) {
    Image reduced = ramp;
    reduceToFormat(reduced, f, true);
    for (int x0 = 0; x0 < 256; x0 += 4) {
      double want = 0, got = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = x0; x < x0 + 4; ++x) {
          want += at(ramp, x, y)[1];
          got += at(reduced, x, y)[1];
          if (f == Format::RGBA4444) {
            EXPECT_LE(at(reduced, x, y)[1], at(reduced, x, y)[3]);
          }
        }
      EXPECT_NEAR(got / 16, want / 16, f == Format::RGB565 ? 1.5 : 4.5) << formatName(f) << " at " << x0;
    }
  }
  std::vector<InputFrame> in = {{"edge.png", (dir_ / "edge.png").string()}};
  {
    // One half-clear pixel inside the picture.
    std::vector<unsigned char> px(8 * 8 * 4, 255);
    px[(3 * 8 + 3) * 4 + 3] = 100;
    ASSERT_TRUE(stbi_write_png(in[0].path.c_str(), 8, 8, 4, px.data(), 8 * 4));
  }
  in[0].ownPage = true;
  in[0].ownFormat = Format::RGB565;
  Sheet sheet;
  std::string error;
  EXPECT_FALSE(pack(in, PackOptions{}, sheet, error));
  EXPECT_NE(error.find("not opaque"), std::string::npos) << error;
}

}  // namespace

namespace {

// Groups of frames: a sheet's ungrouped frames on its RGBA4444 shared page, a group on an RGBA8 page
// of its own, an own page after them; every frame reads back from the page its group put it on, the
// RGBA8 group's pixels unreduced.
TEST_F(Packer, GroupsOfFramesGetSharedPagesInTheirOwnFormat) {
  std::vector<InputFrame> in = {{"ya_01.png", picture("ya_01.png", 10, 10, 0, 0, 10, 10, 0x123456)},
                                {"fx_glow.png", picture("fx_glow.png", 12, 8, 0, 0, 12, 8, 0x817263)},
                                {"bg.png", picture("bg.png", 16, 16, 0, 0, 16, 16, 0x3366CC)},
                                {"ya_02.png", picture("ya_02.png", 10, 10, 0, 0, 10, 10, 0x654321)},
                                {"tray.png", picture("tray.png", 30, 6, 0, 0, 30, 6, 0x0A0B0C)}};
  FormatFile file;
  std::string error;
  ASSERT_TRUE(parseFormatFile("# formats\nrgba4444\nbg.png rgb565\ngroup rgba8888 fx_* tray.png\n", "s/format",
                              file, error)) << error;
  PackOptions o;
  o.fit = o.premultiply = true;
  ASSERT_TRUE(applyFormatFile(file, "s/format", in, o, error)) << error;
  Sheet sheet;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  ASSERT_EQ(sheet.pages.size(), 3u);
  EXPECT_EQ(sheet.formats, (std::vector<Format>{Format::RGBA4444, Format::RGBA8888, Format::RGB565}));
  const std::vector<int> pageOf = {0, 1, 2, 0, 1};
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(sheet.frames[i].page, pageOf[i]) << in[i].name;
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 2, error)) << error;
  SheetInfo info;
  ASSERT_TRUE(readPlist((dir_ / "s.plist").string(), info, error)) << error;
  EXPECT_EQ(info.pixelFormats, (std::vector<std::string>{"RGBA4444", "RGBA8888", "RGB565"}));
  for (size_t i = 0; i < info.frames.size(); ++i) {
    Image page;
    ASSERT_TRUE(loadPng((dir_ / info.pages[static_cast<size_t>(info.frames[i].page)]).string(), page, error)) << error;
    Image frame = extractFrame(page, info.frames[i]);
    Image want;
    ASSERT_TRUE(loadPng(in[i].path, want, error)) << error;
    ASSERT_EQ(frame.w, want.w) << in[i].name;
    const unsigned char* got = at(frame, frame.w / 2, frame.h / 2);
    const unsigned char* exp = at(want, want.w / 2, want.h / 2);
    const int tolerance = pageOf[i] == 1 ? 0 : 9;  // 4 or 5 bits a channel lose up to half a step
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], exp[c], tolerance) << in[i].name << " channel " << c;
  }
  // Written again without its groups the sheet has one page: the two pages of the run before are gone.
  for (InputFrame& f : in) f.group = 0, f.ownPage = false;
  o.groupFormats.clear();
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  ASSERT_EQ(sheet.pages.size(), 1u);
  ASSERT_TRUE(writeSheet(sheet, (dir_ / "s").string(), 2, error)) << error;
  EXPECT_TRUE(fs::exists(dir_ / "s.png"));
  EXPECT_FALSE(fs::exists(dir_ / "s-1.png"));
  EXPECT_FALSE(fs::exists(dir_ / "s-2.png"));
}

// Every mistake in a format file stops the packer naming the file, the line and the frame or pattern.
TEST_F(Packer, FormatFileMistakesNameTheirLine) {
  std::vector<InputFrame> frames = {{"ya_01.png", picture("ya_01.png", 4, 4, 0, 0, 4, 4)},
                                    {"ya_02.png", (dir_ / "ya_02.png").string()},
                                    {"fx.png", picture("fx.png", 4, 4, 0, 0, 4, 4)}};
  {
    std::vector<unsigned char> px(4 * 4 * 4, 255);
    px[(0 * 4 + 2) * 4 + 3] = 128;  // one half-clear pixel inside the picture
    ASSERT_TRUE(stbi_write_png(frames[1].path.c_str(), 4, 4, 4, px.data(), 4 * 4));
  }
  struct Case {
    const char* text;
    const char* error;  // expected in the message; empty: the file applies, the pack fails
    const char* packError;
  };
  const Case cases[] = {
      {"rgba4444\n\ngroup rgba8888 tools_*\n", "f:3: \"tools_*\" matches no frame", ""},
      {"group rgba8888 ya_*\ngroup rgba4444 fx.png ya_02.png\n", "f:2: frame \"ya_02.png\" (matched by \"ya_02.png\") already has its page from line 1", ""},
      {"ya_01.png rgb565\ngroup rgba4444 ya_0?.png\n", "f:2: frame \"ya_01.png\" (matched by \"ya_0?.png\") already has its page from line 1", ""},
      {"missing.png rgb565\n", "f:1: names no frame \"missing.png\"", ""},
      {"rgba4444\n# shared\nrgba8888\n", "f:3: a second shared-page format (the first is on line 1)", ""},
      {"group rgba4444\n", "f:1: expected a format", ""},
      {"group rgb555 ya_*\n", "f:1: expected a format", ""},
      {"rgba8888 ya_01.png\n", "f:1: expected a format", ""},
      // ya_02.png has clear pixels: the group's rgb565 cannot hold them.
      {"rgba4444\ngroup rgb565 ya_0*\n", "", "not opaque (pixel 2,0), so it cannot be stored as rgb565 (asked for at f:2)"},
  };
  for (const Case& c : cases) {
    std::vector<InputFrame> in = frames;
    FormatFile file;
    PackOptions o;
    std::string error;
    bool ok = parseFormatFile(c.text, "f", file, error) && applyFormatFile(file, "f", in, o, error);
    if (*c.error) {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
      continue;
    }
    ASSERT_TRUE(ok) << c.text << "\n" << error;
    Sheet sheet;
    EXPECT_FALSE(pack(in, o, sheet, error)) << c.text;
    EXPECT_NE(error.find(c.packError), std::string::npos) << c.text << "\n" << error;
  }
}

// A fitted page is not cut from the power-of-two layout: a wide card with two thin bars goes on a page
// as wide as the card with the bars below it, not beside it on a page half as wide again.
TEST_F(Packer, FittedPageIsNoWiderThanItsFramesNeed) {
  std::vector<InputFrame> in = {{"card.png", picture("card.png", 130, 140, 0, 0, 130, 140)},
                                {"bar1.png", picture("bar1.png", 80, 6, 0, 0, 80, 6)},
                                {"bar2.png", picture("bar2.png", 80, 6, 0, 0, 80, 6)}};
  PackOptions o;
  o.fit = true;
  o.maxSize = 256;
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  ASSERT_EQ(sheet.pages.size(), 1u);
  EXPECT_EQ(sheet.pages[0].w, 134);  // the card plus its padding
  EXPECT_EQ(sheet.pages[0].h, 164);  // and the two padded bars under it
  o.fit = false;
  ASSERT_TRUE(pack(in, o, sheet, error)) << error;
  EXPECT_EQ(sheet.pages[0].w, 256);  // unfitted pages stay powers of two
}

TEST(FormatPattern, MatchesWholeNamesWithStarAndQuestionMark) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {{"ya_*", "ya_01.png", true},        {"ya_*", "xya_01.png", false},
                        {"*.png", "a.png", true},           {"*.png", "a.png.svg", false},
                        {"ya_??.png", "ya_01.png", true},   {"ya_??.png", "ya_1.png", false},
                        {"*_up*", "ya_kong_up.png", true},  {"a*b*c", "aXbYbZc", true},
                        {"a*b*c", "aXbYbZ", false},         {"*", "", true},
                        {"tray.png", "tray.png", true},     {"tray.png", "tray.pn", false}};
  for (const Case& c : cases) EXPECT_EQ(matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
