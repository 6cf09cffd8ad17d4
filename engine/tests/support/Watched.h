// A node that counts its destruction, for tests of who keeps nodes alive.
#pragma once
#include "eng/Node.h"

namespace engtest {

class Watched : public eng::Node {
public:
    static Watched* make(int* deaths) {
        auto* n = new Watched();
        n->deaths_ = deaths;
        n->init();
        n->autorelease();
        return n;
    }
    ~Watched() override { ++*deaths_; }

private:
    int* deaths_ = nullptr;
};

}  // namespace engtest
