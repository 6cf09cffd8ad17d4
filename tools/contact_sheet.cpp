// Draws every frame of the given sprite sheets on one picture with its name and design size, so
// the art can be reviewed at a glance:
//   contact_sheet --font FONT.ttf --out OUT.png [--root DIR] SHEET.plist ...
// Frames are shown untrimmed on a checkerboard (so transparency shows), shrunk to fit their cell.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "atlas/Atlas.h"

using namespace molaroo::atlas;

namespace {

constexpr int kWidth = 1560;
constexpr int kCell = 250;    // picture box
constexpr int kLabel = 46;    // text under the picture
constexpr int kGap = 10;
constexpr int kHeading = 44;

// RGBA pixels, row by row from the top, starting as opaque white. Drawing changes the colours and
// leaves alpha at 255, so the finished picture is opaque.
struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 255) {}
  void blend(int x, int y, int r, int g, int b, double a) {
    // All drawing ends up here, so this one test clips whatever lies outside the canvas, and the
    // callers need no bounds checks of their own.
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Ordinary mixing by opacity: 200 drawn over 100 at a = 0.25 gives 75 + 50 = 125.
    p[0] = static_cast<unsigned char>(std::lround(p[0] * (1 - a) + r * a));
    p[1] = static_cast<unsigned char>(std::lround(p[1] * (1 - a) + g * a));
    p[2] = static_cast<unsigned char>(std::lround(p[2] * (1 - a) + b * a));
  }
  void fill(int x0, int y0, int ww, int hh, int r, int g, int b) {
    for (int y = y0; y < y0 + hh; ++y)
      for (int x = x0; x < x0 + ww; ++x) blend(x, y, r, g, b, 1);
  }
};

// After stbtt_InitFont, info points into data, so data must stay alive and unchanged for as long
// as text is drawn.
struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Draws text with its top-left at (x, y); cuts it off at maxW pixels with "...".
void text(Canvas& c, Font& f, const std::string& s, int x, int y, float px, int maxW, int r, int g, int b) {
  if (!f.ok) return;
  float scale = stbtt_ScaleForPixelHeight(&f.info, px);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  // stb_truetype places glyphs relative to the baseline, so the top edge y is moved down by the
  // scaled ascent.
  int baseline = y + static_cast<int>(std::lround(ascent * scale));
  float pen = static_cast<float>(x);
  for (size_t i = 0; i < s.size(); ++i) {
    // Each byte counts as one codepoint. The cast keeps bytes above 127 from turning negative.
    int cp = static_cast<unsigned char>(s[i]);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
    // Tested before the glyph is drawn, so no letter is cut in half. The dots are drawn by a
    // nested call whose wide limit of 1000 keeps it from cutting itself off in turn.
    if (pen + adv * scale > x + maxW) {
      text(c, f, "...", static_cast<int>(pen), y, px, 1000, r, g, b);
      return;
    }
    int gw, gh, xo, yo;
    unsigned char* bm = stbtt_GetCodepointBitmap(&f.info, scale, scale, cp, &gw, &gh, &xo, &yo);
    for (int yy = 0; yy < gh; ++yy)
      for (int xx = 0; xx < gw; ++xx)
        c.blend(static_cast<int>(pen) + xo + xx, baseline + yo + yy, r, g, b, bm[yy * gw + xx] / 255.0);
    stbtt_FreeBitmap(bm, nullptr);
    pen += adv * scale;
    if (i + 1 < s.size()) pen += scale * stbtt_GetCodepointKernAdvance(&f.info, cp, static_cast<unsigned char>(s[i + 1]));
  }
}

