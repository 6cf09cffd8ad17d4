// Where the tests find the worktree, the build's runtime asset tree and the test fixtures: from the
// test environment, else from where this header lives.
#pragma once
#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string sourceDir() {
    if (const char* s = std::getenv("MOLAROO_SOURCE_DIR"); s && *s) return s;
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/support/"));
}
inline std::string assetDir() {
    if (const char* s = std::getenv("MOLAROO_ASSETS"); s && *s) return s;
    return sourceDir() + "/build/dev/assets";
}
// A path below tests/ of the worktree.
inline std::string testPath(const std::string& rel) { return sourceDir() + "/tests/" + rel; }

}  // namespace testsupport
