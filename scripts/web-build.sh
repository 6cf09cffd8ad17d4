#!/usr/bin/env bash
# Builds the browser page (the web preset) into build/web/site with the asset tree a native build made.
#   scripts/web-build.sh ASSET_DIR [cmake --build options]
set -euo pipefail
cd "$(dirname "$0")/.."
assets=${1:?usage: scripts/web-build.sh ASSET_DIR}
shift
# Debian's emscripten finds its JavaScript tools' modules (acorn) in Debian's node folder, which a node
# from another source does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web -DMOLAROO_WEB_ASSETS="$(realpath "$assets")" >/dev/null
cmake --build --preset web "$@"
