// The GLView a platform surface hands to the game: a frame of the surface's size.
#pragma once
#include <chrono>

#include "eng/GLView.h"

namespace eng::platform {

class SurfaceView : public GLView {
public:
    SurfaceView(const std::string& title, int width, int height) {
        title_ = title;
        setFrameSize(float(width), float(height));
    }
};

inline double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng::platform
