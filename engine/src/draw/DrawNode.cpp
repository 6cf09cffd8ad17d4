/*
 * Collects filled and stroked shapes as coloured triangles and draws them in one call. Shapes
 * reduce to fillPolygon() and strokePolygon(), which append to a shared vertex and index list that
 * grows until clear(). The points stay in the node's own space; draw() applies the world
 * transform, opacity and blend convention to a scratch copy, so moving or fading the node needs no
 * rebuild. Indices have 16 bits, so code that adds vertices asks room() first and leaves out what
 * does not fit.
 */
#include "eng/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
// Keeps the highest index at 65534, within uint16_t.
constexpr size_t kMaxVertices = 65535;

// Half the radius, held between 12 and 64: radius 10 gives 12 segments, 80 gives 40, and 128 or
// more gives 64.
unsigned arcSegments(float radius) {
    // Smooth at the sizes the game uses without flooding the buffer for big circles.
    return unsigned(std::clamp(radius * 0.5f, 12.f, 64.f));
}

// Shoelace sum, positive for a counter-clockwise outline: the square (0,0), (2,0), (2,2), (0,2)
// gives 4. Only the sign matters to fillPolygon().
float signedArea(const Vec2* v, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) a += v[i].cross(v[(i + 1) % n]);
    return a * 0.5f;
}
}  // namespace

DrawNode::DrawNode() = default;

DrawNode* DrawNode::create() {
    auto* n = new DrawNode();
    // A node that fails init() has not reached the autorelease pool yet, so it can be deleted
    // directly.
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool DrawNode::room(size_t n) const { return vertices_.size() + n <= kMaxVertices; }

// The caller must have checked room(); past the limit the returned index would wrap and point at
// another shape's vertex.
uint16_t DrawNode::addVertex(const Vec2& p, const Color4F& c) {
    vertices_.push_back({p, c});
    return uint16_t(vertices_.size() - 1);
}

void DrawNode::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::fillPolygon(const Vec2* v, int n, const Color4F& color) {
    // All or nothing: an outline that does not fit adds no vertices at all.
    if (!v || n < 3 || !room(size_t(n))) return;
    // Vertices are stored in the caller's order, so v[k] has index base + k even when idx is
    // reversed below.
    uint16_t base = uint16_t(vertices_.size());
    for (int i = 0; i < n; ++i) addVertex(v[i], color);

    // Ear clipping on a counter-clockwise copy of the outline; a convex polygon is cut in one pass.
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) idx[size_t(i)] = i;
    if (signedArea(v, n) < 0) std::reverse(idx.begin(), idx.end());
    // Zero counts as convex, so a corner on a straight line can be clipped as an empty triangle
    // instead of staying in the outline for good.
    auto convex = [&](int a, int b, int c) { return (v[b] - v[a]).cross(v[c] - v[b]) >= 0; };
    auto inside = [&](int p, int a, int b, int c) {
        Vec2 P = v[p];
        float d1 = (v[b] - v[a]).cross(P - v[a]);
        float d2 = (v[c] - v[b]).cross(P - v[b]);
        float d3 = (v[a] - v[c]).cross(P - v[c]);
        // Strict comparisons: a point lying on an edge, or repeating a corner, does not block the
        // ear.
        return d1 > 0 && d2 > 0 && d3 > 0;
    };
    size_t guard = 0;
    size_t i = 0;
    // An outline that crosses itself may have no ear left, and the guard of n * n tries ends the
    // loop then.
    while (idx.size() > 3 && guard < size_t(n) * size_t(n)) {
        ++guard;
        size_t m = idx.size();
        // i is not wrapped, hence the remainders. For a square, i = 0 tests corners 3, 0, 1;
        // clipping corner 0 leaves 1, 2, 3 for the final triangle.
        int a = idx[(i + m - 1) % m], b = idx[i % m], c = idx[(i + 1) % m];
        bool ear = convex(a, b, c);
        for (size_t k = 0; ear && k < m; ++k) {
            int p = idx[k];
            if (p != a && p != b && p != c && inside(p, a, b, c)) ear = false;
        }
        if (ear) {
            addTriangle(uint16_t(base + a), uint16_t(base + b), uint16_t(base + c));
            // i stays put after a cut, because erasing moves the next corner into its place.
            idx.erase(idx.begin() + long(i % m));
        } else {
            ++i;
        }
    }
    if (idx.size() == 3) {
        addTriangle(uint16_t(base + idx[0]), uint16_t(base + idx[1]), uint16_t(base + idx[2]));
    } else {
        // Self-intersecting outline: a fan of what is left is the best guess.
        for (size_t k = 1; k + 1 < idx.size(); ++k)
            addTriangle(uint16_t(base + idx[0]), uint16_t(base + idx[k]), uint16_t(base + idx[k + 1]));
    }
}

