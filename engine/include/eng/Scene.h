// The root of what the Director runs. Its content size is the design resolution.
#pragma once
#include "eng/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace eng
