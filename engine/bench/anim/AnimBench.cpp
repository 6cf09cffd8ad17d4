// Update cost of armatures and particles against flat loops doing the same arithmetic.
// BM_Ratio* time both sides in the same iterations and report ours / flat as "ratio"; the other
// benchmarks give the per-item times of each side alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Easing.h"
#include "eng/NullRenderer.h"
#include "eng/ParticleSystem.h"
#include "eng/Random.h"

using namespace eng;

namespace {

// Both sides loop over these same counts, 30 * 25 = 750 bones or 10,000 particles a step, so their
// per-item figures can be set side by side.
constexpr int kArmatures = 30;
constexpr int kBones = 25;
constexpr int kParticles = 10000;

// 25 bones in a binary tree, each with four key frames (position, rotation, scale), looping.
std::string benchArmatureJson() {
    std::string bones, timelines;
    for (int i = 0; i < kBones; ++i) {
        if (i) bones += ",", timelines += ",";
        // Bone i hangs from bone (i - 1) / 2: bones 1 and 2 under 0, bone 24 under 11. A parent's
        // index is lower than its child's, and FlatBones::step() relies on the same numbering.
        bones += "{\"name\":\"b" + std::to_string(i) + "\"" + (i ? ",\"parent\":\"b" + std::to_string((i - 1) / 2) + "\"" : "") +
                 ",\"x\":10,\"y\":5}";
        // FlatBones::keys repeats these frames and values by hand, and its step() holds the bones'
        // x 10 and y 5, so a change here has to be made there too.
        timelines += "\"b" + std::to_string(i) + "\":[{\"frame\":0},{\"frame\":20,\"x\":5,\"rotation\":30,\"scaleX\":1.2},"
                     "{\"frame\":40,\"x\":-5,\"rotation\":-30,\"ease\":\"sineInOut\"},{\"frame\":59}]";
    }
    return "{\"armatures\":[{\"name\":\"Bench\",\"bones\":[" + bones + "],\"movements\":[{\"name\":\"m\",\"duration\":60,"
           "\"loop\":true,\"bones\":{" + timelines + "}}]}]}";
}

void BM_ArmatureUpdate(benchmark::State& state) {
    ArmatureDataManager::getInstance()->addArmatureFileFromString(benchArmatureJson(), "bench.ExportJson");
    std::vector<RefPtr<Armature>> arms;
    for (int i = 0; i < kArmatures; ++i) {
        arms.emplace_back(Armature::create("Bench"));
        arms.back()->getAnimation()->play("m");
        // Start frames 0, 2, ... 58 spread the armatures over the 60-frame loop, so one update
        // covers different key spans.
        arms.back()->getAnimation()->gotoAndPlay(i * 2);
    }
    for (auto _ : state)
        for (auto& a : arms) a->update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ArmatureUpdate);

// The same per-bone work written flat: find the span, tween three values, build the local matrix
// and concatenate it with the parent's.
struct FlatBones {
    struct Key { float frame, x, rot, sx; };
    // Values the JSON leaves out are written here as 0, or as 1 for the scale.
    static constexpr Key keys[4] = {{0, 0, 0, 1}, {20, 5, 30, 1.2f}, {40, -5, -30, 1}, {59, 0, 0, 1}};
    std::vector<AffineTransform> world = std::vector<AffineTransform>(size_t(kArmatures * kBones));
    std::vector<float> time = std::vector<float>(size_t(kArmatures), 0.f);
    void step() {
        for (int a = 0; a < kArmatures; ++a) {
            float& t = time[size_t(a)];
            // Time counts in frames, one a step, and wraps by subtraction: 59 + 1 = 60 becomes 0.
            t += 1;
            if (t >= 60) t -= 60;
            for (int b = 0; b < kBones; ++b) {
                // Finds the last key at or before t. At t = 25 that is key 1, so p = (25 - 20) /
                // 20 = 0.25, giving x = 10 + 5 - 10 * 0.25 = 12.5, rot = 15 and sx = 1.15.
                int k = 0;
                while (k < 3 && keys[k + 1].frame <= t) ++k;
                const Key& ka = keys[k];
                const Key& kb = keys[k < 3 ? k + 1 : 3];
                // From frame 59 on, ka and kb are the same key; p is fixed at 0 there because the
                // span would be a zero divisor.
                float p = k < 3 ? (t - ka.frame) / (kb.frame - ka.frame) : 0;
                if (k == 2) p = tween::ease(tween::EaseType::SineInOut, p);  // as the data's third key
                float x = 10 + ka.x + (kb.x - ka.x) * p, rot = ka.rot + (kb.rot - ka.rot) * p;
                float sx = ka.sx + (kb.sx - ka.sx) * p;
                float r = rot * 0.0174532925f, c = std::cos(r), s = std::sin(r);
                AffineTransform local{c * sx, -s * sx, s, c, x, 5};
                size_t i = size_t(a * kBones + b);
                // Bones run in index order, so the parent's world matrix is already this step's
                // when a child reads it. Bone 0 has no parent and keeps its local matrix.
                world[i] = b ? world[size_t(a * kBones + (b - 1) / 2)].concat(local) : local;
            }
        }
        // Nothing reads the matrices afterwards; this keeps the compiler from dropping the work
        // that fills them.
        benchmark::DoNotOptimize(world.data());
    }
};

void BM_FlatBoneMath(benchmark::State& state) {
    FlatBones flat;
    for (auto _ : state) flat.step();
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
}
BENCHMARK(BM_FlatBoneMath);

ParticleConfig benchParticles() {
    ParticleConfig c;
    c.maxParticles = kParticles;
    // At this rate a 0.1 s update asks for 100,000 particles, ten times the maximum, and the huge
    // life keeps them from expiring during the timed loop.
    c.emissionRate = 1e6f;
    c.life = 1e6f;
    c.angleVar = 180;
    c.speed = 50;
    c.gravity = {0, -10};
    c.radialAccel = 5;
    c.tangentialAccel = 3;
    c.endSize = 4;
    c.endSpin = 90;
    return c;
}

void BM_ParticleUpdate(benchmark::State& state) {
    eng::random().seed(1);
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(benchParticles()));
    p->update(0.1f);  // fills the system
    for (auto _ : state) p->update(1.f / 60.f);
    state.counters["live"] = double(p->getParticleCount());
    state.SetItemsProcessed(state.iterations() * int64_t(p->getParticleCount()));
    // Drawn once after the timed loop, so the draw-call counter adds nothing to the update time.
    NullRenderer r;
    r.beginFrame();
    p->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    state.counters["drawCalls"] = r.getStats().drawCalls;
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ParticleUpdate);