void DrawNode::strokePolygon(const Vec2* v, int n, bool closed, float width, const Color4F& color) {
    if (!v || n < 2 || width <= 0) return;
    float hw = width * 0.5f;
    int edges = closed ? n : n - 1;
    // Each edge is a quad; a disc at every joint keeps corners filled without miter spikes.
    for (int e = 0; e < edges; ++e) {
        Vec2 a = v[e], b = v[(e + 1) % n];
        Vec2 d = b - a;
        float len = d.length();
        // Repeated points have no direction, and the division by len below needs a length above
        // zero.
        if (len <= 0) continue;
        // Ends the whole stroke, joints included; the edges added so far stay.
        if (!room(4)) return;
        // The edge's normal, scaled to half the width. From (0,0) to (10,0) with width 4 it is
        // (0,2), so the quad spans y -2 to 2.
        Vec2 nrm = Vec2(-d.y, d.x) * (hw / len);
        uint16_t i0 = addVertex(a - nrm, color), i1 = addVertex(b - nrm, color);
        uint16_t i2 = addVertex(a + nrm, color), i3 = addVertex(b + nrm, color);
        // The two triangles share the diagonal i1-i2 and wind the same way.
        addTriangle(i0, i1, i2);
        addTriangle(i3, i2, i1);
    }
    // Strokes up to 2 units wide get no discs. An open line skips its two end points, so its ends
    // stay square.
    if (hw > 1.f) {
        for (int k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k) drawDot(v[k], hw, color);
    }
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (radius <= 0) return;
    unsigned segs = arcSegments(radius);
    std::vector<Vec2> pts(segs);
    for (unsigned i = 0; i < segs; ++i) {
        float t = 2 * kPi * float(i) / float(segs);
        pts[i] = pos + Vec2(std::cos(t), std::sin(t)) * radius;
    }
    fillPolygon(pts.data(), int(segs), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color, float feather) {
    if (radius <= 0) return;
    Vec2 d = to - from;
    float len = d.length();
    // With the feather at most the radius, the solid part keeps at least half the radius. Radius
    // 10 and feather 4 give solid colour out to 8 and a fade from 8 to 12.
    feather = std::clamp(feather, 0.f, radius);
    // A feathered point goes on instead: with base 0 both half circles share one centre and form a
    // soft dot.
    if (len <= 1e-6f && feather <= 0) {
        drawDot(from, radius, color);
        return;
    }
    // A capsule: a half circle around each end joined into one convex outline (outward directions
    // kept for the feather).
    unsigned half = arcSegments(radius) / 2 + 1;
    float base = len > 1e-6f ? std::atan2(d.y, d.x) : 0.f;
    std::vector<Vec2> centres, dirs;
    centres.reserve(size_t(half) * 2 + 2);
    dirs.reserve(size_t(half) * 2 + 2);
    for (int end = 0; end < 2; ++end)
        for (unsigned i = 0; i <= half; ++i) {
            // The half circle at `to` runs from -90 to +90 degrees around the segment's direction,
            // the one at `from` from +90 to +270. Together they go once around counter-clockwise,
            // and the jumps between centres form the straight sides.
            float t = base + (end == 0 ? -kPi / 2 : kPi / 2) + kPi * float(i) / float(half);
            centres.push_back(end == 0 ? to : from);
            dirs.push_back(Vec2(std::cos(t), std::sin(t)));
        }
    const size_t n = centres.size();
    std::vector<Vec2> pts(n);
    for (size_t i = 0; i < n; ++i) pts[i] = centres[i] + dirs[i] * (radius - feather * 0.5f);
    fillPolygon(pts.data(), int(n), color);
    // Without room for the ring, the capsule stays with a hard edge at the inner radius.
    if (feather <= 0 || !room(n * 2)) return;
    // A ring from the full colour inside to transparent outside.
    const Color4F clear{color.r, color.g, color.b, 0};
    // Ring vertices alternate, inner ones at even offsets from `first` and outer ones at odd
    // offsets. The inner points are stored again, since fillPolygon() does not report where it put
    // them.
    const uint16_t first = uint16_t(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        addVertex(pts[i], color);
        addVertex(centres[i] + dirs[i] * (radius + feather * 0.5f), clear);
    }
    for (size_t i = 0; i < n; ++i) {
        // The remainder joins the last pair back to the first and closes the ring.
        const uint16_t a = uint16_t(first + 2 * i), b = uint16_t(first + 2 * ((i + 1) % n));
        addTriangle(a, uint16_t(a + 1), uint16_t(b + 1));
        addTriangle(a, uint16_t(b + 1), b);
    }
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!verts || count < 3) return;
    // The fill goes first so that the border, later in the index list, is drawn over it.
    if (fill.a > 0) fillPolygon(verts, count, fill);
    if (borderWidth > 0 && border.a > 0) strokePolygon(verts, count, true, borderWidth, border);
}

