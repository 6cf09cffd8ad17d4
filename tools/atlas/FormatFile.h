// A sheet's `format` file: the pixel format of its shared pages, frames on pages of their own, and
// groups of frames that share pages of their own in another format (assets/FORMAT-sheets.md):
//   # comment
//   rgba4444                        the shared pages' format
//   home_bg.png rgb565              a page of its own, exactly the frame's size
//   group rgba8888 tray_* tool.png  frames matching these names share pages of their own
//   lossless                        no palette quantization (read by the build, ignored here)
#pragma once

#include <string>
#include <vector>

#include "atlas/Atlas.h"

namespace molaroo::atlas {

struct FormatFile {
  struct OwnPage {
    std::string name;
    Format format = Format::RGBA8888;
    int line = 0;
  };
  struct Group {
    Format format = Format::RGBA8888;
    std::vector<std::string> patterns;  // frame names; '*' matches any run of characters, '?' one
    int line = 0;
  };
  bool hasShared = false;
  Format shared = Format::RGBA8888;
  bool lossless = false;
  std::vector<OwnPage> ownPages;
  std::vector<Group> groups;
};

// Parses the text of a format file; `label` (its path) starts every error as "label:LINE: reason".
[[nodiscard]] bool parseFormatFile(const std::string& text, const std::string& label, FormatFile& out,
                                   std::string& error);

// Reads and parses the file at path.
[[nodiscard]] bool readFormatFile(const std::string& path, FormatFile& out, std::string& error);

// Gives the frames their pages as the file says: the shared format, own pages, and each frame its
// group (options.groupFormats gets one format a group line). Fails, naming the line, on an own page
// or a group pattern that names no frame, and on a frame that two lines claim.
[[nodiscard]] bool applyFormatFile(const FormatFile& file, const std::string& label, std::vector<InputFrame>& frames,
                                   PackOptions& options, std::string& error);

// Shell-style match of a whole name: '*' any run of characters (none too), '?' exactly one.
bool matchesPattern(const std::string& pattern, const std::string& name);

}  // namespace molaroo::atlas