// The same per-particle arithmetic over a plain array.
struct FlatParticles {
    struct P { Vec2 pos, start, dir; float radial, tangential, size, dsize, rot, drot; Color4F col, dcol; float ttl; };
    std::vector<P> ps;
    FlatParticles() : ps(kParticles) {
        for (P& p : ps) {
            // A random heading at speed 50, with the same accelerations of 5 and 3 that
            // benchParticles() sets.
            float a = eng::random().rangeFloat(0, 6.28f);
            p = P{{0, 0}, {0, 0}, {std::cos(a) * 50, std::sin(a) * 50}, 5, 3, 16, -0.1f, 0, 1,
                  {1, 1, 1, 1}, {0, 0, 0, -0.01f}, 1e6f};
        }
    }
    void step() {
        const Vec2 g(0, -10);
        const float dt = 1.f / 60.f;
        for (P& p : ps) {
            p.ttl -= dt;
            Vec2 d = p.pos - p.start;
            float l2 = d.x * d.x + d.y * d.y;
            // Every particle begins at its start point, where the distance is 0; the guard avoids
            // dividing by it and leaves gravity alone to act on the first step.
            Vec2 rad = l2 > 0 ? d * (1.f / std::sqrt(l2)) : Vec2();
            // The tangential direction is rad turned by 90 degrees, (-rad.y, rad.x). For d = (3,
            // 4), rad is (0.6, 0.8) and acc is (3 - 2.4, -10 + 4 + 1.8) = (0.6, -4.2).
            Vec2 acc(g.x + rad.x * p.radial - rad.y * p.tangential, g.y + rad.y * p.radial + rad.x * p.tangential);
            // Velocity is updated before position, so the move already uses this step's
            // acceleration.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
            p.col.r += p.dcol.r * dt;
            p.col.g += p.dcol.g * dt;
            p.col.b += p.dcol.b * dt;
            p.col.a += p.dcol.a * dt;
            p.size = std::max(0.f, p.size + p.dsize * dt);
            p.rot += p.drot * dt;
        }
        benchmark::DoNotOptimize(ps.data());
    }
};

void BM_FlatParticleMath(benchmark::State& state) {
    FlatParticles flat;
    for (auto _ : state) flat.step();
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_FlatParticleMath);

void BM_ParticleDraw(benchmark::State& state) {
    eng::random().seed(1);
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(benchParticles()));
    p->update(0.1f);
    NullRenderer r;
    for (auto _ : state) {
        r.beginFrame();
        p->visit(r, AffineTransform::identity(), true);
        r.endFrame();
    }
    state.counters["drawCalls"] = r.getStats().drawCalls;
    state.counters["quads"] = r.getStats().quads;
    state.SetItemsProcessed(state.iterations() * int64_t(p->getParticleCount()));
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ParticleDraw);

// Both sides of each pair timed in the same iterations, reported as a ratio (ours / flat).
template <class Ours, class Flat>
void timeRatio(benchmark::State& state, Ours ours, Flat flat) {
    using Clock = std::chrono::steady_clock;
    Clock::duration a{}, b{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        // One reading ends our side and starts the flat side, so no time between the two goes
        // uncounted.
        auto t1 = Clock::now();
        flat();
        auto t2 = Clock::now();
        a += t1 - t0;
        b += t2 - t1;
    }
    // Below 1 ours is the faster side: 300 ticks against 100 gives 3.0. A flat total of 0 ticks
    // reports 0 instead of dividing by it.
    state.counters["ratio"] = b.count() ? double(a.count()) / double(b.count()) : 0.0;
}

void BM_RatioArmatureToFlat(benchmark::State& state) {
    ArmatureDataManager::getInstance()->addArmatureFileFromString(benchArmatureJson(), "bench.ExportJson");
    std::vector<RefPtr<Armature>> arms;
    for (int i = 0; i < kArmatures; ++i) {
        arms.emplace_back(Armature::create("Bench"));
        arms.back()->getAnimation()->play("m");
    }
    FlatBones flat;
    timeRatio(state, [&] { for (auto& a : arms) a->update(1.f / 60.f); }, [&] { flat.step(); });
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_RatioArmatureToFlat);

void BM_RatioParticlesToFlat(benchmark::State& state) {
    eng::random().seed(1);
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(benchParticles()));
    p->update(0.1f);
    FlatParticles flat;
    timeRatio(state, [&] { p->update(1.f / 60.f); }, [&] { flat.step(); });
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_RatioParticlesToFlat);

}  // namespace
