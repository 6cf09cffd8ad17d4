// The molaroo executable: the desktop window, or the headless runner with --headless.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuitBox.h"
#include "headless/Cli.h"

#if __has_include("App/AppDelegate.h")
#include "App/AppDelegate.h"
#define MOLAROO_HAVE_GAME 1
#else
#include "headless/TestApp.h"
#endif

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
    env.confirmQuit = desktop::askQuit;
#ifdef MOLAROO_HAVE_GAME
    env.makeApp = [] { return std::unique_ptr<eng::Application>(new AppDelegate()); };
#else
    env.makeApp = [] { return std::unique_ptr<eng::Application>(new runner::TestApp()); };
#endif
    return runner::runCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
