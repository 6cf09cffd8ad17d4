// No GL at all: the frame loop runs, NullRenderer counts what would be drawn.
#include "eng/NullRenderer.h"
#include "eng/Platform.h"
#include "eng/Ref.h"
#include "director/SurfaceView.h"

namespace eng::platform {

namespace {
class NullSurface : public Surface {
public:
    // The release gives up the reference from new, leaving view_ as the owner.
    NullSurface(int w, int h) : view_(new SurfaceView("null", w, h)) { view_->release(); }
    GLView* view() override { return view_.get(); }
    Renderer* renderer() override { return &renderer_; }
    void pollEvents(std::vector<HostEvent>&) override {}
    void present() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    // Returns at once, so a loop paced by this call runs unthrottled while nowSeconds still
    // follows the real clock.
    void sleepFor(double) override {}
    double nowSeconds() override { return monotonicSeconds(); }

private:
    RefPtr<GLView> view_;
    NullRenderer renderer_;
};
}  // namespace

std::unique_ptr<Surface> createNullSurface(int width, int height) {
    // Each size falls back by itself: width 0 with height 500 gives 720x500.
    return std::make_unique<NullSurface>(width > 0 ? width : 720, height > 0 ? height : 1280);
}

}  // namespace eng::platform
