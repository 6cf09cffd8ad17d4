// Shapes in node space, drawn as untextured triangles (one draw, batched with neighbours that share
// the renderer's white texture). Colours are straight alpha; they are premultiplied when drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "eng/Node.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // A filled disc.
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A thick line with rounded ends, `radius` = half its thickness. With a feather its edge fades
    // out over that width (centred on the radius): a smooth edge at any resolution.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color, float feather = 0);
    // A filled polygon (convex or simple concave) with an optional border of `borderWidth` around it.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawSolidPoly(const Vec2* verts, int count, const Color4F& color);
    // Outlines, `lineWidth` thick.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawPoly(const Vec2* verts, int count, bool closed, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear();

    void setLineWidth(float w) { lineWidth_ = w; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    size_t getTriangleCount() const { return indices_.size() / 3; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    DrawNode();
    struct Vertex {
        Vec2 pos;
        Color4F color;
    };
    uint16_t addVertex(const Vec2& p, const Color4F& c);
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    void fillPolygon(const Vec2* verts, int count, const Color4F& color);
    void strokePolygon(const Vec2* verts, int count, bool closed, float width, const Color4F& color);
    // Room for n more vertices within the 16-bit index range.
    bool room(size_t n) const;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<V2F_C4B_T2F> scratch_;
    float lineWidth_ = 1;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
