/*
 * Turns the text of a sheet's format file into packer settings in two steps. Parsing sorts each
 * line by its word count and first word into a FormatFile and keeps the line numbers. Applying
 * then looks those entries up in the frame list and writes the outcome into the frames and the
 * PackOptions. Parsing never sees the frames, so a misspelt frame name comes to light only in the
 * second step.
 */
#include "FormatFile.h"

#include <fstream>
#include <map>
#include <sstream>

namespace molaroo::atlas {

namespace {

// Any whitespace separates words, so tabs, runs of spaces and the carriage return of a Windows
// line ending drop out, and a blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string at(const std::string& label, int line) { return label + ":" + std::to_string(line) + ": "; }

}  // namespace

// On a mismatch the latest '*' swallows one more character and matching resumes right after it.
// For "a*bc" on "abbc" the star first takes nothing, 'c' then fails on the second 'b', mark goes
// from 1 to 2, and "bc" matches the rest.
bool matchesPattern(const std::string& pattern, const std::string& name) {
  // Iterative glob match with one back-tracking point (the last '*').
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Stops at the first bad line; out then still holds the entries of the lines before it.
bool parseFormatFile(const std::string& text, const std::string& label, FormatFile& out, std::string& error) {
  out = FormatFile{};
  std::istringstream in(text);
  int lineNo = 0;
  int sharedLine = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // A '#' cuts the line wherever it stands, even inside a word, so no frame name or pattern can
    // contain one.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    Format f;
    if (w.size() == 1 && w[0] == "lossless") {
      out.lossless = true;
    } else if (w.size() == 1 && parseFormat(w[0], f)) {
      if (out.hasShared) {
        error = at(label, lineNo) + "a second shared-page format (the first is on line " + std::to_string(sharedLine) + ")";
        return false;
      }
      out.hasShared = true;
      out.shared = f;
      // Excluding "group" here makes a group line without patterns, such as "group rgba8888", an
      // error instead of an own page for a frame called "group".
      sharedLine = lineNo;
    } else if (w.size() == 2 && w[0] != "group" && parseFormat(w[1], f)) {
      out.ownPages.push_back({w[0], f, lineNo});
    } else if (w.size() >= 3 && w[0] == "group" && parseFormat(w[1], f)) {
      out.groups.push_back({f, {w.begin() + 2, w.end()}, lineNo});
    } else {
      error = at(label, lineNo) + "expected a format (rgba8888, rgba4444, rgb565), \"lossless\", \"FRAME FORMAT\" or "
              "\"group FORMAT PATTERN...\", got \"" + line + "\"";
      return false;
    }
  }
  return true;
}

bool readFormatFile(const std::string& path, FormatFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseFormatFile(text.str(), path, out, error);
}

// Works in place, so after a failure frames and options keep the changes made up to the bad line.
bool applyFormatFile(const FormatFile& file, const std::string& label, std::vector<InputFrame>& frames,
                     PackOptions& options, std::string& error) {
  // Without a shared line the format the caller had set stays.
  if (file.hasShared) options.format = file.shared;
  options.groupFormats.clear();
  std::map<std::string, int> claimedBy;  // frame name -> the line that gave it its page
  for (const FormatFile::OwnPage& own : file.ownPages) {
    bool found = false;
    for (InputFrame& f : frames)
      if (f.name == own.name) {
        if (auto it = claimedBy.find(f.name); it != claimedBy.end()) {
          error = at(label, own.line) + "frame \"" + f.name + "\" already has its page from line " + std::to_string(it->second);
          return false;
        }
        claimedBy[f.name] = own.line;
        f.ownPage = found = true;
        f.ownFormat = own.format;
        f.formatSource = label + ":" + std::to_string(own.line);
      }
    if (!found) {
      error = at(label, own.line) + "names no frame \"" + own.name + "\"";
      return false;
    }
  }
  for (const FormatFile::Group& group : file.groups) {
    options.groupFormats.push_back(group.format);
    // Taken after the push, so the first group gets 1 and 0 keeps meaning the sheet's shared
    // pages.
    const int index = static_cast<int>(options.groupFormats.size());
    for (const std::string& pattern : group.patterns) {
      bool found = false;
      for (InputFrame& f : frames) {
        if (!matchesPattern(pattern, f.name)) continue;
        // Set before the claim check, so in "group rgba8888 tray_* tray_a.png" the second pattern
        // counts as matched although the first already took the frame.
        found = true;
        if (auto it = claimedBy.find(f.name); it != claimedBy.end()) {
          if (it->second == group.line) continue;  // two patterns of one line
          error = at(label, group.line) + "frame \"" + f.name + "\" (matched by \"" + pattern +
                  "\") already has its page from line " + std::to_string(it->second);
          return false;
        }
        claimedBy[f.name] = group.line;
        f.group = index;
        f.formatSource = label + ":" + std::to_string(group.line);
      }
      if (!found) {
        error = at(label, group.line) + "\"" + pattern + "\" matches no frame";
        return false;
      }
    }
  }
  return true;
}

}  // namespace molaroo::atlas
