/*
 * Looks pictures up by name, in the sprite frame cache or among the asset files, and turns them
 * into quads for the renderer. drawPicture cuts the picture into one cell or nine, trims each cell
 * to the part that has pixels and lies inside the clip range, then maps what is left to the target
 * rectangle and to world space. Colours come in plain and are premultiplied just before drawing.
 */
#include "ui/Picture.h"

#include <algorithm>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"

namespace eng::ui::detail {

bool pictureExists(const std::string& name, TextureResType type) {
    if (name.empty()) return false;
    if (type == TextureResType::PLIST) return SpriteFrameCache::getInstance()->hasSpriteFrame(name);
    return FileUtils::isAssetName(name) && FileUtils::getInstance()->isFileExist(name);
}

Sprite* loadPicture(const std::string& name, TextureResType type, bool quiet) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST) {
        auto* cache = SpriteFrameCache::getInstance();
        if (!cache->hasSpriteFrame(name)) {
            if (!quiet) ENG_ASSERT_LINE();
            return nullptr;
        }
        return Sprite::createWithSpriteFrame(cache->getSpriteFrameByName(name));
    }
    // Picture names come from layouts: they resolve inside the asset tree only.
    if (FileUtils::getInstance()->fullPathForAssetName(name, "picture").empty()) {
        if (!quiet) ENG_ASSERT_LINE();
        return nullptr;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(name);
    if (!tex) return nullptr;  // the cache has logged
    return Sprite::createWithTexture(tex);
}

