// The endoscope looks into a hole in a tooth: on it, the inner tooth view opens, and the endoscope
// goes home.
#include "Entity/Notifications.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"

namespace {

class Endoscope : public ToolKind {
public:
    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        tool.visitTarget();
        ItemWidget::post(notify::kInsideFormOpen);
        return false;
    }
};

}  // namespace

std::unique_ptr<ToolKind> makeEndoscope() { return std::make_unique<Endoscope>(); }
