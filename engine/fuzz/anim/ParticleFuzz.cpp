// Particle parameter files: read, run a second of emission and draw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/Log.h"
#include "eng/NullRenderer.h"
#include "eng/ParticleSystem.h"

// Parses the input into a config and goes on only when both the read and the creation succeed. The
// pool is cleared on every path, so autoreleased objects don't pile up over the inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogLevel(eng::LogPriority(int(eng::LogPriority::Error) + 1));
        return true;
    }();
    (void)quiet;
    eng::ParticleConfig config;
    if (eng::readParticleConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist", config)) {
        eng::ParticleSystem* p = eng::ParticleSystem::createWithConfig(config, "fuzz.plist");
        if (p) {
            // Six steps of 0.2 make 1.2 seconds, so particles of differing ages can be present at
            // the one draw below.
            for (int i = 0; i < 6; ++i) p->update(0.2f);
            eng::NullRenderer r;
            r.beginFrame();
            p->visit(r, eng::AffineTransform::identity(), true);
            r.endFrame();
        }
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
