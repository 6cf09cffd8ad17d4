// What the GL tests of the treatment screens read of a drawn frame: a pixel at a world point, and the
// frame saved under a name when MOLAROO_SHOT_DIR is set.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "headless/Harness.h"

namespace shotcheck {

inline std::array<int, 3> pixel(runner::Harness& h, eng::Vec2 p) {
    std::vector<uint8_t> rgba;
    int w = 0, ht = 0;
    EXPECT_TRUE(h.surface()->readPixels(rgba, w, ht));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const int x = int(p.x / win.width * w), y = ht - 1 - int(p.y / win.height * ht);
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return i + 2 < rgba.size() ? std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]} : std::array<int, 3>{};
}

inline void save(runner::Harness& h, const std::string& name) {
    if (const char* dir = std::getenv("MOLAROO_SHOT_DIR"); dir && *dir) {
        std::string error;
        EXPECT_TRUE(h.shot(std::string(dir) + "/" + name, error)) << error;
    }
}

}  // namespace shotcheck
