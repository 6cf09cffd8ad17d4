// The painting surface. Strokes and stamps never become nodes: each is drawn once into an off-screen
// layer (RGBA8888, stored upside down: board point (x, y) lands at layer row H - y), and the board shows
// that layer through a program that combines it with its base picture. Unpainted (transparent) parts
// of the layer let whatever lies behind the board show through.
//
// Every mark is also recorded, so the last strokes can be taken back: see beginStroke() and undo().
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {
class RenderTexture;
class Sprite;
class SpriteFrame;
}  // namespace eng

enum EGraphicsBoardMode : int {
    GBMODE_COLOR = 0,
};

class GraphicsBoard : public eng::Node {
public:
    // Undo keeps at least this many strokes (up to twice as many); older ones are merged into a
    // snapshot of the layer.
    static constexpr size_t kUndoSteps = 12;
    // At most this many recorded marks in all; beyond it the oldest are merged into the snapshot.
    static constexpr size_t kUndoMarks = 16384;

    // A board whose base picture is an opaque black rectangle of rect's size (its origin is not
    // used) and whose brush is the sprite frame brushFrame tinted with color. Autoreleased; null on
    // failure.
    static GraphicsBoard* Create(const eng::Rect& rect, const std::string& brushFrame, const eng::Color4B& color);
    ~GraphicsBoard() override;

    bool InitWithFile(const eng::Rect& rect, const std::string& brushFrame, const eng::Color4B& color);
    // base: the picture whose content size fixes the layer's; brush: never null.
    bool InitWithFile(eng::Sprite* base, eng::Sprite* brush, EGraphicsBoardMode mode, const eng::Color4B& color);
    void SetShader(EGraphicsBoardMode mode);
    // A new brush (when sprite is given) or the current one re-tinted; paints over the layer.
    void SetBrush(eng::Sprite* sprite, const eng::Color4B& color);
    // The brush (new when sprite is given) removes what lies under it. With clear the whole layer is
    // wiped to transparent first, so everything behind the board shows again.
    void SetEraser(eng::Sprite* sprite, bool clear);
    // One finger-stroke segment, in board units with y up: radius 0.3 x the brush's width, rounded ends.
    void BrushMoveByDrawnode(const eng::Vec2& from, const eng::Vec2& to);
    // One upright stamp of the brush's picture centred on p.
    void BrushPicture(const eng::Vec2& p);

    eng::RenderTexture* render_texture() const { return render_texture_; }
    eng::Sprite* native_sprite() const { return native_sprite_; }
    eng::Sprite* graphics_sprite() const { return graphics_sprite_; }

    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& p) override;
    void setAnchorPoint(const eng::Vec2& p) override;

    // --- undo ---------------------------------------------------------------------------------------
    // The next mark starts a new undo step (a finger down); marks until the next call belong to it.
    // A stroke that leaves no mark makes no step.
    void beginStroke();
    // Takes back the last step; false when there is none.
    bool undo();
    size_t undoSteps() const { return steps_.size(); }
    // Bytes the history holds: the recorded marks and, once one has been needed, the snapshot.
    size_t undoMemoryBytes() const;

protected:
    GraphicsBoard() = default;

private:
    // One recorded mark; painting it again gives the same pixels.
    struct Mark {
        enum Kind : uint8_t { SEGMENT, STAMP, CLEAR } kind = SEGMENT;
        eng::BlendFunc blend;
        eng::Vec2 from, to;  // layer coordinates
        float radius = 0;
        eng::Color4F color;
        eng::RefPtr<eng::SpriteFrame> frame;  // stamps
    };
    // Checks the layer, then the brush; logs the given lines for what is missing.
    bool canPaint(const char* operation, int layerLine, int brushLine) const;
    // Paints a mark into the layer in a pass of its own and records it.
    void paint(Mark mark);
    // Draws a mark into whichever target's pass is open.
    static void draw(eng::RenderTexture* target, const Mark& mark);
    // Merges the oldest marks into the snapshot when a limit is passed.
    void trimHistory();
    // Draws the oldest count marks into the snapshot in one pass and forgets them.
    void mergeOldest(size_t count);

    eng::Sprite* native_sprite_ = nullptr;     // child
    eng::Sprite* graphics_sprite_ = nullptr;   // retained, never in the scene
    eng::RenderTexture* render_texture_ = nullptr;  // retained, never in the scene

    std::deque<std::vector<Mark>> steps_;
    size_t marks_ = 0;
    bool strokeOpen_ = false;  // beginStroke() was called and no mark has opened the step yet
    eng::RenderTexture* snapshot_ = nullptr;  // retained: the layer before the oldest kept step
};