void assign(Sprite*& slot, Sprite* value) {
    // Retain comes before release, so assigning the sprite already in the slot can't destroy it in
    // between.
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

Size pictureSize(const Sprite* picture) { return picture ? picture->getContentSize() : Size(); }

Color4B premultiply(Color4B c) {
    // The product is taken in unsigned and divided last, rounding down: 200 at alpha 128 gives
    // 25600 / 255 = 100.
    return {uint8_t(unsigned(c.r) * c.a / 255), uint8_t(unsigned(c.g) * c.a / 255),
            uint8_t(unsigned(c.b) * c.a / 255), c.a};
}

namespace {

// Splits [0, full] into three spans with borders a and b; when the target is shorter than the two
// borders they shrink in proportion so nothing overlaps.
void sliceBounds(float full, float a, float b, float target, float src[4], float dst[4]) {
    // Each border is held within what the other leaves, so the source bounds never run backwards:
    // with full 90, borders 60 and 50 become 60 and 30, and the middle span is empty.
    a = std::clamp(a, 0.f, full);
    b = std::clamp(b, 0.f, full - a);
    src[0] = 0, src[1] = a, src[2] = full - b, src[3] = full;
    float da = a, db = b;
    // Borders of 20 and 30 on a target of 25 give k = 0.5, so they shrink to 10 and 15 and the
    // middle gets no room. On a larger target they keep their size and the middle alone stretches.
    if (da + db > target && da + db > 0) {
        const float k = target / (da + db);
        da *= k, db *= k;
    }
    dst[0] = 0, dst[1] = da, dst[2] = target - db, dst[3] = target;
}

}  // namespace

void drawPicture(Renderer& renderer, const AffineTransform& world, const Sprite* picture, const DrawSpec& spec) {
    if (!picture || !picture->getTexture()) return;
    const Size full = picture->getContentSize();
    if (full.width <= 0 || full.height <= 0 || spec.dest.width <= 0 || spec.dest.height <= 0) return;
    const Quad& q = picture->getQuad();
    // The sheet region covers [x0,x1]x[y0,y1] of the untrimmed picture; UVs are affine over it.
    const float x0 = q.bl.pos.x, x1 = q.br.pos.x, y0 = q.bl.pos.y, y1 = q.tl.pos.y;
    // uvAt divides by both of these extents, so an empty region has to leave here.
    if (x1 <= x0 || y1 <= y0) return;
    // Each coordinate follows both axes, so a region stored rotated in the sheet, where v changes
    // along x, still samples correctly.
    auto uvAt = [&](float x, float y, float& u, float& v) {
        const float fx = (x - x0) / (x1 - x0), fy = (y - y0) / (y1 - y0);
        u = q.bl.u + fx * (q.br.u - q.bl.u) + fy * (q.tl.u - q.bl.u);
        v = q.bl.v + fx * (q.br.v - q.bl.v) + fy * (q.tl.v - q.bl.v);
    };

    float sx[4], dx[4], sy[4], dy[4];
    int cells = 1;
    if (spec.scale9) {
        Rect c = spec.capInsets;
        if (c.size.width <= 0 || c.size.height <= 0) c = Rect(full.width / 3, full.height / 3, full.width / 3, full.height / 3);
        // The far border is what remains beyond the inset rectangle: a width of 90 with insets
        // from 30 to 70 gives borders of 30 and 20.
        sliceBounds(full.width, c.origin.x, full.width - c.getMaxX(), spec.dest.width, sx, dx);
        sliceBounds(full.height, c.origin.y, full.height - c.getMaxY(), spec.dest.height, sy, dy);
        cells = 3;
    } else {
        sx[0] = 0, sx[1] = full.width, dx[0] = 0, dx[1] = spec.dest.width;
        sy[0] = 0, sy[1] = full.height, dy[0] = 0, dy[1] = spec.dest.height;
    }
    // The horizontal cut-off, in picture units.
    const float clipLo = std::clamp(spec.clipFrom, 0.f, 1.f) * full.width;
    const float clipHi = std::clamp(spec.clipTo, 0.f, 1.f) * full.width;

    const Color4B col = premultiply(spec.color);
    Quad out[9];
    int n = 0;
    for (int j = 0; j < cells; ++j) {
        const float sLoY = std::max(sy[j], y0), sHiY = std::min(sy[j + 1], y1);
        if (sHiY <= sLoY || sy[j + 1] <= sy[j]) continue;
        for (int i = 0; i < cells; ++i) {
            // The cell is trimmed to the region that has pixels and to the clip range, so
            // transparent margins cost nothing and a cell wholly outside yields no quad.
            const float sLoX = std::max({sx[i], x0, clipLo}), sHiX = std::min({sx[i + 1], x1, clipHi});
            if (sHiX <= sLoX || sx[i + 1] <= sx[i]) continue;
            // Source span -> destination span, linearly within the cell.
            auto mapX = [&](float s) { return dx[i] + (s - sx[i]) / (sx[i + 1] - sx[i]) * (dx[i + 1] - dx[i]); };
            auto mapY = [&](float s) { return dy[j] + (s - sy[j]) / (sy[j + 1] - sy[j]) * (dy[j + 1] - dy[j]); };
            float px0 = mapX(sLoX), px1 = mapX(sHiX), py0 = mapY(sLoY), py1 = mapY(sHiY);
            // Only positions are mirrored, while the texture coordinates stay with their corners;
            // that is what turns the image round.
            if (spec.flipX) px0 = spec.dest.width - px0, px1 = spec.dest.width - px1;
            if (spec.flipY) py0 = spec.dest.height - py0, py1 = spec.dest.height - py1;
            auto place = [&](Vec2 p) {
                if (spec.zoom != 1) p = spec.zoomCentre + (p - spec.zoomCentre) * spec.zoom;
                return world.apply(p);
            };
            Quad& o = out[n++];
            o.bl.pos = place({px0, py0});
            o.br.pos = place({px1, py0});
            o.tl.pos = place({px0, py1});
            o.tr.pos = place({px1, py1});
            uvAt(sLoX, sLoY, o.bl.u, o.bl.v);
            uvAt(sHiX, sLoY, o.br.u, o.br.v);
            uvAt(sLoX, sHiY, o.tl.u, o.tl.v);
            uvAt(sHiX, sHiY, o.tr.u, o.tr.v);
            o.bl.color = o.br.color = o.tl.color = o.tr.color = col;
        }
    }
    // A clip range of zero width, for one, leaves no cell to draw.
    if (n == 0) return;
    RenderState state;
    state.texture = picture->getTexture();
    state.program = spec.program;
    state.blend = picture->getBlendFunc();
    renderer.drawQuads(out, size_t(n), state);
}

void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& rect, Color4B color) {
    if (rect.size.width <= 0 || rect.size.height <= 0 || color.a == 0) return;
    Quad q;
    q.bl.pos = world.apply({rect.getMinX(), rect.getMinY()});
    q.br.pos = world.apply({rect.getMaxX(), rect.getMinY()});
    q.tl.pos = world.apply({rect.getMinX(), rect.getMaxY()});
    q.tr.pos = world.apply({rect.getMaxX(), rect.getMaxY()});
    q.bl.color = q.br.color = q.tl.color = q.tr.color = premultiply(color);
    RenderState state;
    renderer.drawQuads(&q, 1, state);
}

}  // namespace eng::ui::detail
