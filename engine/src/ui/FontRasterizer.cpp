/*
 * Holds one shared rasterizer, built for the platform on the first get() unless set() supplied
 * one; set() destroys the previous object, so don't keep old pointers.
 */
#include "eng/FontRasterizer.h"

namespace eng {

namespace {
std::unique_ptr<FontRasterizer>& slot() {
    static std::unique_ptr<FontRasterizer> r;
    return r;
}
}  // namespace

FontRasterizer* FontRasterizer::get() {
    auto& r = slot();
    if (!r) r = createPlatformFontRasterizer();
    return r.get();
}

void FontRasterizer::set(std::unique_ptr<FontRasterizer> rasterizer) { slot() = std::move(rasterizer); }

}  // namespace eng
