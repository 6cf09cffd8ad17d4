/*
 * Checks JSON and property-list text for errors and copies assets into place when they pass.
 * checkAndCopy reads the whole source, hands it to checkText, and writes and renames a temporary
 * file only after that succeeds, so a bad source leaves an existing destination as it was.
 * checkText picks the parser by the file name's ending and turns the parser's byte offset into a
 * line number for its message. Text under any other name passes unchecked.
 */
#include "AssetCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace molaroo::check {
namespace {

// The size test comes first because s.size() - tail.size() would wrap round for a shorter s.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int lineAt(const std::string& text, size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

bool isJson(const std::string& p) { return endsWith(p, ".json") || endsWith(p, ".ExportJson"); }
bool isPlist(const std::string& p) { return endsWith(p, ".plist"); }

}  // namespace

bool needsCheck(const std::string& path) { return isJson(path) || isPlist(path); }

bool checkText(const std::string& path, const std::string& text, std::string& error) {
  if (isJson(path)) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
      error = path + ":" + std::to_string(lineAt(text, doc.GetErrorOffset())) + ": " +
              rapidjson::GetParseError_En(doc.GetParseError());
      return false;
    }
    return true;
  }
  if (isPlist(path)) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
      error = path + ":" + std::to_string(lineAt(text, static_cast<size_t>(r.offset))) + ": " + r.description();
      return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "plist" || !root.child("dict")) {
      error = path + ":" + std::to_string(lineAt(text, static_cast<size_t>(root.offset_debug() < 0 ? 0 : root.offset_debug()))) +
              ": not a plist (the root must be <plist> holding a <dict>)";
      return false;
    }
    // Every <key> of a dict must be followed by a value element.
    std::string bad;
    ptrdiff_t badAt = 0;
    struct Walker : pugi::xml_tree_walker {
      std::string* bad;
      ptrdiff_t* at;
      // Returning false ends the traversal, so the first bad key is the one reported. Two keys in
      // a row make the first one bad, as does a key that comes last in its dict.
      bool for_each(pugi::xml_node& n) override {
        if (std::string(n.name()) == "key" && std::string(n.parent().name()) == "dict") {
          pugi::xml_node v = n.next_sibling();
          if (!v || std::string(v.name()) == "key") {
            *bad = std::string("key \"") + n.child_value() + "\" has no value";
            *at = n.offset_debug();
            return false;
          }
        }
        return true;
      }
    } walker;
    walker.bad = &bad;
    walker.at = &badAt;
    doc.traverse(walker);
    if (!bad.empty()) {
      error = path + ":" + std::to_string(lineAt(text, static_cast<size_t>(std::max<ptrdiff_t>(badAt, 0)))) + ": " + bad;
      return false;
    }
    return true;
  }
  return true;
}

bool checkAndCopy(const std::string& src, const std::string& dst, std::string& error) {
  std::ifstream in(src, std::ios::binary);
  if (!in) {
    error = src + ": cannot read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (!checkText(src, text, error)) return false;
  std::error_code ec;
  fs::path d(dst);
  if (d.has_parent_path()) fs::create_directories(d.parent_path(), ec);
  // Lies beside dst, so the rename stays in one directory and swaps the file in whole; the process
  // id keeps parallel processes off each other's temporary file.
  std::string tmp = dst + ".tmp" + std::to_string(getpid());
  {
    // The inner scope closes the stream before the rename. A failed open also shows at the flush,
    // which covers a directory that could not be created.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) {
      error = dst + ": cannot write";
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, dst, ec);
  if (ec) {
    error = dst + ": cannot rename into place (" + ec.message() + ")";
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace molaroo::check
