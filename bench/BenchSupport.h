// What the game-level benchmarks share: where the assets and a private data directory are, clocks,
// and a fresh game booted on a headless surface (GL, or the null renderer with
// MOLAROO_BENCH_NULL_RENDERER=1).
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "App/AppDelegate.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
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

// kB of a /proc/self/status field (VmRSS, VmHWM); -1 when it is not there.
inline long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// The loaded sheets (paths from the asset root) with the bytes of their resident pages.
inline std::vector<std::pair<std::string, size_t>> sheetTextureBytes() {
    std::vector<std::pair<std::string, size_t>> out;
    auto* cache = eng::TextureCache::getInstance();
    for (const std::string& sheet : eng::SpriteFrameCache::getInstance()->getLoadedSheets()) {
        const std::string base = sheet.substr(0, sheet.size() - 6);  // less ".plist"
        size_t bytes = 0;
        for (int page = 0; page < 16; ++page) {
            std::string png = base;
            if (page) png.append("-").append(std::to_string(page));
            png.append(".png");
            if (auto* t = cache->getTextureForKey(png)) bytes += t->getByteSize();
        }
        const size_t at = sheet.find("/assets/");
        out.emplace_back(sheet.substr(at == std::string::npos ? 0 : at + 8), bytes);
    }
    return out;
}

// The comma-separated parts of a command-line value ("gl,null"), empty ones left out.
inline std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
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

// The main of a game benchmark: the registered benchmarks, then the program's own figures, then its
// data folder removed.
inline int runGameBenchmarks(int argc, char** argv, void (*printFigures)(), const std::filesystem::path& data) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFigures();
    std::filesystem::remove_all(data);
    return 0;
}

}  // namespace benchsupport
