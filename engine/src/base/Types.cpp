/*
 * Defines the shared colour and blend constants and the geometry that works on whole rectangles
 * and transforms. Both rectangle functions rebuild their result from the smallest and largest
 * edges, so its width and height do not come out negative for finite input.
 */
#include "eng/Types.h"

#include <algorithm>
#include <limits>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};

namespace {
// GL's own blend factor values, written out because no GL header is included here.
constexpr uint32_t kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
}
// The source colour already carries its alpha, so its factor is one; the straight-alpha blend
// below multiplies by alpha instead.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{kOne, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{kSrcAlpha, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{kSrcAlpha, kOne};
const BlendFunc BlendFunc::DISABLE{kOne, kZero};

Rect Rect::unionWithRect(const Rect& r) const {
    // Sizes may be negative; compare edges, not origins.
    float minX = std::min({getMinX(), getMaxX(), r.getMinX(), r.getMaxX()});
    float maxX = std::max({getMinX(), getMaxX(), r.getMinX(), r.getMaxX()});
    float minY = std::min({getMinY(), getMaxY(), r.getMinY(), r.getMaxY()});
    float maxY = std::max({getMinY(), getMaxY(), r.getMinY(), r.getMaxY()});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.f || !std::isfinite(det)) {
        // A collapsed transform (scale 0) has no inverse: map every point to NaN, which no
        // rectangle contains, instead of dividing by zero.
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {0, 0, 0, 0, nan, nan};
    }
    float k = 1.f / det;
    // The translation is undone as well: scale 2 with tx 10 has det 4 and gives scale 0.5 with tx
    // -5, so x = 10 maps back to 0.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// Takes the upright box around all four moved corners, since after a rotation any corner may be
// the outermost. A unit square turned by 45 degrees gives a box about 1.41 wide.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
