#include "GUI/Game/Drawing/GraphicsBoard.h"

#include <algorithm>
#include <cmath>

#include "Orb/Utils.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/GLProgram.h"
#include "eng/Log.h"
#include "eng/RenderTexture.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture2D.h"

namespace {
constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
const eng::BlendFunc kPaintBlend{kOne, kOneMinusSrcAlpha};
const eng::BlendFunc kEraseBlend{kZero, kOneMinusSrcAlpha};
const eng::BlendFunc kCopyBlend{kOne, kZero};

// The source name the assertion lines of the painting operations carry.
constexpr const char* kSource = "Classes/GUI/Game/Drawing/GraphicsBoard.cpp";

// The layer is shown 1:1 on the window: finer pixels would never be seen. Strokes and stamps need
// no clipping, so the layers take no depth-stencil buffer.
float layerScale() { return eng::Director::getInstance()->getWindowPixelScale(); }

const char* const kModeShaders[][2] = {
    {"Shaders/GraphicsBoard_Color.vsh", "Shaders/GraphicsBoard_Color.fsh"},
};
}  // namespace

GraphicsBoard* GraphicsBoard::Create(const eng::Rect& rect, const std::string& brushFrame,
                                     const eng::Color4B& color) {
    auto* board = new GraphicsBoard();
    if (!board->InitWithFile(rect, brushFrame, color)) {
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

GraphicsBoard::~GraphicsBoard() {
    if (native_sprite_) native_sprite_->removeFromParentAndCleanup(true);
    if (graphics_sprite_) graphics_sprite_->release();
    if (render_texture_) render_texture_->release();
    if (snapshot_) snapshot_->release();
}

bool GraphicsBoard::InitWithFile(const eng::Rect& rect, const std::string& brushFrame, const eng::Color4B& color) {
    if (!Node::init()) return false;
    // Opaque everywhere, so the opaque format (half the bytes) does.
    eng::RenderTexture* black = eng::RenderTexture::create(int(rect.size.width), int(rect.size.height),
                                                           eng::PixelFormat::RGB565, layerScale(), false);
    eng::Sprite* base = nullptr;
    if (black) {
        black->clear(0, 0, 0, 1);
        base = eng::Sprite::createWithTexture(black->getTexture());
    } else {
        ENG_ASSERT_LINE();
    }
    eng::Sprite* brush = eng::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(brushFrame));
    return InitWithFile(base, brush, GBMODE_COLOR, color);
}

bool GraphicsBoard::InitWithFile(eng::Sprite* base, eng::Sprite* brush, EGraphicsBoardMode mode,
                                 const eng::Color4B& color) {
    native_sprite_ = base;
    if (!native_sprite_) return false;
    addChild(native_sprite_);
    native_sprite_->setBlendFunc(kPaintBlend);
    if (brush) {
        brush->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        brush->setPosition(eng::Vec2(0, 0));
    }
    SetBrush(brush, color);
    // The base's size in units is its pixels over their scale, a fraction short of whole units at a
    // scale below 2: rounded, so the layer has the base's pixels and not a row fewer.
    const eng::Size size = native_sprite_->getContentSize();
    render_texture_ = eng::RenderTexture::create(int(std::lround(size.width)), int(std::lround(size.height)),
                                                 eng::PixelFormat::RGBA8888, layerScale(), false);
    if (render_texture_) {
        render_texture_->retain();
        render_texture_->clear(0, 0, 0, 0);
    } else {
        ENG_ASSERT_LINE();
    }
    SetShader(mode);
    return true;
}

void GraphicsBoard::SetShader(EGraphicsBoardMode mode) {
    if (mode != GBMODE_COLOR || !native_sprite_) return;
    eng::GLProgram* program = eng::GLProgram::createWithFilenames(kModeShaders[mode][0], kModeShaders[mode][1]);
    if (!program) {
        ENG_ASSERT_LINE();
        return;
    }
    native_sprite_->setProgram(program);
    if (render_texture_) program->setUniformTexture("u_texture1", render_texture_->getTexture());
}

void GraphicsBoard::SetBrush(eng::Sprite* sprite, const eng::Color4B& color) {
    if (sprite) {
        sprite->retain();
        if (graphics_sprite_) graphics_sprite_->release();
        graphics_sprite_ = sprite;
    }
    if (!graphics_sprite_) return;
    graphics_sprite_->setBlendFunc(kPaintBlend);
    graphics_sprite_->setColor(eng::Color3B{color.r, color.g, color.b});
    graphics_sprite_->setOpacity(color.a);
}

void GraphicsBoard::SetEraser(eng::Sprite* sprite, bool clear) {
    if (sprite) {
        sprite->retain();
        if (graphics_sprite_) graphics_sprite_->release();
        graphics_sprite_ = sprite;
    }
    if (graphics_sprite_) graphics_sprite_->setBlendFunc(kEraseBlend);
    // Clearing to opaque black would hide everything behind the board under the combining program:
    // wiping the layer to transparent removes every mark instead. The wipe is an undo step of its own.
    if (clear && render_texture_) {
        Mark wipe;
        wipe.kind = Mark::CLEAR;
        strokeOpen_ = true;
        paint(std::move(wipe));
        strokeOpen_ = true;
    }
}

bool GraphicsBoard::canPaint(const char* operation, int layerLine, int brushLine) const {
    bool ok = true;
    if (!render_texture_) {
        eng::logAssert(kSource, operation, layerLine);
        ok = false;
    }
    if (!graphics_sprite_) {
        eng::logAssert(kSource, operation, brushLine);
        ok = false;
    }
    return ok;
}

void GraphicsBoard::BrushMoveByDrawnode(const eng::Vec2& from, const eng::Vec2& to) {
    if (!canPaint("BrushMoveByDrawnode", 250, 251)) return;
    const float h = render_texture_->getContentSize().height;
    const eng::Color3B c = graphics_sprite_->getColor();
    Mark m;
    m.kind = Mark::SEGMENT;
    m.blend = graphics_sprite_->getBlendFunc();
    m.from = eng::Vec2(from.x, h - from.y);
    m.to = eng::Vec2(to.x, h - to.y);
    m.radius = 0.3f * graphics_sprite_->getContentSize().width;
    m.color = eng::Color4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    paint(std::move(m));
}

void GraphicsBoard::BrushPicture(const eng::Vec2& p) {
    if (!canPaint("BrushPicture", 313, 314)) return;
    const float h = render_texture_->getContentSize().height;
    Mark m;
    m.kind = Mark::STAMP;
    m.from = eng::Vec2(p.x, h - p.y);
    m.frame = graphics_sprite_->getSpriteFrame();
    paint(std::move(m));
}

void GraphicsBoard::setPosition(const eng::Vec2& p) {
    Node::setPosition(p);
    if (!render_texture_) return;
    const eng::Size s = getContentSize();
    render_texture_->setPosition(convertToWorldSpace(eng::Vec2(0, 0)) + eng::Vec2(s.width / 2, s.height / 2));
}

void GraphicsBoard::setAnchorPoint(const eng::Vec2& p) {
    Node::setAnchorPoint(p);
    if (native_sprite_) native_sprite_->setAnchorPoint(p);
}

// --- marks and their history ----------------------------------------------------------------------

void GraphicsBoard::draw(eng::RenderTexture* target, const Mark& m) {
    switch (m.kind) {
        case Mark::SEGMENT: {
            eng::DrawNode* node = eng::DrawNode::create();
            node->setLineWidth(2);
            node->setBlendFunc(m.blend);
            // A hard-edged stroke shows its pixel steps at the window's own resolution: its edge
            // fades out over a pixel and a half of the layer.
            node->drawSegment(m.from, m.to, m.radius, m.color, 1.5f / target->getPixelScale());
            target->drawNode(node);
            break;
        }
        case Mark::STAMP: {
            eng::Sprite* stamp = eng::Sprite::createWithSpriteFrame(m.frame.get());
            stamp->setPosition(m.from);
            stamp->setFlippedY(true);
            target->drawNode(stamp);
            break;
        }
        case Mark::CLEAR:
            target->clear(0, 0, 0, 0);
            break;
    }
}

void GraphicsBoard::paint(Mark mark) {
    // One pass of its own for every mark; the history is trimmed after it has closed.
    render_texture_->begin();
    draw(render_texture_, mark);
    render_texture_->end();
    if (strokeOpen_ || steps_.empty()) {
        steps_.emplace_back();
        strokeOpen_ = false;
    }
    steps_.back().push_back(std::move(mark));
    ++marks_;
    trimHistory();
}

void GraphicsBoard::beginStroke() { strokeOpen_ = true; }

void GraphicsBoard::trimHistory() {
    // Merging costs a pass into the snapshot, so it is done in bulk: past twice the kept steps (or
    // past the mark limit, which one very long stroke may pass alone) the oldest marks go in at once.
    if (steps_.size() > 2 * kUndoSteps) {
        size_t count = 0;
        for (size_t i = 0; i + kUndoSteps < steps_.size(); ++i) count += steps_[i].size();
        mergeOldest(count);
    }
    if (marks_ > kUndoMarks) mergeOldest(marks_ - (kUndoMarks - kUndoMarks / 8));
}

void GraphicsBoard::mergeOldest(size_t count) {
    count = std::min(count, marks_);
    if (count == 0 || !render_texture_) return;
    if (!snapshot_) {
        const eng::Size s = render_texture_->getContentSize();
        snapshot_ = eng::RenderTexture::create(int(s.width), int(s.height), eng::PixelFormat::RGBA8888,
                                               render_texture_->getPixelScale(), false);
        if (snapshot_) snapshot_->retain();
    }
    if (snapshot_) snapshot_->begin();
    while (count > 0 && !steps_.empty()) {
        std::vector<Mark>& oldest = steps_.front();
        const size_t n = std::min(count, oldest.size());
        if (snapshot_)
            for (size_t i = 0; i < n; ++i) draw(snapshot_, oldest[i]);
        oldest.erase(oldest.begin(), oldest.begin() + long(n));
        marks_ -= n;
        count -= n;
        if (oldest.empty()) steps_.pop_front();
    }
    if (snapshot_) snapshot_->end();
}

bool GraphicsBoard::undo() {
    if (steps_.empty() || !render_texture_) return false;
    marks_ -= steps_.back().size();
    steps_.pop_back();
    strokeOpen_ = true;
    render_texture_->clear(0, 0, 0, 0);
    render_texture_->begin();
    if (snapshot_) {
        eng::Sprite* copy = eng::Sprite::createWithTexture(snapshot_->getTexture());
        copy->setFlippedY(true);
        copy->setAnchorPoint(eng::Vec2(0, 0));
        copy->setPosition(eng::Vec2(0, 0));
        copy->setBlendFunc(kCopyBlend);
        render_texture_->drawNode(copy);
    }
    for (const auto& step : steps_)
        for (const Mark& m : step) draw(render_texture_, m);
    render_texture_->end();
    return true;
}

size_t GraphicsBoard::undoMemoryBytes() const {
    size_t bytes = marks_ * sizeof(Mark) + steps_.size() * sizeof(std::vector<Mark>);
    if (snapshot_) bytes += size_t(snapshot_->getPixelsWide()) * size_t(snapshot_->getPixelsHigh()) * 4;
    return bytes;
}
