#!/usr/bin/env bash
# Installs what is missing, builds the release preset and opens the game window. Playing needs no
# test or benchmark libraries, so their targets are left out of this build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake --preset release -DMOLAROO_BUILD_TESTS=OFF -DMOLAROO_BUILD_BENCH=OFF
cmake --build --preset release
exec build/release/hosts/molaroo "$@"
