// An off-screen target the renderer can draw into (a render texture's framebuffer).
#pragma once
#include <cstdint>

#include "eng/Types.h"

namespace eng {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Framebuffer object name; 0 when the target has no GPU side (no GL context).
    virtual uint32_t getFramebuffer() const = 0;
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    // The design-unit rectangle that fills the target.
    virtual Rect getDesignArea() const = 0;
};

}  // namespace eng
