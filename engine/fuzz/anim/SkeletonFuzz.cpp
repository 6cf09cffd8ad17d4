// Skeleton + atlas: the input is the skeleton JSON, a line "---atlas---", then the atlas text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/Log.h"
#include "eng/NullRenderer.h"
#include "eng/Skeleton.h"

// Splits the input into two texts, reads them as one skeleton and runs up to eight of its
// animations on track 0, with hit tests and a draw for each. The pool is cleared at the end even
// when the read fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogLevel(eng::LogPriority(int(eng::LogPriority::Error) + 1));
        return true;
    }();
    (void)quiet;
    std::string in(reinterpret_cast<const char*>(data), size);
    std::string json = in, atlas;
    const std::string sep = "\n---atlas---\n";
    // Only the first separator splits, and it needs a newline on both sides: "{}\n---atlas---\nx"
    // gives "{}" and "x". Without one, the whole input is JSON and the atlas stays empty.
    if (size_t at = in.find(sep); at != std::string::npos) {
        json = in.substr(0, at);
        atlas = in.substr(at + sep.size());
    }
    auto sk = eng::readSkeletonData(json, atlas, "fuzz.json", "fuzz.atlas", 1.f);
    if (sk) {
        eng::Skeleton* s = eng::Skeleton::createWithData(sk);
        if (s) {
            // Adds to track 1 from inside the callback, so the track list changes while an entry
            // is being reported.
            s->setCompleteListener([s](eng::TrackEntry* e) {
                if (!e->getLoop()) s->addAnimation(1, e->getAnimationName(), false, 0.1f);
            });
            eng::NullRenderer r;
            for (size_t i = 0; i < sk->animations.size() && i < 8; ++i) {
                s->setAnimation(0, sk->animations[i].name, i % 2 == 0);
                // The index wraps, so the last animation is followed by the first, and a lone
                // animation by itself.
                s->addAnimation(0, sk->animations[(i + 1) % sk->animations.size()].name, true, -0.1f);
                // A zero step, a short one and a very long one cover standing still, normal play
                // and running past the ends.
                s->update(0);
                s->update(0.4f);
                s->update(50.f);
                for (const auto& slot : sk->slots) (void)s->containsPoint(slot.name, eng::Vec2(1, 2));
                r.beginFrame();
                s->visit(r, eng::AffineTransform::identity(), true);
                r.endFrame();
            }
            eng::SkeletonBounds b;
            b.update(*s, true);
            (void)b.containsPoint(eng::Vec2(0, 0));
        }
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
