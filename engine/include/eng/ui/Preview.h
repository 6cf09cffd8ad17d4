// Renders one layout file headless into a PNG, so layouts and art can be checked by eye without the
// game. Used by the molaroo_layout_preview tool.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng::ui {

struct PreviewOptions {
    std::string layout;                // layout file, through the search paths
    std::string output;                // PNG path
    int width = 720, height = 1280;    // pixels
    std::vector<std::string> sheets;   // sprite sheets (.plist) to load first
    std::string assetRoot;             // runtime asset tree ("" keeps the current one)
    bool placeholders = true;          // stand-in pictures for frames no loaded sheet has
    // (widget name, text) pairs: labels filled in the way screens fill them.
    std::vector<std::pair<std::string, std::string>> texts;
    std::string timeline;              // play this timeline of the layout before the shot
    float seconds = 0;                 // game time to run before the shot
};

struct PreviewResult {
    bool ok = false;             // the PNG was written
    unsigned layoutErrors = 0;   // error lines the reader gave
    std::vector<std::string> placeholderFrames;  // frames that were made up
};

// Needs the headless GL surface; fails (one error line) when none can be made. Resets the Director.
PreviewResult previewLayout(const PreviewOptions& options);

}  // namespace eng::ui
