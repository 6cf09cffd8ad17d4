#include "GUI/Game/Shared/HandShake.h"

#include <algorithm>
#include <cmath>

namespace {
float distance(const eng::Vec2& a, const eng::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void HandShake::began(const eng::Vec2& at, float) {
    touching_ = true;
    start_ = last_ = extreme_ = at;
    travelled_ = 0;
    direction_ = 0;
    turns_ = 0;
}

void HandShake::moved(const eng::Vec2& at) {
    if (!touching_ || shaken_) return;
    travelled_ = std::max(travelled_, distance(at, start_));
    // Back and forth along the axis the finger moves most on; each time it comes back kSwing from
    // its furthest point, the drag has turned once.
    const float dx = at.x - last_.x, dy = at.y - last_.y;
    last_ = at;
    const bool horizontal = std::fabs(at.x - start_.x) >= std::fabs(at.y - start_.y);
    const float step = horizontal ? dx : dy;
    if (step == 0) return;
    const int side = step > 0 ? 1 : -1;
    const float along = horizontal ? at.x - extreme_.x : at.y - extreme_.y;
    if (direction_ == 0) {
        if (std::fabs(along) >= kSwing) {
            direction_ = side;
            extreme_ = at;
            ++strokes_;
        }
        return;
    }
    if (side == direction_) {
        // Still going the same way: the furthest point moves on.
        if ((horizontal ? at.x - extreme_.x : at.y - extreme_.y) * float(direction_) > 0) extreme_ = at;
        return;
    }
    if (std::fabs(along) >= kSwing) {
        direction_ = side;
        extreme_ = at;
        ++strokes_;
        if (++turns_ >= kTurns) shaken_ = true;
    }
}

void HandShake::ended(const eng::Vec2& at, float time) {
    if (!touching_) return;
    touching_ = false;
    travelled_ = std::max(travelled_, distance(at, start_));
    if (shaken_ || travelled_ > kTapSlop) return;
    taps_ = time - lastTap_ <= kTapGap ? taps_ + 1 : 1;
    lastTap_ = time;
    ++strokes_;
    if (taps_ >= kTaps) shaken_ = true;
}
