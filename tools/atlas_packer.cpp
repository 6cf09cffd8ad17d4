// Packs pictures into a sprite sheet:
//   atlas_packer --out DIR/NAME [--scale S] [--max N] [--padding P] [--no-rotate] [--fit] [--premultiply]
//                [--format F] [--own-page NAME F ...] [--format-file FILE] --frame NAME FILE.png ...
// writes DIR/NAME.plist and DIR/NAME.png (DIR/NAME-1.png ... when more pages are needed). F is
// rgba8888, rgba4444 or rgb565; --own-page gives the frame NAME a page of its own in format F;
// --format-file reads a sheet's format file (shared format, own pages, groups of frames).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "atlas/Atlas.h"
#include "atlas/FormatFile.h"

using namespace molaroo::atlas;

// Gives the exit status for a bad command line, 2, so main can return the call directly; failures
// after the arguments are read give 1.
static int usage(const char* why) {
  std::fprintf(stderr, "atlas_packer: %s\nusage: atlas_packer --out DIR/NAME [--scale S] [--max N] "
                       "[--padding P] [--no-rotate] [--fit] [--premultiply] [--format F] [--own-page NAME F] "
                       "[--format-file FILE] --frame NAME FILE.png ...\n", why);
  return 2;
}

// Reads all arguments first, then applies the own pages, then the format file, and only then packs
// and writes. The frame list must be complete before the two middle steps, since both look frames
// up by name.
int main(int argc, char** argv) {
  PackOptions options;
  std::string out;
  std::vector<InputFrame> frames;
  std::vector<std::pair<std::string, Format>> ownPages;
  std::string formatFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i onto the value, and the loop's own ++i then moves past it. Null means the arguments
    // ran out; a value that looks like an option is still taken as a value.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (a == "--out") {
      const char* v = next("--out");
      if (!v) return usage("--out needs a value");
      out = v;
    } else if (a == "--scale" || a == "--max" || a == "--padding") {
      const char* v = next(a.c_str());
      if (!v) return usage("option needs a value");
      char* end = nullptr;
      double d = std::strtod(v, &end);
      // strtod stops at the first character that is no part of a number, so "2x" leaves end on the
      // 'x' and is refused. Zero passes for --padding alone.
      if (*end != '\0' || d < 0 || (a != "--padding" && d <= 0)) return usage("bad number");
      if (a == "--scale") options.scale = d;
      else if (a == "--max") options.maxSize = static_cast<int>(d);
      else options.padding = static_cast<int>(d);
    } else if (a == "--no-rotate") {
      options.rotation = PackOptions::Rotation::Never;
    } else if (a == "--fit") {
      options.fit = true;
    } else if (a == "--premultiply") {
      options.premultiply = true;
    } else if (a == "--format") {
      const char* v = next("--format");
      if (!v || !parseFormat(v, options.format)) return usage("--format takes rgba8888, rgba4444 or rgb565");
    } else if (a == "--own-page") {
      // Both operands are read straight from argv, so i + 2 must still be a valid index; i then
      // skips them together.
      if (i + 2 >= argc) return usage("--own-page needs a frame name and a format");
      Format f;
      if (!parseFormat(argv[i + 2], f)) return usage("--own-page takes rgba8888, rgba4444 or rgb565");
      ownPages.emplace_back(argv[i + 1], f);
      i += 2;
    } else if (a == "--format-file") {
      const char* v = next("--format-file");
      if (!v) return usage("--format-file needs a file");
      formatFile = v;
    } else if (a == "--frame") {
      if (i + 2 >= argc) return usage("--frame needs a name and a file");
      // Sets just the name and path; the other members keep their defaults, which put the frame on
      // the sheet's shared pages.
      frames.push_back({argv[i + 1], argv[i + 2]});
      i += 2;
    } else {
      return usage(("unknown argument " + a).c_str());
    }
  }
  if (out.empty()) return usage("no --out");
  // Runs after the argument loop so that --own-page may come before the --frame it names. When a
  // name is given twice, the later format wins.
  for (const auto& [name, format] : ownPages) {
    bool found = false;
    for (InputFrame& f : frames)
      if (f.name == name) {
        f.ownPage = found = true;
        f.ownFormat = format;
      }
    if (!found) {
      std::fprintf(stderr, "atlas_packer: %s.plist: --own-page names no frame \"%s\"\n", out.c_str(), name.c_str());
      return 1;
    }
  }
  std::string error;
  // Comes after the options, so a shared format in the file replaces --format wherever that stood
  // on the command line.
  if (!formatFile.empty()) {
    FormatFile file;
    // The file's path doubles as the label, so errors in applying it point to a line just as parse
    // errors do.
    if (!readFormatFile(formatFile, file, error) || !applyFormatFile(file, formatFile, frames, options, error)) {
      std::fprintf(stderr, "atlas_packer: %s.plist: %s\n", out.c_str(), error.c_str());
      return 1;
    }
  }
  Sheet sheet;
  // The || keeps writeSheet from running when pack fails, so error holds the message of the step
  // that failed.
  if (!pack(frames, options, sheet, error) || !writeSheet(sheet, out, options.scale, error)) {
    std::fprintf(stderr, "atlas_packer: %s.plist: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