void DrawNode::drawSolidPoly(const Vec2* verts, int count, const Color4F& color) {
    fillPolygon(verts, count, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 pts[2] = {from, to};
    strokePolygon(pts, 2, false, lineWidth_, color);
}

void DrawNode::drawPoly(const Vec2* verts, int count, bool closed, const Color4F& color) {
    strokePolygon(verts, count, closed, lineWidth_, color);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    Vec2 pts[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    strokePolygon(pts, 4, true, lineWidth_, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    // o and d may be any two opposite corners: fillPolygon() turns a clockwise outline around.
    Vec2 pts[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    fillPolygon(pts, 4, color);
}

namespace {
// The corners of a regular polygon of `segments` sides (at most 4096) on the circle.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned segments) {
    // Bounds the allocation and the ear clipping work, so callers take the count from the returned
    // vector.
    segments = std::min(segments, 4096u);
    std::vector<Vec2> pts(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float t = angle + 2 * kPi * float(i) / float(segments);
        pts[i] = center + Vec2(std::cos(t), std::sin(t)) * radius;
    }
    return pts;
}
}  // namespace

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                          const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments);
    segments = unsigned(pts.size());
    strokePolygon(pts.data(), int(segments), true, lineWidth_, color);
    // pts[0] is the rim point at `angle`, so the line shows how far the circle is turned.
    if (lineToCenter) drawLine(center, pts[0], color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments);
    segments = unsigned(pts.size());
    fillPolygon(pts.data(), int(segments), color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    Vec2 pts[3] = {a, b, c};
    fillPolygon(pts, 3, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world) {
    if (indices_.empty()) return;
    // Colours go to the premultiplied blends premultiplied; a straight-alpha blend gets them as given.
    bool premultiply = blend_.src != 0x0302;  // GL_SRC_ALPHA
    float opacity = float(getDisplayedOpacity()) / 255.f;
    auto to8 = [](float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); };
    scratch_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& s = vertices_[i];
        float a = s.color.a * opacity;
        // Red 1 with alpha 0.5 at full opacity becomes red 128, alpha 128 when premultiplied, and
        // red 255, alpha 128 for a straight-alpha blend.
        float k = premultiply ? a : 1.f;
        V2F_C4B_T2F& o = scratch_[i];
        o.pos = world.apply(s.pos);
        o.color = Color4B{to8(s.color.r * k), to8(s.color.g * k), to8(s.color.b * k), to8(a)};
        o.u = 0.5f;
        o.v = 0.5f;
    }
    RenderState state;
    state.texture = nullptr;
    state.program = getProgram();
    state.blend = blend_;
    renderer.drawTriangles(scratch_.data(), scratch_.size(), indices_.data(), indices_.size(), state);
}

}  // namespace eng