// Box-filtered shrink of a straight-alpha picture into the canvas over a checkerboard.
void picture(Canvas& c, const Image& im, int x0, int y0, int boxW, int boxH) {
  // The smaller ratio wins and 1.0 caps it, so pictures shrink but are not enlarged. A 484x242
  // image in a 242x242 box has ratios 0.5 and 1, so k is 0.5 and it is drawn at 242x121. The max
  // calls avoid division by zero for an empty image.
  double k = std::min({1.0, double(boxW) / std::max(im.w, 1), double(boxH) / std::max(im.h, 1)});
  int dw = std::max(1, int(im.w * k)), dh = std::max(1, int(im.h * k));
  int ox = x0 + (boxW - dw) / 2, oy = y0 + (boxH - dh) / 2;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      bool dark = ((x / 8) + (y / 8)) % 2;
      // The checkerboard pixel goes down first, so it stays visible where the picture is clear and
      // shows through where it is translucent.
      c.blend(ox + x, oy + y, dark ? 205 : 232, dark ? 210 : 236, dark ? 220 : 244, 1);
      // The source columns that fall on this pixel: with k = 0.5, x = 3 covers columns 6 and 7. At
      // least one column is taken, even if rounding makes both ends equal.
      int sx0 = int(x / k), sx1 = std::max(sx0 + 1, int((x + 1) / k));
      int sy0 = int(y / k), sy1 = std::max(sy0 + 1, int((y + 1) / k));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = sy0; sy < std::min(sy1, im.h); ++sy)
        for (int sx = sx0; sx < std::min(sx1, im.w); ++sx) {
          const unsigned char* p = &im.rgba[(static_cast<size_t>(sy) * im.w + sx) * 4];
          double pa = p[3] / 255.0;
          // Colours are weighted by their alpha so that hidden colour in clear pixels does not
          // bleed into the edges. One opaque red and one clear pixel give r / a = full red, drawn
          // at an opacity of a / n = 0.5.
          r += p[0] * pa; g += p[1] * pa; b += p[2] * pa; a += pa;
          ++n;
        }
      if (n == 0 || a <= 0) continue;
      c.blend(ox + x, oy + y, int(r / a), int(g / a), int(b / a), a / n);
    }
  // thin frame around the untrimmed size
  for (int x = ox - 1; x <= ox + dw; ++x) { c.blend(x, oy - 1, 150, 160, 180, 1); c.blend(x, oy + dh, 150, 160, 180, 1); }
  for (int y = oy - 1; y <= oy + dh; ++y) { c.blend(ox - 1, y, 150, 160, 180, 1); c.blend(ox + dw, y, 150, 160, 180, 1); }
}

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontPath, out, root;
  std::vector<std::string> sheets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--font" && i + 1 < argc) fontPath = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--root" && i + 1 < argc) root = argv[++i];
    else sheets.push_back(a);
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: contact_sheet --font FONT.ttf --out OUT.png [--root DIR] SHEET.plist ...\n");
    return 2;
  }
  Font font;
  {
    std::ifstream f(fontPath, std::ios::binary);
    // A file that cannot be opened reads as empty, which the test below turns into a sheet without
    // names rather than an error.
    font.data.assign(std::istreambuf_iterator<char>(f), {});
    font.ok = !font.data.empty() && stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0));
    if (!font.ok) std::fprintf(stderr, "contact_sheet: %s: cannot read the font; drawing without names\n", fontPath.c_str());
  }

  struct Loaded {
    std::string name;
    SheetInfo info;
    std::vector<Image> pages;
  };
  std::vector<Loaded> loaded;
  for (const std::string& s : sheets) {
    Loaded l;
    l.name = s;
    // Shortens the heading by the root and one slash: with root "assets", "assets/ui/a.plist"
    // becomes "ui/a.plist".
    if (!root.empty() && s.rfind(root, 0) == 0) l.name = s.substr(root.size() + (s.size() > root.size() && s[root.size()] == '/' ? 1 : 0));
    std::string error;
    if (!readPlist(s, l.info, error)) {
      std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
      return 1;
    }
    // Page images are looked up beside their plist. Without a slash in the path, npos + 1 wraps to
    // 0 and the directory is empty.
    std::string dir = s.substr(0, s.find_last_of('/') + 1);
    for (const std::string& p : l.info.pages) {
      Image im;
      if (!loadPng(dir + p, im, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
      }
      // picture() weights colours by alpha itself, so it needs straight alpha; premultiplied pages
      // would come out too dark.
      if (l.info.premultiplied) unpremultiply(im);
      l.pages.push_back(std::move(im));
    }
    loaded.push_back(std::move(l));
  }

  // (1560 - 10) / (250 + 10) gives 5 cells per row.
  const int perRow = (kWidth - kGap) / (kCell + kGap);
  int height = kGap;
  for (const Loaded& l : loaded) {
    // Rounds up, so 11 frames take (11 + 4) / 5 = 3 rows.
    int rows = (static_cast<int>(l.info.frames.size()) + perRow - 1) / perRow;
    // Must add up to the same steps as y takes in the drawing loop below; if it came out smaller,
    // blend would clip the last rows.
    height += kHeading + rows * (kCell + kLabel + kGap) + kGap;
  }
  // The minimum height keeps the picture valid when no sheets were given.
  Canvas c(kWidth, std::max(height, 64));
  c.fill(0, 0, c.w, c.h, 250, 248, 242);
  int y = kGap;
  for (const Loaded& l : loaded) {
    c.fill(0, y, c.w, kHeading - 6, 60, 70, 110);
    std::string head = l.name + "   (" + std::to_string(l.info.frames.size()) + " frames, " +
                       std::to_string(l.pages.size()) + " page" + (l.pages.size() == 1 ? "" : "s") + ", page 0 " +
                       std::to_string(l.info.sizeW) + "x" + std::to_string(l.info.sizeH) + ", scale " + fmt(l.info.scale) + ")";
    text(c, font, head, kGap, y + 6, 26, kWidth - 2 * kGap, 255, 255, 255);
    y += kHeading;
    int col = 0;
    for (const SheetFrame& f : l.info.frames) {
      int x = kGap + col * (kCell + kGap);
      c.fill(x, y, kCell, kCell + kLabel, 255, 255, 255);
      // A frame whose page number is out of range keeps its cell and labels but gets no picture.
      if (f.page >= 0 && f.page < static_cast<int>(l.pages.size()))
        picture(c, extractFrame(l.pages[f.page], f), x + 4, y + 4, kCell - 8, kCell - 8);
      text(c, font, f.name, x + 6, y + kCell, 19, kCell - 12, 30, 30, 40);
      // Dividing by the sheet's scale turns pixels into design units: 200 pixels at scale 2 are
      // shown as 100.
      std::string size = fmt(f.srcW / l.info.scale) + " x " + fmt(f.srcH / l.info.scale) + " units" + (f.rotated ? ", rotated" : "");
      text(c, font, size, x + 6, y + kCell + 22, 16, kCell - 12, 110, 110, 120);
      if (++col == perRow) {
        col = 0;
        y += kCell + kLabel + kGap;
      }
    }
    // Closes a row that is partly filled; a full row has already moved y on inside the loop.
    if (col != 0) y += kCell + kLabel + kGap;
    y += kGap;
  }
  std::string tmp = out + ".tmp";
  // The picture is written under a temporary name first, so a failed write leaves an existing
  // output file as it was.
  if (!stbi_write_png(tmp.c_str(), c.w, c.h, 4, c.px.data(), c.w * 4) || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "contact_sheet: %s: cannot write\n", out.c_str());
    return 1;
  }
  return 0;
}
