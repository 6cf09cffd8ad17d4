// Checks a text asset (JSON or plist) and copies it into the runtime tree:
//   asset_check SRC DST
// A file that does not parse stops the build with "SRC:LINE: reason".
#include <cstdio>
#include <string>

#include "check/AssetCheck.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_check SRC DST\n");
    return 2;
  }
  std::string error;
  if (!molaroo::check::checkAndCopy(argv[1], argv[2], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
