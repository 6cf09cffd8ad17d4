// The mode table: the treatments by id and in the wheel's order, and the named pages of targets.
#pragma once
#include <vector>

#include <rapidjson/document.h>

#include "Entity/Mode.h"
#include "Entity/RecordRules.h"
#include "eng/Ref.h"

class ModeList : public eng::Ref {
public:
    explicit ModeList(const rapidjson::Value* root) { initModeList(root); }
    ~ModeList() override = default;

    // Reads the table; each problem the record rules find gives one line, and a refused treatment is
    // left out of the wheel.
    void initModeList(const rapidjson::Value* root);
    // Null when no usable treatment has that id.
    const Mode* getModeByID(int id) const;
    // The index-th treatment in the wheel's order (ascending id); null outside 0 to size() - 1.
    const Mode* modeAt(int index) const;
    void releaseModeList();
    size_t size() const { return modes_.size(); }

    const RecordRules::Pages& pages() const { return pages_; }
    int innerPage() const { return pages_.inner; }
    int toothPage() const { return pages_.tooth; }
    // The page of the treatment with that id; -1 when there is none.
    int pageOf(int modeId) const;

private:
    std::vector<Mode> modes_;
    RecordRules::Pages pages_;
};
