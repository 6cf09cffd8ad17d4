// The needle docks on its target, and the target phase that follows picks it out.
#include "Entity/Notifications.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"

namespace {

class Needle : public ToolKind {
public:
    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        tool.setState(ITEM_STATE_DOCKED);
        ItemWidget::post(notify::kItemTargetTrigger);
        tool.dockOnTarget();
        return false;
    }
};

}  // namespace

std::unique_ptr<ToolKind> makeNeedle() { return std::make_unique<Needle>(); }
