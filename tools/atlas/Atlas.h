// Sprite-sheet packing: loads pictures, trims their transparent borders, packs them into pages
// (power-of-two, or cut to their content) and writes the pages (PNG) and the frame list (XML plist).
// Pages may be stored premultiplied and reduced, with ordered dithering, to the colours a 16-bit
// texture format holds, so the game loads them as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace molaroo::atlas {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

// The texture format a page is meant for: its pixels are reduced to what that format holds.
enum class Format { RGBA8888, RGBA4444, RGB565 };
// "rgba8888", "rgba4444", "rgb565" (as a sheet's format file spells them); false for anything else.
[[nodiscard]] bool parseFormat(const std::string& text, Format& out);
// The name the plist gives a format: "RGBA8888", "RGBA4444", "RGB565".
const char* formatName(Format f);

struct InputFrame {
  std::string name;  // frame name the game asks for, e.g. "tips_finger.png"
  std::string path;  // PNG file to read
  // Set: the frame gets a page of its own in this format, exactly its size, with no padding (for
  // opaque full-screen backgrounds, which then need no room in a shared page).
  bool ownPage = false;
  Format ownFormat = Format::RGBA8888;
  // Above 0: the frame goes on the shared pages of group `group` (PackOptions::groupFormats[group - 1],
  // pages of their own after the sheet's shared pages) instead of the sheet's shared pages.
  int group = 0;
  // Where the frame's format was asked for (e.g. "art/x.sheet/format:3"), named in errors about it.
  std::string formatSource = {};
};

struct PackOptions {
  int maxSize = 2048;   // largest page side in pixels
  int padding = 2;      // pixels around every frame, filled by extruding its edges
  double scale = 2.0;   // content scale written into the sheet (pixels per design unit)
  // Auto turns tall frames on their side when that packs into fewer or smaller pages;
  // TallFrames always turns them (useful to check readers of turned frames).
  enum class Rotation { Never, Auto, TallFrames };
  Rotation rotation = Rotation::Auto;
  // Cut every shared page to the frames it holds instead of keeping its power-of-two size.
  bool fit = false;
  // Store pages premultiplied (the plist says so); the format reduction works on those values.
  bool premultiply = false;
  Format format = Format::RGBA8888;  // of the shared pages
  // The format of each group of frames (InputFrame::group); a group's frames share pages of their own,
  // packed like the sheet's shared pages, so one sheet may hold pages of different formats.
  std::vector<Format> groupFormats;
};

struct PlacedFrame {
  std::string name;
  int page = 0;
  int x = 0, y = 0;          // top-left of the stored picture in the page
  int w = 0, h = 0;          // trimmed size before rotation
  bool rotated = false;      // stored turned 90 degrees clockwise (occupies h by w)
  int srcW = 0, srcH = 0;    // untrimmed size
  int trimX = 0, trimY = 0;  // trimmed rect inside the untrimmed picture, top-left origin
};

struct Sheet {
  std::vector<PlacedFrame> frames;  // in input order
  std::vector<Image> pages;
  std::vector<Format> formats;  // one per page
  bool premultiplied = false;
};

// Reduces straight or premultiplied RGBA to the levels `format` holds, with a 4x4 ordered dither so
// gradients do not band; premultiplied colour never exceeds its alpha. RGB565 makes alpha opaque.
void reduceToFormat(Image& image, Format format, bool premultiplied);

// Reads a PNG as RGBA; on failure returns false and sets error to "path: reason".
[[nodiscard]] bool loadPng(const std::string& path, Image& out, std::string& error);

// Packs the frames. On failure returns false and sets error to "file: reason".
[[nodiscard]] bool pack(const std::vector<InputFrame>& frames, const PackOptions& options, Sheet& out,
                        std::string& error);

// File name of page i for a sheet written at outBase ("dir/name"): "name.png", "name-1.png", ...
std::string pageFileName(const std::string& outBase, int page);

// The plist text of a packed sheet.
std::string plistText(const Sheet& sheet, const std::string& outBase, double scale);

// Writes every page and then the plist, each through a temporary file renamed into place, so a
// failed run leaves the previous sheet (or none), never part of a new one.
[[nodiscard]] bool writeSheet(const Sheet& sheet, const std::string& outBase, double scale,
                              std::string& error);

// Reading sheets back (for the contact sheet and the tests).
struct SheetFrame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  double offsetX = 0, offsetY = 0;
  bool rotated = false;
  int srcW = 0, srcH = 0;
  int colorX = 0, colorY = 0, colorW = 0, colorH = 0;
  int page = 0;
};
struct SheetInfo {
  std::vector<SheetFrame> frames;
  std::vector<std::string> pages;  // file names relative to the plist
  int sizeW = 0, sizeH = 0;
  double scale = 1;
  int format = 0;
  bool premultiplied = false;
  std::vector<std::string> pixelFormats;  // per page, when given
};
[[nodiscard]] bool readPlist(const std::string& path, SheetInfo& out, std::string& error);

// Straight alpha again from a premultiplied page (for drawing it as a picture).
void unpremultiply(Image& image);

// The untrimmed picture of a frame, rebuilt from its page.
Image extractFrame(const Image& page, const SheetFrame& frame);

}  // namespace molaroo::atlas
