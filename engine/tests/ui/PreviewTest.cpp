/*
 * Renders a layout to a PNG without a window, loads the picture back and compares single pixels
 * with the expected colours. The sample points are in layout units and are converted to image
 * pixels first, so the test covers scaling, clipping and the bars around the layout together.
 */
#include <unistd.h>

#include <filesystem>

#include "UiFixture.h"
#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Platform.h"
#include "eng/ui/Preview.h"

using namespace eng;
using namespace eng::ui;

namespace {

TEST(PreviewTest, RendersTheTestLayoutHeadless) {
    if (!platform::createHeadlessSurface(16, 16)) GTEST_SKIP() << "no headless GL here";
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("molaroo-preview-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FileUtils::getInstance()->addSearchPath(uitest::sourceDir() + "/assets/UI");
    PreviewOptions o;
    o.layout = "UI_Test.json";
    o.output = (dir / "shot.png").string();
    const PreviewResult r = previewLayout(o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.layoutErrors, 0u);
    EXPECT_FALSE(r.placeholderFrames.empty());  // no sheet was given

    Image img;
    ASSERT_TRUE(img.initWithFile(o.output));
    ASSERT_EQ(img.getWidth(), 720);
    ASSERT_EQ(img.getHeight(), 1280);
    // 640x960 shown whole in 720x1280: 1.125 pixels a unit, 100-pixel bars above and below.
    auto at = [&](float x, float y) {
        // Layout y grows upwards but image rows run downwards, hence the subtraction. The point
        // (25, 175) becomes column 28 and row 983.
        const int px = int(x * 1.125f), py = int(1280 - 100 - y * 1.125f);
        const uint8_t* p = &img.getData()[(size_t(py) * 720 + px) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // Allows a difference of 3 in each colour channel and ignores alpha.
    auto near = [](Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    };
    const Color4B sky{168, 220, 255, 255}, paper{255, 250, 235, 255};
    // The clipping panel covers 20..80 x 170..230, so (110, 190) lies outside it and (25, 175)
    // just inside its corner.
    struct Case {
        Vec2 p;
        Color4B want;
        const char* what;
    } cases[] = {
        {{630, 300}, sky, "root panel colour"},
        {{110, 190}, sky, "the big ball is clipped by its 60x60 panel at (20,170)"},
        {{25, 175}, {255, 120, 120, 255}, "inside the clipping panel, beside the ball"},
        {{210, 660}, paper, "scroll view background between the cells of the top row"},
    };
    for (const Case& c : cases) {
        const Color4B got = at(c.p.x, c.p.y);
        EXPECT_TRUE(near(got, c.want)) << c.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // Row 10 lies within the 100-pixel bar at the top, where the three channels together must stay
    // nearly black.
    const uint8_t* bar = &img.getData()[(size_t(10) * 720 + 360) * 4];
    EXPECT_LT(bar[0] + bar[1] + bar[2], 30);  // letterbox
    std::filesystem::remove_all(dir);
}

}  // namespace
