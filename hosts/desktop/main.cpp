// The molaroo executable: the desktop window, or the headless runner with --headless.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless/Cli.h"

#include "App/AppDelegate.h"

// In sanitizer builds: Mesa's llvmpipe leaves a few allocations behind once its driver is unloaded, with
// no module to tell them from ours, so the executable does not check leaks; the in-process runner tests
// check ours on the null surface.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// The asset tree this build made, found from the executable's own path so any working directory works.
std::string assetsNextToExecutable() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    std::filesystem::path dir = std::filesystem::path(buf).parent_path();
    return (dir / MOLAROO_ASSETS_FROM_EXE).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    runner::CliEnv env;
    env.defaultAssets = assetsNextToExecutable();
    env.makeApp = [] { return std::unique_ptr<eng::Application>(new AppDelegate()); };
    return runner::runCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
