// Feeds arbitrary sheet text to the sprite-frame cache. Pages "page0.png" (8x8) and "page1.png"
// (4x16) exist beside the sheet, so frames are checked against real page sizes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Ref.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/TextureCache.h"

namespace {

std::string makePages() {
    char tmpl[] = "/tmp/eng_fuzz_plist_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    static std::string dir = tmpl;
    std::atexit([] { std::filesystem::remove_all(dir); });
    const int sizes[2][2] = {{8, 8}, {4, 16}};
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> px(size_t(sizes[i][0] * sizes[i][1] * 4), 200);
        eng::Image img;
        if (!img.initWithRawData(px.data(), sizes[i][0], sizes[i][1], false) ||
            !img.saveToPNG(dir + "/page" + std::to_string(i) + ".png"))
            std::abort();
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        eng::setLogLevel(eng::LogPriority::Error);
        eng::setLogSink([](eng::LogPriority, std::string_view, std::string_view) {});
        return makePages();
    }();
    auto* cache = eng::SpriteFrameCache::getInstance();
    const std::string sheet = dir + "/fuzz.plist";
    (void)cache->addSpriteFramesWithData(data, size, sheet);
    // Whatever loaded must be safe to show.
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        if (!cache->hasSpriteFrame(name)) continue;
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(name);
        (void)s->getQuad();
    }
    cache->removeSpriteFrames();
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
