// The clip puts a new tooth into a gap: on the gap it asks which tooth style goes in, then goes home.
#include "Entity/Monster.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"

namespace {

class Clip : public ToolKind {
public:
    bool onTrigger(ItemWidget& tool, bool& handled) override {
        handled = true;
        tool.visitTarget();
        const MonsterWidget* target = tool.getTarget();
        if (ToolHost* host = tool.getHost()) host->openToothPicker(target && target->getRecord() ? target->getRecord()->yaId : -1);
        return false;
    }
};

}  // namespace

std::unique_ptr<ToolKind> makeClip() { return std::make_unique<Clip>(); }
