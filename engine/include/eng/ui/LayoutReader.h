// Reads a layout file (UI_*.json, format in assets/UI/FORMAT.md) into a widget tree and registers its
// timelines with the TimelineManager. Bad data gives one error line naming the file and the JSON
// path ("UI_Home.json: /children/2/type: unknown widget type \"Foo\"") and is skipped: an unknown
// widget type drops that widget, a missing picture or name leaves the widget without it.
#pragma once
#include <string>
#include <string_view>

namespace eng::ui {

class Widget;

class LayoutReader {
public:
    static LayoutReader* getInstance();

    // The root widget (autoreleased), or null when the file is missing, too large or does not parse,
    // or its root is not a widget object.
    [[nodiscard]] Widget* widgetFromJsonFile(const std::string& file);
    // The same from text; `file` names it in error lines and timelines.
    [[nodiscard]] Widget* widgetFromJsonString(std::string_view json, const std::string& file);

    // Error lines written by the last read (0 for a clean file).
    unsigned getLastErrorCount() const { return errors_; }

    static constexpr size_t kMaxFileSize = 4u << 20;
    static constexpr int kMaxDepth = 64;

private:
    unsigned errors_ = 0;
};

}  // namespace eng::ui
