#include "GUI/DesignSize.h"

#include <algorithm>

#include "eng/Director.h"
#include "eng/GLView.h"

float DEFAULT_W = 380.0f;
float DEFAULT_H = 500.0f;
float SCALE_W = 380.0f / 640.0f;
float SCALE_H = 500.0f / 960.0f;

namespace {
// The waiting room's wall, so the bars read as more of the room.
const eng::Color4F kRoomColour{0xE2 / 255.0f, 0xF7 / 255.0f, 1.0f, 1.0f};
}  // namespace

void computeDesignSize(float w, float h) {
    // A window without area keeps the values it had rather than dividing by zero.
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    // Wider than portrait 3:4 the room's art would stretch sideways: the game keeps 3:4 instead.
    float r = std::min(w / h, kWidestAspect);
    if (r > 0.6666667f) {
        DEFAULT_H = 960.0f;
        DEFAULT_W = r * 960.0f;
    } else {
        DEFAULT_W = 640.0f;
        DEFAULT_H = (h / w) * 640.0f;
    }
    SCALE_W = DEFAULT_W / 640.0f;
    SCALE_H = DEFAULT_H / 960.0f;
}

eng::Rect layoutRectToWorld(const eng::Rect& r) {
    return eng::Rect(r.origin.x * SCALE_W, r.origin.y * SCALE_H, r.size.width * SCALE_W, r.size.height * SCALE_H);
}

void fitDesignToWindow(eng::GLView* view, bool decideDesign) {
    eng::Director::getInstance()->setClearColor(kRoomColour);
    if (!view) return;
    if (decideDesign) {
        const eng::Size frame = view->getFrameSize();
        computeDesignSize(frame.width, frame.height);
    }
    // Show-all keeps the whole design area in sight at its own shape, centred: bars fill the rest.
    view->setDesignResolutionSize(DEFAULT_W, DEFAULT_H, eng::ResolutionPolicy::SHOW_ALL);
}
