/*
 * Turns a set of PNG pictures into sheet pages plus a plist describing them, and reads such a
 * plist back. The way out is pack, which loads, trims, checks, lays out and copies the pictures
 * into pages held in memory, then writeSheet, which encodes those pages and the plist to disk. The
 * way back is readPlist for the frame records and extractFrame for cutting one picture out of a
 * decoded page at its untrimmed size, with unpremultiply for pages whose colours were multiplied
 * by alpha. Both directions rely on the same conventions: a frame's position is that of its
 * picture inside the padding, its width and height are those of the upright picture even when it
 * is stored turned, and pages are numbered from 0.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <pugixml.hpp>
#include <unistd.h>

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

namespace fs = std::filesystem;

namespace molaroo::atlas {

// Asks the decoder for four channels whatever the file holds, so the rest of the code can count on
// four bytes per pixel; the file's own channel count in n goes unused. On failure out is left as
// it was.
bool loadPng(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": cannot read picture (" + (why ? why : "unknown error") + ")";
    return false;
  }
  out.w = w;
  out.h = h;
  // The pixels are copied because the decoder owns its buffer, which has to go back through
  // stbi_image_free.
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// Matches the lower-case spellings exactly; on any other text it returns false and leaves out
// unchanged.
bool parseFormat(const std::string& text, Format& out) {
  if (text == "rgba8888") out = Format::RGBA8888;
  else if (text == "rgba4444") out = Format::RGBA4444;
  else if (text == "rgb565") out = Format::RGB565;
  else return false;
  return true;
}

// Gives the upper-case spelling that plistText writes, which is not the one parseFormat accepts.
const char* formatName(Format f) {
  switch (f) {
    case Format::RGBA4444: return "RGBA4444";
    case Format::RGB565: return "RGB565";
    case Format::RGBA8888: break;
  }
  return "RGBA8888";
}

// Rounds each channel to the levels the format can hold, using ordered dithering, and widens the
// result back to 8 bits. The image therefore stays four bytes per pixel; only the values in it
// change.
void reduceToFormat(Image& image, Format format, bool premultiplied) {
  if (format == Format::RGBA8888) return;
  // Bits kept of R, G, B, A.
  const int bits[4] = {format == Format::RGB565 ? 5 : 4, format == Format::RGB565 ? 6 : 4,
                       format == Format::RGB565 ? 5 : 4, format == Format::RGB565 ? 0 : 4};
  // Each number from 0 to 15 occurs once, so every 4 by 4 block of the page uses sixteen evenly
  // spread thresholds, from 1/32 to 31/32.
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < image.h; ++y)
    for (int x = 0; x < image.w; ++x) {
      std::uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.w + x) * 4];
      // A threshold in (0, 1): a value k + f between two levels rounds up with probability f.
      const double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
      int q[4];
      for (int c = 0; c < 4; ++c) {
        if (bits[c] == 0) {
          q[c] = -1;
          continue;
        }
        const int levels = (1 << bits[c]) - 1;
        // Example with 4 bits: 100 * 15 / 255 is 5.88, so the two lowest thresholds (0.03 and
        // 0.09) give level 5 and the other fourteen give 6. These widen to 85 and 102, averaging
        // 99.9 over the block. 0 and 255 come out unchanged at every threshold, so clear pixels
        // stay clear and opaque ones opaque.
        q[c] = std::min(levels, static_cast<int>(std::floor(px[c] * levels / 255.0 + t)));
      }
      // A premultiplied colour must not exceed its alpha, or blending would add too much light, so
      // the colour levels are capped at the alpha level.
      if (format == Format::RGBA4444 && premultiplied)
        for (int c = 0; c < 3; ++c) q[c] = std::min(q[c], q[3]);
      for (int c = 0; c < 4; ++c) {
        // A channel with no bits, the alpha of RGB565, reads as opaque. The empty space of such a
        // page thus becomes opaque too.
        if (q[c] < 0) {
          px[c] = 255;
          continue;
        }
        const int levels = (1 << bits[c]) - 1;
        // Adding half of levels rounds to the nearest: level 16 of 31 becomes (4080 + 15) / 31 =
        // 132. For 4 bits the result is exactly 17 times the level.
        px[c] = static_cast<std::uint8_t>((q[c] * 255 + levels / 2) / levels);
      }
    }
}

namespace {

// Multiplies colour by alpha, rounding to nearest: 200 at alpha 128 becomes (25600 + 127) / 255 =
// 100. Alpha 255 leaves colours as they are, and alpha 0 turns them black.
void premultiplyImage(Image& image) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 127) / 255);
  }
}

// One input picture on its way through pack: the whole decoded image and, in its pixel
// coordinates, the rectangle that trim found worth storing.
struct Work {
  Image image;
  int trimX = 0, trimY = 0, trimW = 1, trimH = 1;
  std::string path;
};

// Smallest rectangle holding every pixel with some coverage; a fully clear picture keeps one
// clear pixel at its centre so it still has a place in the sheet.
void trim(Work& w) {
  const Image& im = w.image;
  // Starts as an inside-out rectangle, so the first covered pixel sets all four edges, and x1
  // still at -1 after the scan means that none was found.
  int x0 = im.w, y0 = im.h, x1 = -1, y1 = -1;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x)
      if (im.rgba[(static_cast<size_t>(y) * im.w + x) * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    w.trimX = im.w / 2;
    w.trimY = im.h / 2;
    w.trimW = w.trimH = 1;
    if (im.w == 0 || im.h == 0) w.trimX = w.trimY = 0;
    return;
  }
  w.trimX = x0;
  w.trimY = y0;
  // Both edges are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
  w.trimW = x1 - x0 + 1;
  w.trimH = y1 - y0 + 1;
}

// Result of one packing attempt. Page numbers in it start at 0, and pack shifts them to their
// place in the sheet. area sums the page sizes as layout chose them and serves to compare
// attempts; layoutShared does not update it when it cuts pages afterwards.
struct Layout {
  std::vector<PlacedFrame> placed;               // by input index
  std::vector<std::pair<int, int>> pageSizes;
  long long area = 0;
  bool failed = false;
};

// A power of two has a single bit set, so clearing the lowest one leaves nothing: 8 & 7 is 0,
// while 12 & 11 is 8.
bool isPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Tries to place every rect of idx in one w by h page. Returns the indices that did not fit.
std::vector<int> packPage(int w, int h, const std::vector<int>& idx, const std::vector<int>& rw,
                          const std::vector<int>& rh, std::vector<std::pair<int, int>>& pos) {
  // One node per pixel column lets the packer place rectangles at any x; with fewer nodes it would
  // round widths up. The nodes must outlive the context, which points into them.
  std::vector<stbrp_node> nodes(static_cast<size_t>(w));
  stbrp_context ctx;
  stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
  std::vector<stbrp_rect> rects(idx.size());
  for (size_t i = 0; i < idx.size(); ++i) {
    // The id is the position within idx, not the frame index, so results are mapped back through
    // idx. pos is indexed by frame and is written only for frames that were placed; other entries
    // keep their old values.
    rects[i].id = static_cast<int>(i);
    rects[i].w = rw[idx[i]];
    rects[i].h = rh[idx[i]];
    rects[i].x = rects[i].y = 0;
    rects[i].was_packed = 0;
  }
  stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
  std::vector<int> left;
  for (const stbrp_rect& r : rects) {
    if (r.was_packed)
      pos[idx[r.id]] = {r.x, r.y};
    else
      left.push_back(idx[r.id]);
  }
  return left;
}

// Packs with the given per-frame rotation choice; power-of-two pages, the smallest page that
// holds all remaining frames, or a full-size page and the rest on further pages.
Layout layout(const std::vector<Work>& works, const std::vector<bool>& rotate, const PackOptions& o) {
  const int n = static_cast<int>(works.size());
  std::vector<int> rw(n), rh(n);
  for (int i = 0; i < n; ++i) {
    int w = works[i].trimW, h = works[i].trimH;
    if (rotate[i]) std::swap(w, h);
    // The packer sees cells with padding on all four sides. A 10 by 30 frame that is turned, with
    // padding 2, asks for 34 by 14.
    rw[i] = w + 2 * o.padding;
    rh[i] = h + 2 * o.padding;
  }
  std::vector<int> sizes;
  // Doubling from 1 reaches maxSize only because pack insists on a power of two; with 1000 the
  // list would end at 512.
  for (int s = 1; s <= o.maxSize; s *= 2) sizes.push_back(s);
  std::vector<std::pair<int, int>> candidates;
  for (int a : sizes)
    for (int b : sizes) candidates.push_back({a, b});
  // Smallest area first, then the squarer page, then the wider one. For an area of 8 the order is
  // 4x2, 2x4, 8x1, 1x8.
  std::sort(candidates.begin(), candidates.end(), [](auto l, auto r) {
    long long la = 1LL * l.first * l.second, ra = 1LL * r.first * r.second;
    if (la != ra) return la < ra;
    int ld = std::abs(l.first - l.second), rd = std::abs(r.first - r.second);
    if (ld != rd) return ld < rd;
    return l.first > r.first;  // prefer wide pages on a tie
  });

  Layout out;
  out.placed.resize(n);
  std::vector<int> remaining(n);
  for (int i = 0; i < n; ++i) remaining[i] = i;
  std::vector<std::pair<int, int>> pos(n);
  int page = 0;
  // Each round fills one page and carries the frames that found no room over to the next.
  while (!remaining.empty()) {
    // The summed cell area and the largest cell sides are lower bounds for a page, so sizes that
    // cannot work are skipped without running the packer.
    long long need = 0;
    int maxW = 0, maxH = 0;
    for (int i : remaining) {
      need += 1LL * rw[i] * rh[i];
      maxW = std::max(maxW, rw[i]);
      maxH = std::max(maxH, rh[i]);
    }
    std::vector<int> left = remaining;
    // The full-size page stands unless a smaller one is found to hold everything that remains.
    std::pair<int, int> chosen{o.maxSize, o.maxSize};
    bool all = false;
    if (o.fit && 1LL * o.maxSize * o.maxSize >= need) {
      // A fitted page need not be a power of two: try every width from the widest frame up in steps
      // of kFitStep with the largest height, and keep the layout whose cut page is the smallest (the
      // squarer one on a tie), so the page wastes little more than the packer's own gaps.
      constexpr int kFitStep = 8;
      long long bestArea = 0;
      std::vector<std::pair<int, int>> bestPos;
      // The last step is shortened so that maxSize itself is tried, and maxSize + 1 then ends the
      // loop. From 1010 with a maximum of 1024 the widths are 1010, 1018 and 1024.
      for (int w = maxW; w <= o.maxSize; w = w == o.maxSize ? o.maxSize + 1 : std::min(o.maxSize, w + kFitStep)) {
        if (packPage(w, o.maxSize, remaining, rw, rh, pos).empty()) {
          // The far edges of the placed cells, padding included, give the size the page can be cut
          // to.
          int uw = 1, uh = 1;
          for (int i : remaining) {
            uw = std::max(uw, pos[i].first + rw[i]);
            uh = std::max(uh, pos[i].second + rh[i]);
          }
          const long long area = 1LL * uw * uh;
          if (!all || area < bestArea ||
              (area == bestArea && std::abs(uw - uh) < std::abs(chosen.first - chosen.second))) {
            all = true;
            bestArea = area;
            chosen = {uw, uh};
            // Every further attempt overwrites pos, so the best placement has to be copied here
            // and put back after the loop.
            bestPos = pos;
          }
        }
      }
      if (all) {
        pos = bestPos;
        left.clear();
      }
    }
    // Used when fit is off or found no single page for the remaining frames. The list is sorted by
    // size, so the first candidate that holds them all is the one wanted.
    for (auto [w, h] : candidates) {
      if (all) break;
      if (1LL * w * h < need || w < maxW || h < maxH) continue;
      std::vector<int> l = packPage(w, h, remaining, rw, rh, pos);
      if (l.empty()) {
        chosen = {w, h};
        left.clear();
        all = true;
        break;
      }
    }
    if (!all) {
      left = packPage(o.maxSize, o.maxSize, remaining, rw, rh, pos);
      // Every frame fits an empty page on its own (checked before), so a page always takes at
      // least one; this guard only keeps a packer fault from looping for ever.
      if (left.size() == remaining.size()) {
        out.failed = true;
        return out;
      }
    }
    for (int i : remaining) {
      if (std::find(left.begin(), left.end(), i) != left.end()) continue;
      PlacedFrame& p = out.placed[i];
      p.page = page;
      // The packer returns the corner of the padded cell; the recorded position is that of the
      // picture inside it. Width and height stay upright even for a turned frame, so readers swap
      // them themselves.
      p.x = pos[i].first + o.padding;
      p.y = pos[i].second + o.padding;
      p.w = works[i].trimW;
      p.h = works[i].trimH;
      p.rotated = rotate[i];
      p.srcW = works[i].image.w;
      p.srcH = works[i].image.h;
      p.trimX = works[i].trimX;
      p.trimY = works[i].trimY;
    }
    out.pageSizes.push_back(chosen);
    out.area += 1LL * chosen.first * chosen.second;
    remaining = left;
    ++page;
  }
  return out;
}

// Copies the trimmed picture into the page and repeats its outer pixels into the padding, so
// filtering at the frame's edge samples the frame's own colours instead of a neighbour's.
void blit(const Work& w, const PlacedFrame& p, Image& page, int pad) {
  // For a turned frame the stored sides are swapped; the loops below run over this stored area
  // plus the padding around it.
  const int sw = p.rotated ? p.h : p.w;  // stored size in the page
  const int sh = p.rotated ? p.w : p.h;
  auto src = [&](int sx, int sy) -> const std::uint8_t* {
    return &w.image.rgba[(static_cast<size_t>(w.trimY + sy) * w.image.w + (w.trimX + sx)) * 4];
  };
  for (int dy = -pad; dy < sh + pad; ++dy) {
    for (int dx = -pad; dx < sw + pad; ++dx) {
      // Positions in the padding are clamped to the nearest stored pixel, which is what repeats
      // the border outwards, corners included.
      int cx = std::clamp(dx, 0, sw - 1), cy = std::clamp(dy, 0, sh - 1);
      int sx, sy;
      if (p.rotated) {  // clockwise: source (sx, sy) lands at (h - 1 - sy, sx)
        // For a 3 wide, 2 tall picture stored 2 wide and 3 tall, the target (1, 0) reads source
        // (0, 0), so the top left corner ends up at the top right. extractFrame applies the
        // inverse, and the two must change together.
        sx = cy;
        sy = p.h - 1 - cx;
      } else {
        sx = cx;
        sy = cy;
      }
      int px = p.x + dx, py = p.y + dy;
      if (px < 0 || py < 0 || px >= page.w || py >= page.h) continue;
      const std::uint8_t* s = src(sx, sy);
      std::uint8_t* d = &page.rgba[(static_cast<size_t>(py) * page.w + px) * 4];
      std::copy(s, s + 4, d);
    }
  }
}

// Lays out one set of frames sharing pages: every frame upright, and tall frames turned on their
// side; the turned layout is taken only when it needs fewer pages or less page area. With fit, each
// page then ends at the far edge of the frames it holds (padding included).
bool layoutShared(const std::vector<Work>& shared, const PackOptions& o, Layout& best) {
  std::vector<bool> none(shared.size(), false), tall(shared.size(), false);
  bool anyTall = false;
  for (size_t i = 0; i < shared.size(); ++i)
    if (shared[i].trimH > shared[i].trimW) tall[i] = anyTall = true;
  // With TallFrames the tall frames are turned without comparison, with Auto the upright layout
  // comes first and the turned one competes with it below, and any other setting keeps all frames
  // upright.
  best = layout(shared, o.rotation == PackOptions::Rotation::TallFrames ? tall : none, o);
  if (o.rotation == PackOptions::Rotation::Auto && anyTall) {
    Layout turned = layout(shared, tall, o);
    // Fewer pages beat less area, and a full tie keeps the upright layout.
    const bool better = best.failed || turned.pageSizes.size() < best.pageSizes.size() ||
                        (turned.pageSizes.size() == best.pageSizes.size() && turned.area < best.area);
    if (!turned.failed && better) best = std::move(turned);
  }
  if (best.failed) return false;
  // An empty set still gets one page of a single pixel, so that the sheet has a page to name.
  if (shared.empty()) best.pageSizes.push_back({1, 1});
  // Cuts every page to its used extent. This also reaches the full-size pages of a set that needed
  // several, which the width search in layout did not shrink.
  if (o.fit) {
    std::vector<std::pair<int, int>> used(best.pageSizes.size(), {1, 1});
    for (const PlacedFrame& p : best.placed) {
      auto& [uw, uh] = used[static_cast<size_t>(p.page)];
      uw = std::max(uw, p.x + (p.rotated ? p.h : p.w) + o.padding);
      uh = std::max(uh, p.y + (p.rotated ? p.w : p.h) + o.padding);
    }
    for (size_t k = 0; k < used.size(); ++k)
      best.pageSizes[k] = {std::min(used[k].first, best.pageSizes[k].first),
                           std::min(used[k].second, best.pageSizes[k].second)};
  }
  return true;
}

// Writes the shortest form, up to six significant digits: 3.0 becomes 3 and 12.5 stays 12.5, so
// half-pixel offsets survive.
std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Writes a temporary file beside the target and renames it over the old one, so a reader sees
// either the old content or the complete new one. The process id keeps parallel runs from sharing
// a temporary file.
bool writeFileAtomic(const std::string& path, const std::string& data, std::string& error) {
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = path + ": cannot write";
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // In these lines the call stands before && ok so that it runs even after an earlier failure;
  // otherwise the file could stay open. fsync comes before the rename so the new name does not
  // reach the disk ahead of its data.
  ok = (std::fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    error = path + ": cannot write";
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    error = path + ": cannot rename into place (" + ec.message() + ")";
    return false;
  }
  return true;
}

// Callback for the PNG encoder: ctx is the string being filled, and each block is appended to what
// is already there.
void appendBytes(void* ctx, void* data, int size) {
  auto* s = static_cast<std::string*>(ctx);
  s->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

// Checks every frame before laying out any, then emits the pages group by group with the own pages
// last, while out.frames keeps the input order. On failure the error names the cause, and out may
// be partly filled.
bool pack(const std::vector<InputFrame>& frames, const PackOptions& o, Sheet& out, std::string& error) {
  out = Sheet{};
  if (o.maxSize <= 0 || !isPow2(o.maxSize) || o.padding < 0) {
    error = "bad packing options";
    return false;
  }
  // Maps each frame name to its picture's path, so that a duplicate can be reported with both
  // sources.
  std::map<std::string, std::string> seen;
  std::vector<Work> works(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const InputFrame& f = frames[i];
    if (f.name.empty()) {
      error = f.path + ": empty frame name";
      return false;
    }
    auto [it, fresh] = seen.emplace(f.name, f.path);
    if (!fresh) {
      error = f.path + ": duplicate frame name \"" + f.name + "\" (also from " + it->second + ")";
      return false;
    }
    works[i].path = f.path;
    if (!loadPng(f.path, works[i].image, error)) return false;
    trim(works[i]);
    const int pad = f.ownPage ? 0 : o.padding;
    // Both sides are tested against the square largest page, so a frame that passes fits an empty
    // page upright or turned. layout depends on this to make progress on each page.
    if (works[i].trimW + 2 * pad > o.maxSize || works[i].trimH + 2 * pad > o.maxSize) {
      error = f.path + ": frame \"" + f.name + "\" of " + std::to_string(works[i].trimW) + "x" +
              std::to_string(works[i].trimH) + " pixels (after trimming, plus " +
              std::to_string(pad) + " padding) does not fit the largest page of " +
              std::to_string(o.maxSize) + "x" + std::to_string(o.maxSize);
      return false;
    }
    // RGB565 has no alpha: a picture that is not opaque would lose its edges.
    if (!f.ownPage && (f.group < 0 || static_cast<size_t>(f.group) > o.groupFormats.size())) {
      error = f.path + ": frame \"" + f.name + "\" names group " + std::to_string(f.group) + ", which the sheet does not have";
      return false;
    }
    // Group 0 uses the sheet's own format and group n uses groupFormats[n - 1], which is why a
    // group number equal to the list's size is still valid.
    const Format format = f.ownPage ? f.ownFormat : f.group > 0 ? o.groupFormats[static_cast<size_t>(f.group) - 1] : o.format;
    if (format == Format::RGB565) {
      const Work& w = works[i];
      // Only the trimmed rectangle is tested, as the clear border around it is not stored. Clear
      // corners or holes inside it still refuse the frame.
      for (int y = w.trimY; y < w.trimY + w.trimH; ++y)
        for (int x = w.trimX; x < w.trimX + w.trimW; ++x)
          if (w.image.rgba[(static_cast<size_t>(y) * w.image.w + x) * 4 + 3] != 255) {
            error = f.path + ": frame \"" + f.name + "\" is not opaque (pixel " + std::to_string(x) + "," +
                    std::to_string(y) + "), so it cannot be stored as rgb565" +
                    (f.formatSource.empty() ? "" : " (asked for at " + f.formatSource + ")");
            return false;
          }
    }
  }

  // Frames with pages of their own stay out of the shared layouts; every group of frames (the
  // sheet's shared frames are group 0) is laid out on pages of its own, in group order.
  std::vector<size_t> ownIdx;
  std::vector<std::vector<size_t>> groupIdx(o.groupFormats.size() + 1);
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].ownPage) ownIdx.push_back(i);
    else groupIdx[static_cast<size_t>(frames[i].group)].push_back(i);
  }
  out.frames.resize(frames.size());
  for (size_t g = 0; g < groupIdx.size(); ++g) {
    // Empty groups produce no page. Group 0 does so only when there are no frames at all; a sheet
    // made solely of own-page frames has no shared page.
    if (groupIdx[g].empty() && !(g == 0 && frames.empty())) continue;  // no frames: one clear page
    std::vector<Work> shared;
    // The images are moved out, so from here on works holds usable pictures only for the frames in
    // ownIdx.
    for (size_t i : groupIdx[g]) shared.push_back(std::move(works[i]));
    Layout best;
    if (!layoutShared(shared, o, best)) {
      error = "the packer could not place the frames";
      return false;
    }
    const int firstPage = static_cast<int>(out.pages.size());
    const Format format = g == 0 ? o.format : o.groupFormats[g - 1];
    for (auto [w, h] : best.pageSizes) {
      Image page;
      page.w = w;
      page.h = h;
      page.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
      out.pages.push_back(std::move(page));
      out.formats.push_back(format);
    }
    for (size_t k = 0; k < shared.size(); ++k) {
      PlacedFrame p = best.placed[k];
      p.name = frames[groupIdx[g][k]].name;
      // Each group's layout counts its pages from 0. If group 0 filled two pages, page 0 of group
      // 1 becomes page 2 of the sheet.
      p.page += firstPage;
      blit(shared[k], p, out.pages[static_cast<size_t>(p.page)], o.padding);
      out.frames[groupIdx[g][k]] = std::move(p);
    }
  }
  // An own page is exactly as large as the trimmed picture, with no padding and no turning.
  for (size_t i : ownIdx) {
    const Work& w = works[i];
    PlacedFrame p;
    p.name = frames[i].name;
    p.page = static_cast<int>(out.pages.size());
    p.w = w.trimW;
    p.h = w.trimH;
    p.srcW = w.image.w;
    p.srcH = w.image.h;
    p.trimX = w.trimX;
    p.trimY = w.trimY;
    Image page;
    page.w = w.trimW;
    page.h = w.trimH;
    page.rgba.assign(static_cast<size_t>(page.w) * page.h * 4, 0);
    blit(w, p, page, 0);
    out.pages.push_back(std::move(page));
    out.formats.push_back(frames[i].ownFormat);
    out.frames[i] = std::move(p);
  }
  out.premultiplied = o.premultiply;
  // Runs after all copying, so the padding is converted too. Premultiplying has to come before the
  // reduction: done afterwards, it would produce values the reduced format cannot hold.
  for (size_t k = 0; k < out.pages.size(); ++k) {
    if (o.premultiply) premultiplyImage(out.pages[k]);
    reduceToFormat(out.pages[k], out.formats[k], o.premultiply);
  }
  return true;
}

// Drops the folder and numbers the pages after the first: for a base of ui/main, page 0 is
// main.png and page 1 is main-1.png.
std::string pageFileName(const std::string& outBase, int page) {
  std::string base = fs::path(outBase).filename().string();
  return page == 0 ? base + ".png" : base + "-" + std::to_string(page) + ".png";
}

std::string plistText(const Sheet& sheet, const std::string& outBase, double scale) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  pugi::xml_node root = plist.append_child("dict");
  // In a plist dict a value belongs to the key directly before it, so each key must be followed at
  // once by its value. valueOf relies on this when reading.
  auto key = [](pugi::xml_node dict, const char* k) { dict.append_child("key").text() = k; };
  auto text = [&](pugi::xml_node dict, const char* k, const char* type, const std::string& v) {
    key(dict, k);
    dict.append_child(type).text() = v.c_str();
  };
  auto vec = [](double a, double b) { return "{" + fmt(a) + "," + fmt(b) + "}"; };
  auto rect = [&](int x, int y, int w, int h) { return "{" + vec(x, y) + "," + vec(w, h) + "}"; };

  key(root, "frames");
  pugi::xml_node frames = root.append_child("dict");
  for (const PlacedFrame& f : sheet.frames) {
    // Offset from the centre of the source picture to the centre of the trimmed part, with y
    // pointing up. A 40x20 part at (10,5) of a 100x80 picture gives 30 - 50 = -20 and 40 - 15 =
    // 25.
    const double ox = (f.trimX + f.w / 2.0) - f.srcW / 2.0;
    const double oy = f.srcH / 2.0 - (f.trimY + f.h / 2.0);
    key(frames, f.name.c_str());
    pugi::xml_node d = frames.append_child("dict");
    text(d, "frame", "string", rect(f.x, f.y, f.w, f.h));
    text(d, "offset", "string", vec(ox, oy));
    key(d, "rotated");
    d.append_child(f.rotated ? "true" : "false");
    text(d, "sourceSize", "string", vec(f.srcW, f.srcH));
    text(d, "sourceColorRect", "string", rect(f.trimX, f.trimY, f.w, f.h));
    text(d, "page", "integer", std::to_string(f.page));
  }
  key(root, "metadata");
  pugi::xml_node meta = root.append_child("dict");
  text(meta, "format", "integer", "1");
  key(meta, "pages");
  pugi::xml_node pages = meta.append_child("array");
  for (size_t i = 0; i < sheet.pages.size(); ++i)
    pages.append_child("string").text() = pageFileName(outBase, static_cast<int>(i)).c_str();
  // Written only when a page is not plain RGBA8888, so such sheets read as before.
  bool anyFormat = false;
  for (Format f : sheet.formats) anyFormat = anyFormat || f != Format::RGBA8888;
  if (anyFormat) {
    key(meta, "pixelFormats");
    pugi::xml_node formats = meta.append_child("array");
    for (size_t i = 0; i < sheet.pages.size(); ++i)
      formats.append_child("string").text() = formatName(i < sheet.formats.size() ? sheet.formats[i] : Format::RGBA8888);
  }
  if (sheet.premultiplied) {
    key(meta, "premultiplied");
    meta.append_child("true");
  }
  // Only the first page's size is recorded, even if later pages differ.
  const int w = sheet.pages.empty() ? 0 : sheet.pages[0].w, h = sheet.pages.empty() ? 0 : sheet.pages[0].h;
  text(meta, "size", "string", vec(w, h));
  text(meta, "scale", "real", fmt(scale));

  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// Writes the pages first, the plist next, and removes leftovers last, so the plist on disk does
// not name a page of this sheet before it has been written. A folder that could not be created
// shows up as a failed write.
bool writeSheet(const Sheet& sheet, const std::string& outBase, double scale, std::string& error) {
  fs::path dir = fs::path(outBase).parent_path();
  std::error_code ec;
  if (!dir.empty()) fs::create_directories(dir, ec);
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    const Image& p = sheet.pages[i];
    std::string png;
    // Opaque pages drop their alpha channel: a smaller file that decodes faster.
    const bool rgb = i < sheet.formats.size() && sheet.formats[i] == Format::RGB565;
    std::vector<std::uint8_t> rgbPixels;
    if (rgb) {
      rgbPixels.reserve(p.rgba.size() / 4 * 3);
      // The end pointer is exclusive, so R, G and B are taken and alpha is left out. Nothing is
      // lost, since reduceToFormat set it to 255.
      for (size_t k = 0; k + 3 < p.rgba.size(); k += 4) rgbPixels.insert(rgbPixels.end(), &p.rgba[k], &p.rgba[k + 3]);
    }
    if (!(rgb ? stbi_write_png_to_func(appendBytes, &png, p.w, p.h, 3, rgbPixels.data(), p.w * 3)
              : stbi_write_png_to_func(appendBytes, &png, p.w, p.h, 4, p.rgba.data(), p.w * 4))) {
      error = outBase + ": cannot encode page " + std::to_string(i);
      return false;
    }
    std::string path = (dir / pageFileName(outBase, static_cast<int>(i))).string();
    if (!writeFileAtomic(path, png, error)) return false;
  }
  if (!writeFileAtomic(outBase + ".plist", plistText(sheet, outBase, scale), error)) return false;
  // Pages a previous run wrote beyond this sheet's last one (it had more pages then) would be
  // shipped and quantized for nothing.
  for (int k = static_cast<int>(sheet.pages.size());; ++k) {
    const fs::path stale = dir / pageFileName(outBase, k);
    // Page numbers run without gaps, so the first one that is missing, or cannot be removed, ends
    // the loop.
    if (!fs::remove(stale, ec)) break;
  }
  return true;
}

namespace {

// Braces, commas and spaces are mere separators, so {{2,3},{10,20}} yields 2, 3, 10, 20 and
// nesting is not checked. Empty text succeeds with no numbers, so callers must also check the
// count; that is how a missing key is noticed.
bool parseNums(const char* text, std::vector<double>& out) {
  out.clear();
  const char* p = text;
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      double v = std::strtod(p, &end);
      if (end == p) return false;
      out.push_back(v);
      p = end;
    } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
    } else {
      return false;
    }
  }
  return true;
}

// Returns the element after the first matching key, or a null node. pugixml lets a null node be
// queried and answers with empty text, so callers can chain on the result.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.child_value()) == key) return k.next_sibling();
  return {};
}

}  // namespace

// The rect, source size and colour rect of each frame are required, and a bad one stops the
// reading with an error. Offset, page, scale and the remaining metadata may be missing. Frames
// read before an error stay in out.
bool readPlist(const std::string& path, SheetInfo& out, std::string& error) {
  out = SheetInfo{};
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_file(path.c_str());
  if (!r) {
    error = path + ": " + r.description();
    return false;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node frames = valueOf(root, "frames");
  pugi::xml_node meta = valueOf(root, "metadata");
  if (!frames || !meta) {
    error = path + ": no frames or metadata";
    return false;
  }
  std::vector<double> v;
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node d = k.next_sibling();
    SheetFrame f;
    f.name = k.child_value();
    if (!parseNums(valueOf(d, "frame").child_value(), v) || v.size() != 4) {
      error = path + ": frame \"" + f.name + "\" has a bad rect";
      return false;
    }
    f.x = int(v[0]); f.y = int(v[1]); f.w = int(v[2]); f.h = int(v[3]);
    if (parseNums(valueOf(d, "offset").child_value(), v) && v.size() == 2) {
      f.offsetX = v[0];
      f.offsetY = v[1];
    }
    // A plist boolean is carried by the element's name, not by its text.
    f.rotated = std::string(valueOf(d, "rotated").name()) == "true";
    if (!parseNums(valueOf(d, "sourceSize").child_value(), v) || v.size() != 2) {
      error = path + ": frame \"" + f.name + "\" has a bad source size";
      return false;
    }
    f.srcW = int(v[0]); f.srcH = int(v[1]);
    if (!parseNums(valueOf(d, "sourceColorRect").child_value(), v) || v.size() != 4) {
      error = path + ": frame \"" + f.name + "\" has a bad colour rect";
      return false;
    }
    f.colorX = int(v[0]); f.colorY = int(v[1]); f.colorW = int(v[2]); f.colorH = int(v[3]);
    pugi::xml_node pg = valueOf(d, "page");
    f.page = pg ? pg.text().as_int() : 0;
    out.frames.push_back(f);
  }
  for (pugi::xml_node s = valueOf(meta, "pages").child("string"); s; s = s.next_sibling("string"))
    out.pages.push_back(s.child_value());
  if (parseNums(valueOf(meta, "size").child_value(), v) && v.size() == 2) {
    out.sizeW = int(v[0]);
    out.sizeH = int(v[1]);
  }
  // Without a scale entry the sheet counts as unscaled.
  out.scale = valueOf(meta, "scale").text().as_double(1.0);
  out.format = valueOf(meta, "format").text().as_int(0);
  out.premultiplied = std::string(valueOf(meta, "premultiplied").name()) == "true";
  for (pugi::xml_node s = valueOf(meta, "pixelFormats").child("string"); s; s = s.next_sibling("string"))
    out.pixelFormats.push_back(s.child_value());
  return true;
}

// Divides colour by alpha with rounding. Alpha 0 is skipped because it cannot be divided by, and
// 255 because nothing would change. The 8-bit rounding is not fully undone: 200 at alpha 128 was
// stored as 100 and returns as 199. The cap at 255 covers colours stored above their alpha.
void unpremultiply(Image& image) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (image.rgba[i + c] * 255u + a / 2) / a));
  }
}

// Rebuilds the picture at its source size: the stored pixels go back to the colour rect and the
// trimmed border stays clear. The page's padding is not copied.
Image extractFrame(const Image& page, const SheetFrame& f) {
  Image out;
  out.w = std::max(f.srcW, 0);
  out.h = std::max(f.srcH, 0);
  out.rgba.assign(static_cast<size_t>(out.w) * out.h * 4, 0);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      // Undoes the clockwise turn made by blit: with a height of 2, source (0, 0) is read from one
      // column to the right of the frame's corner.
      int px = f.rotated ? f.x + (f.h - 1 - y) : f.x + x;
      int py = f.rotated ? f.y + x : f.y + y;
      int dx = f.colorX + x, dy = f.colorY + y;
      // The numbers come from a plist that may not match the page, so pixels outside either image
      // are skipped and stay clear.
      if (px < 0 || py < 0 || px >= page.w || py >= page.h || dx < 0 || dy < 0 || dx >= out.w || dy >= out.h)
        continue;
      const std::uint8_t* s = &page.rgba[(static_cast<size_t>(py) * page.w + px) * 4];
      std::copy(s, s + 4, &out.rgba[(static_cast<size_t>(dy) * out.w + dx) * 4]);
    }
  return out;
}

}  // namespace molaroo::atlas
