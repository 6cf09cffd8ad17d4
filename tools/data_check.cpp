// Checks the game's tool, target and animation records against what the game relies on:
//   data_check ASSET_DIR
// Prints one line per problem ("FILE: record N (ID x): field "F": what") and exits 1 when there is any.
#include <cstdio>

#include "check/DataCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: data_check ASSET_DIR\n");
        return 2;
    }
    const auto problems = molaroo::check::checkGameData(argv[1]);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.line().c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("game data: no problems\n");
    return 0;
}
