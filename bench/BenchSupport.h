// What the game-level benchmarks share: where the assets and a private data directory are, clocks,
// and a fresh game booted on a headless surface (GL, or the null renderer with
// MOLAROO_BENCH_NULL_RENDERER=1).
#pragma once
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "App/AppDelegate.h"
#include "eng/TextureCache.h"
#include "headless/Harness.h"
#include "support/GameReset.h"

namespace benchsupport {

inline std::string assets() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    return MOLAROO_BENCH_ASSETS;
}

// A writable directory of this process, made on first use; `name` tells the benchmarks apart.
inline std::string dataDir(const char* name) {
    static std::string dir = [name] {
        auto d = std::filesystem::temp_directory_path() /
                 (std::string("molaroo_bench_") + name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

inline double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A fresh game: singletons and caches gone, as in a new process.
inline void freshGame() {
    testsupport::freshProcess();
    eng::TextureCache::getInstance()->removeAllTextures();
}

// A fresh game launched on a width x height headless surface; exits the program when it cannot boot.
inline std::unique_ptr<runner::Harness> bootGame(int width, int height, const std::string& dataDirectory) {
    freshGame();
    runner::Options o;
    o.surface = std::getenv("MOLAROO_BENCH_NULL_RENDERER") ? runner::SurfaceKind::Null : runner::SurfaceKind::GL;
    o.width = width;
    o.height = height;
    o.assetDir = assets();
    o.dataDir = dataDirectory;
    o.keepTrace = false;
    auto h = std::make_unique<runner::Harness>(o);
    std::string error;
    if (!h->boot([] { return std::make_unique<AppDelegate>(); }, error)) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        std::exit(1);
    }
    return h;
}

}  // namespace benchsupport
