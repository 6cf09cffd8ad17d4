#include "GUI/Game/Treatment/ToolKind.h"

#include "Entity/Item.h"
#include "eng/Log.h"

std::unique_ptr<ToolKind> makeToolKind(const Item* record) {
    if (!record || record->kind.empty()) return nullptr;
    struct Entry {
        const char* name;
        std::unique_ptr<ToolKind> (*make)();
    };
    static constexpr Entry kKinds[] = {
        {"tweezers", makeTweezers}, {"pliers", makePliers}, {"clip", makeClip},
        {"crown", makeCrown},       {"needle", makeNeedle}, {"endoscope", makeEndoscope},
    };
    for (const Entry& e : kKinds) {
        if (record->kind == e.name) return e.make();
    }
    // The record rules leave such a tool out; one made from other records works as an ordinary tool.
    ENG_LOGE("config", "%s: tool %d: \"%s\" names no tool behaviour; it works as an ordinary tool", Item::kFile,
             record->id, record->kind.c_str());
    return nullptr;
}
