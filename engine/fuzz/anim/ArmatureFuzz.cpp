// Armature files: register, create every armature, play each movement and draw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Log.h"
#include "eng/NullRenderer.h"

// Registers the input under one fixed file name, then builds the armatures found under that name
// and plays up to eight movements of each. The manager is emptied before and after, so a name left
// by one input can't be found by the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogLevel(eng::LogPriority(int(eng::LogPriority::Error) + 1));
        return true;
    }();
    (void)quiet;
    const std::string file = "fuzz.ExportJson";
    auto* mgr = eng::ArmatureDataManager::getInstance();
    mgr->removeAll();
    if (mgr->addArmatureFileFromString(std::string(reinterpret_cast<const char*>(data), size), file)) {
        eng::NullRenderer r;
        for (const std::string& name : mgr->getArmatureNames(file)) {
            eng::Armature* a = eng::Armature::create(name);
            if (!a) continue;
            a->getAnimation()->setFrameEventCallFunc([](eng::Bone*, const std::string&, int, int) {});
            int n = a->getAnimation()->getMovementCount();
            for (int i = 0; i < n && i < 8; ++i) {
                // Movements 0, 3 and 6 blend over 5 frames and the others use their own value. The
                // loop argument alternates between -1, the movement's own setting, and 0, play
                // once.
                a->getAnimation()->playWithIndex(i, i % 3 == 0 ? 5 : -1, i % 2 - 1);
                a->update(0.25f);
                // The target reaches 49 at i = 7, so short movements exercise the clamp to their
                // last frame.
                a->getAnimation()->gotoAndPlay(i * 7);
                // Thirty seconds in one step crosses many frames, so a single update has several
                // events to deliver.
                a->update(30.f);
                r.beginFrame();
                a->visit(r, eng::AffineTransform::identity(), true);
                r.endFrame();
            }
        }
    }
    mgr->removeAll();
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
