// Private helpers of the widgets: loading a picture by name and drawing it stretched, nine-sliced or
// cut off at a fraction of its width.
#pragma once
#include <string>

#include "eng/Renderer.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Widget.h"

namespace eng::ui::detail {

// A sprite (autoreleased) for a sheet frame or a file, or null when it is missing (with one
// assertion line unless `quiet`).
Sprite* loadPicture(const std::string& name, TextureResType type, bool quiet = false);
// Whether the picture exists, without logging.
bool pictureExists(const std::string& name, TextureResType type);

// Replaces a retained sprite slot.
void assign(Sprite*& slot, Sprite* value);

// The picture's natural size in design units (0 for null).
Size pictureSize(const Sprite* picture);

struct DrawSpec {
    Size dest;                // the rectangle (0, 0, dest) in node space the picture fills
    bool scale9 = false;
    Rect capInsets;           // design units of the picture; empty: thirds
    bool flipX = false, flipY = false;
    float clipFrom = 0, clipTo = 1;  // part of the picture's width that is drawn (0..1)
    Color4B color{255, 255, 255, 255};  // not premultiplied
    GLProgram* program = nullptr;
    Vec2 zoomCentre;          // scaled about this point of the node (zoom 1: no change)
    float zoom = 1;
};

void drawPicture(Renderer& renderer, const AffineTransform& world, const Sprite* picture, const DrawSpec& spec);

// An untextured rectangle of one colour (not premultiplied).
void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& rect, Color4B color);

Color4B premultiply(Color4B c);

}  // namespace eng::ui::detail
