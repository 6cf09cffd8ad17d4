#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (Debug + ASan/UBSan) and runs every test.
# When clang is present it also builds the fuzz targets and gives each a short bounded run; when
# emscripten and Chromium are, it builds the browser page and tests it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs" "$@"
if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1 && command -v node >/dev/null 2>&1 &&
   [ -z "${MOLAROO_SKIP_WEB:-}" ]; then
  scripts/web-build.sh build/dev/assets -j "$jobs"
  node tests/web/browser_test.mjs --site build/web/site --molaroo build/dev/hosts/molaroo --out build/web/test
fi
if command -v clang++ >/dev/null 2>&1 && [ -z "${MOLAROO_SKIP_FUZZ:-}" ]; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  if ctest --preset fuzz -N | grep -q 'Total Tests: [1-9]'; then
    ctest --preset fuzz -j "$jobs"
  fi
fi
